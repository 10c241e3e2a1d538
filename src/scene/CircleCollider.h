#pragma once
#include "scene/Collider.h"

namespace pp {

// A circle on the ground plane (a sphere for pointer rays).
class CircleCollider : public ComponentOf<CircleCollider, Collider> {
public:
    static constexpr const char* kName = "CircleCollider";
    float radius = 0.5f;
    void fields(FieldVisitor& v) override { v("radius", radius)("isTrigger", isTrigger)("center", center); }
};

}  // namespace pp
