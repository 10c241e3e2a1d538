#pragma once
#include "scene/Component.h"

namespace pp {

// Flat interface text drawn over the scene.
class UIText : public ComponentOf<UIText> {
public:
    static constexpr const char* kName = "UIText";
    std::string text;
    Color color;
    float fontSize = 32;
    void fields(FieldVisitor& v) override { v("text", text)("color", color)("fontSize", fontSize); }
};

}  // namespace pp
