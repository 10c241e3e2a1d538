// Bodies kept in step with their objects: built from colliders, moved before a step, written
// back after it; trigger and contact callbacks; planar ray casts against the bodies.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "scene/BoxCollider.h"
#include "scene/CircleCollider.h"
#include "scene/Rigidbody.h"
#include "scene/World.h"

namespace pp {

namespace {
uint64_t packRef(ObjectRef r) { return (uint64_t(r.gen) << 32) | r.slot; }
ObjectRef unpackRef(uint64_t v, uint32_t world) {
    return ObjectRef{uint32_t(v & 0xffffffffu), uint32_t(v >> 32), world};
}
}  // namespace

// ---------------------------------------------------------------- physics

void World::destroyBody(SceneObject& o) {
    if (o.bodyIndex_ < 0) return;
    physics_->destroyBody(physics::BodyId{o.bodyIndex_, o.bodyGen_});
    o.bodyIndex_ = -1;
    listsDirty_ = true;
}

void World::rebuildBody(SceneObject& o) {
    destroyBody(o);
    if (o.layer_ == kLayerUI || o.colliderCount_ <= 0 || !o.activeInHierarchy_) return;
    Rigidbody* rb = o.get<Rigidbody>();
    physics::BodyDef def;
    def.type =
        rb ? (rb->isKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic) : physics::BodyType::Static;
    vec3 p = o.position();
    def.position = vec2(p.x, p.z);
    def.angle = -glm::radians(yawDegrees(o.rotation()));
    def.mass = rb ? rb->mass : 1;
    def.linearDamping = rb ? rb->linearDamping : 0;
    def.user = packRef(o.self_);
    if (rb && !rb->owner.isNone()) def.owner = packRef(rb->owner);
    // A sleeping body never notices static things appearing in its trigger: those stay awake.
    for (auto& c : o.components_)
        if ((c->kinds_ & kKindCollider) && !c->dead_ && static_cast<Collider*>(c.get())->isTrigger)
            def.allowSleep = false;
    physics::BodyId id = physics_->createBody(def);
    vec3 s = o.lossyScale();
    for (auto& c : o.components_) {
        if (c->dead_ || !(c->kinds_ & kKindCollider)) continue;
        auto* col = static_cast<Collider*>(c.get());
        physics::ShapeDef sd;
        sd.isTrigger = col->isTrigger;
        sd.layer = uint16_t(std::clamp(o.layer_, 0, 15));
        sd.colliderUser = packRef(o.self_);
        sd.offset = vec2(col->center.x * s.x, col->center.z * s.z);
        if (c->kinds_ & kKindCircle) {
            auto* cc = static_cast<CircleCollider*>(col);
            physics_->addCircle(id, std::max(0.01f, cc->radius * std::max(std::abs(s.x), std::abs(s.z))), sd);
        } else if (c->kinds_ & kKindBox) {
            auto* bc = static_cast<BoxCollider*>(col);
            vec2 half(std::max(0.01f, std::abs(bc->size.x * s.x) * 0.5f),
                      std::max(0.01f, std::abs(bc->size.z * s.z) * 0.5f));
            physics_->addBox(id, half, 0, sd);
        }
    }
    if (rb && !rb->isKinematic) physics_->setMass(id, std::max(0.001f, rb->mass));
    o.bodyIndex_ = id.index;
    o.bodyGen_ = id.generation;
    o.bodySynced_ = def.position;
    o.bodyAngleSynced_ = def.angle;
    o.bodyOnPlane_ = std::abs(p.y) < kPlaneReach;
    o.bodyDynamic_ = def.type == physics::BodyType::Dynamic;
    o.bodyStatic_ = def.type == physics::BodyType::Static;
    o.bodyDriven_ = false;
    o.bodyRound_ = true;
    for (auto& c : o.components_)
        if (!c->dead_ && (c->kinds_ & kKindBox)) o.bodyRound_ = false;
    if (!o.bodyOnPlane_) physics_->setEnabled(id, false);
    if (!o.inBodies_) {
        o.inBodies_ = true;
        bodies_.push_back(o.self_);
    }
}

void World::syncBodiesBefore() {
    const float dt = time_.fixedDeltaTime;
    for (auto& r : bodies_) {
        SceneObject* o = resolve(r);
        if (!o || o->bodyIndex_ < 0 || !o->activeInHierarchy_) continue;
        vec3 p = o->position();
        // Parking far above or below the ground takes a body out of play, as in 3D.
        bool onPlane = std::abs(p.y) < kPlaneReach;
        physics::BodyId id{o->bodyIndex_, o->bodyGen_};
        if (onPlane != o->bodyOnPlane_) {
            o->bodyOnPlane_ = onPlane;
            physics_->setEnabled(id, onPlane);
        }
        if (!onPlane) continue;
        vec2 planar(p.x, p.z);
        // round bodies never turn, so only boxes follow the facing
        float angle = o->bodyRound_ ? o->bodyAngleSynced_ : -glm::radians(yawDegrees(o->rotation()));
        if (planar == o->bodySynced_ && angle == o->bodyAngleSynced_) continue;
        vec2 step = planar - o->bodySynced_;
        if (o->bodyDynamic_ && angle == o->bodyAngleSynced_ && glm::dot(step, step) < kSweepReach * kSweepReach) {
            // A short move by code sweeps the body there within this step, so it meets what is
            // in the way as a body does, and costs the broad phase one update instead of two.
            physics_->setVelocity(id, step / dt);
            o->bodyDriven_ = true;
        } else {
            physics_->setTransform(id, planar, angle);
            physics_->setVelocity(id, vec2(0));  // a teleport carries no collision velocity along
            o->bodySynced_ = planar;
        }
        o->bodyAngleSynced_ = angle;
    }
}

void World::syncBodiesAfter() {
    for (auto& r : bodies_) {
        SceneObject* o = resolve(r);
        // a static body stays where the last sync put it: nothing to read back
        if (!o || o->bodyIndex_ < 0 || !o->activeInHierarchy_ || !o->bodyOnPlane_ || o->bodyStatic_) continue;
        physics::BodyId id{o->bodyIndex_, o->bodyGen_};
        const bool driven = o->bodyDriven_;
        if (driven) {
            physics_->setVelocity(id, vec2(0));  // the move is done: no drift afterwards
            o->bodyDriven_ = false;
        }
        vec2 bp = physics_->position(id);
        // A driven body held where it stood (against a wall) still takes its object back: left
        // alone, the object would run further ahead each frame until the gap reads as a jump.
        if (bp != o->bodySynced_ || driven) {
            vec3 p = o->position();
            o->setPosition(vec3(bp.x, p.y, bp.y));
            o->bodySynced_ = bp;
        }
    }
}

void World::deliverPhysicsEvents() {
    auto deliver = [this](uint64_t self, uint64_t other, uint64_t otherCollider, unsigned hook) {
        SceneObject* o = resolve(unpackRef(self, id_));
        if (!o || !o->activeInHierarchy_ || !(o->listens_ & hook)) return;
        Contact c{unpackRef(other, id_), unpackRef(otherCollider, id_)};
        callEach(
            unpackRef(self, id_),
            [&](Component& comp) {
                if (!(comp.hooks() & hook)) return false;
                if (hook == kHookTriggerEnter)
                    comp.onTriggerEnter(c);
                else if (hook == kHookTriggerStay)
                    comp.onTriggerStay(c);
                else
                    comp.onContactBegin(c);
                return true;
            },
            true);
    };
    // The event lists change only in the next step, so handlers may create or destroy bodies.
    for (auto& e : physics_->triggersEntered()) {
        deliver(e.triggerUser, e.otherUser, e.otherCollider, kHookTriggerEnter);
        deliver(e.otherUser, e.triggerUser, e.triggerCollider, kHookTriggerEnter);
    }
    for (auto& e : physics_->triggersStaying()) {
        deliver(e.triggerUser, e.otherUser, e.otherCollider, kHookTriggerStay);
        deliver(e.otherUser, e.triggerUser, e.triggerCollider, kHookTriggerStay);
    }
    for (auto& e : physics_->contactsBegun()) {
        deliver(e.userA, e.userB, e.colliderB, kHookContact);
        deliver(e.userB, e.userA, e.colliderA, kHookContact);
    }
}

bool World::overlapsStanding(ObjectRef obj) const {
    SceneObject* o = resolve(obj);
    if (!o || o->bodyIndex_ < 0 || !o->activeInHierarchy_) return false;
    return physics_->overlapsStanding(physics::BodyId{o->bodyIndex_, o->bodyGen_});
}

void World::setLayerCollision(int a, int b, bool collide) { physics_->setLayerCollision(a, b, collide); }

RaycastHit World::raycastPlanar(vec3 origin, vec3 direction, float maxDistance, bool hitTriggers) const {
    RaycastHit out;
    vec2 d(direction.x, direction.z);
    if (!(glm::length(d) > 1e-6f) || !(maxDistance > 0)) return out;
    auto h = physics_->rayCast(vec2(origin.x, origin.z), d, maxDistance, hitTriggers);
    if (!h.hit) return out;
    out.hit = true;
    out.object = unpackRef(h.user, id_);
    out.distance = h.distance;
    out.point = vec3(h.point.x, origin.y, h.point.y);
    return out;
}

}  // namespace pp
