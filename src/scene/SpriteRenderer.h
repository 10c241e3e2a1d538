#pragma once
#include "scene/Renderer.h"

namespace pp {

// A flat sprite facing its object's forward axis.
class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
public:
    static constexpr const char* kName = "SpriteRenderer";
    std::string sprite;
    Color color;
    void fields(FieldVisitor& v) override { v("sprite", sprite)("color", color)("sortingOrder", sortingOrder); }
};

}  // namespace pp
