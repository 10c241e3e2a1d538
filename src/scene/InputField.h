#pragma once
// A single-line text input. A press on it focuses it (a press elsewhere ends editing); while
// focused, typed text is appended up to `characterLimit` code points, Backspace removes one
// whole code point, Enter or Escape ends editing, and a caret blinks. The text is kept exactly
// as typed, whether or not the fonts can draw it.
#include "scene/Component.h"
#include "scene/Types.h"

namespace pp {

class InputField : public ComponentOf<InputField> {
public:
    static constexpr const char* kName = "InputField";
    std::string text;
    int characterLimit = 16;
    bool focused = false;
    vec2 size{3.2f, 0.6f};  // the pressable area in local units when no sprite gives one
    void fields(FieldVisitor& v) override {
        v("text", text)("characterLimit", characterLimit)("focused", focused)("size", size);
    }
    void onUpdate() override;

    static constexpr float kBlink = 0.53f;  // seconds the caret is shown, then hidden
    bool caretShown() const;
    // What is drawn: the text, with the caret while focused.
    std::string shownText() const { return caretShown() ? text + "|" : text; }

    bool contains(vec2 screen) const;  // the press lands on the field

private:
    double focusedAt_ = 0;  // unscaled time of the press that focused it
};

}  // namespace pp
