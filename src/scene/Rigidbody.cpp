#include "scene/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "scene/World.h"

namespace pp {

void Rigidbody::setVelocity(vec3 v) {
    auto* o = object().get();
    if (!o || o->bodyIndex() < 0) return;
    world().physics().setVelocity(physics::BodyId{o->bodyIndex(), o->bodyGeneration()}, vec2(v.x, v.z));
}

vec3 Rigidbody::velocity() const {
    auto* o = object().get();
    if (!o || o->bodyIndex() < 0) return vec3(0);
    vec2 v = world().physics().velocity(physics::BodyId{o->bodyIndex(), o->bodyGeneration()});
    return vec3(v.x, 0, v.y);
}

}  // namespace pp
