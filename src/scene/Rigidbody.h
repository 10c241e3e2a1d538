#pragma once
#include "scene/Component.h"
#include "scene/Stride.h"

namespace pp {

// Makes the object's body dynamic (or kinematic). Without it colliders are static.
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    static constexpr const char* kName = "Rigidbody";
    float mass = 1;
    bool isKinematic = false;
    float linearDamping = 0;
    // The object this body belongs to (a pet's leader): the two pass through each other.
    ObjectRef owner;
    void fields(FieldVisitor& v) override {
        v("mass", mass)("isKinematic", isKinematic)("linearDamping", linearDamping)("owner", owner);
    }
    void setOwner(ObjectRef o);
    // Velocity on the ground plane (y is ignored).
    void setVelocity(vec3 v);
    vec3 velocity() const;
    // Measured by the world at the end of each frame and read by drawing; no part of the game's
    // state (not a field).
    Stride stride;
};

}  // namespace pp
