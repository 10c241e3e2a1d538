#pragma once
#include "scene/Component.h"

namespace pp {

// Flat interface text drawn over the scene: at its object's screen point, or at a fixed pixel
// position (`onScreen`) for text on a `ScreenImage`.
class UIText : public ComponentOf<UIText> {
public:
    static constexpr const char* kName = "UIText";
    std::string text;
    Color color;
    float fontSize = 32;  // pixels
    bool onScreen = false;
    vec2 screenPosition{0};  // pixels from the top-left, when `onScreen`
    int sortingOrder = 5;
    void fields(FieldVisitor& v) override {
        v("text", text)("color", color)("fontSize", fontSize)("onScreen", onScreen)("screenPosition", screenPosition)(
            "sortingOrder", sortingOrder);
    }
};

}  // namespace pp
