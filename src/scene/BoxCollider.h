#pragma once
#include "scene/Collider.h"

namespace pp {

// A box; its x and z extents act on the ground plane, all three for pointer rays.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    static constexpr const char* kName = "BoxCollider";
    vec3 size{1};
    void fields(FieldVisitor& v) override { v("size", size)("isTrigger", isTrigger)("center", center); }
};

}  // namespace pp
