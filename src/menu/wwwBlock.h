#pragma once
// A marker component on the connectivity screen; it has no behaviour.
#include "scene/World.h"

namespace pp {

class wwwBlock : public ComponentOf<wwwBlock> {
public:
    static constexpr const char* kName = "wwwBlock";
    void fields(FieldVisitor& v) override { v("timer", timer); }

    float timer = 0;  // unused
};

}  // namespace pp
