#pragma once
// A flat shape on the screen itself, in pixels from the top-left, drawn over the whole scene:
// full-screen cards and their buttons. The sprite names a shape as `SpriteRenderer`'s does.
#include "scene/Component.h"

namespace pp {

class ScreenImage : public ComponentOf<ScreenImage> {
public:
    static constexpr const char* kName = "ScreenImage";
    std::string sprite;
    Color color;
    vec2 center{0};  // pixels
    vec2 size{0};    // pixels, the whole width and height
    int sortingOrder = 0;
    void fields(FieldVisitor& v) override {
        v("sprite", sprite)("color", color)("center", center)("size", size)("sortingOrder", sortingOrder);
    }
};

}  // namespace pp
