#pragma once
#include "scene/Renderer.h"

namespace pp {

// A flat image with a radial fill fraction (0..1).
class Image : public ComponentOf<Image, Renderer> {
public:
    static constexpr const char* kName = "Image";
    std::string sprite;
    Color color;
    float fillAmount = 1;
    void fields(FieldVisitor& v) override { v("sprite", sprite)("color", color)("fillAmount", fillAmount); }
};

}  // namespace pp
