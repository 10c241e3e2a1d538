#pragma once
// A single-line text input. A press on it focuses it with the whole text selected, so what is
// typed first replaces it (a second press on it drops the selection and types on; a press
// elsewhere ends editing); while focused, typed text is appended up to `characterLimit` code
// points, Backspace removes one whole code point (or the selection), Enter or Escape ends
// editing, and a caret blinks. `atLimit` tells while the text is full. A letter no font of the
// game can draw is refused (the field shakes once), so a stored name never shows boxes.
#include "scene/Component.h"
#include "scene/Types.h"

namespace pp {

struct Input;

class InputField : public ComponentOf<InputField> {
public:
    static constexpr const char* kName = "InputField";
    std::string text;
    int characterLimit = 16;
    bool focused = false;
    bool selected = false;  // the whole text is selected: typing replaces it
    bool atLimit = false;   // while editing: the text holds `characterLimit` code points, no more fit
    vec2 size{3.2f, 0.6f};  // the pressable area in local units when no sprite gives one
    float shake = 0;        // seconds of the shake left after a refused letter
    void fields(FieldVisitor& v) override {
        v("text", text)("characterLimit", characterLimit)("focused", focused)("selected", selected)("atLimit", atLimit)(
            "size", size)("shake", shake);
    }
    void onUpdate() override;

    static constexpr float kBlink = 0.53f;  // seconds the caret is shown, then hidden
    static constexpr float kShake = 0.35f;  // seconds a refused letter shakes the field
    bool caretShown() const;
    // What is drawn: the text, with the caret while focused.
    std::string shownText() const { return caretShown() ? text + "|" : text; }

    bool contains(vec2 screen) const;  // the press lands on the field
    // The text's colour: the ink, or the selection's blue while the text is selected.
    Color textColor() const { return selected ? Color{0.1f, 0.35f, 0.85f, 1} : Color{0.15f, 0.1f, 0.08f, 1}; }

private:
    void press();
    void type(const Input& in);
    void shakeStep();
    double focusedAt_ = 0;  // unscaled time of the press that focused it
    float restX_ = 0;       // the field's own x while it shakes
};

}  // namespace pp
