#include "scene/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "scene/World.h"

namespace pp {

void Rigidbody::setVelocity(vec3 v) {
    auto* o = object().get();
    if (!o || o->bodyIndex() < 0) return;
    world().physics().setVelocity(physics::BodyId{o->bodyIndex(), o->bodyGeneration()}, vec2(v.x, v.z));
}

void Rigidbody::setOwner(ObjectRef o) {
    if (o == owner) return;
    owner = o;
    // The body carries its owner from when it is made; one made before takes it on now.
    if (auto* self = object().get(); self && self->bodyIndex() >= 0) world().rebuildBody(*self);
}

vec3 Rigidbody::velocity() const {
    auto* o = object().get();
    if (!o || o->bodyIndex() < 0) return vec3(0);
    vec2 v = world().physics().velocity(physics::BodyId{o->bodyIndex(), o->bodyGeneration()});
    return vec3(v.x, 0, v.y);
}

}  // namespace pp
