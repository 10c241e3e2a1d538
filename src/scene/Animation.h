#pragma once
#include "scene/Component.h"

namespace pp {

// A looping per-object animation; its enabled flag switches it.
class Animation : public ComponentOf<Animation> {
public:
    static constexpr const char* kName = "Animation";
    std::string clip = "walk";
    float speed = 1;
    void fields(FieldVisitor& v) override { v("clip", clip)("speed", speed)("enabled", enabled); }
};

}  // namespace pp
