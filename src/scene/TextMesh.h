#pragma once
#include "scene/Renderer.h"

namespace pp {

// A 3D text label in the world.
class TextMesh : public ComponentOf<TextMesh, Renderer> {
public:
    static constexpr const char* kName = "TextMesh";
    std::string text;
    Color color;
    float characterSize = 0.1f;
    void fields(FieldVisitor& v) override {
        v("text", text)("color", color)("characterSize", characterSize)("sortingOrder", sortingOrder);
    }
};

}  // namespace pp
