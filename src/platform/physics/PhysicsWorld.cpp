/*
 * Wraps a Box2D world behind generation-checked ids, with collision layers, owner exclusions,
 * trigger overlaps and ray queries. An id leads to a slot holding the Box2D body and the caller's
 * 64-bit handles, and Box2D's user data leads back from a fixture to that slot. During a step, the
 * listener's callbacks fill the lists of begun contacts and entered triggers, while open trigger
 * overlaps are kept from step to step. The lists are cleared when the next step starts, so they
 * must be read before then. Calls with a stale id do nothing or return zero, null or false.
 */
#include "platform/physics/PhysicsWorld.h"

#include <chrono>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <box2d/box2d.h>

namespace pp::physics {

namespace {

// Box2D's filter has 16 category bits and 16 mask bits, and each layer takes one bit, so this
// cannot grow without another filter scheme.
constexpr int kLayers = 16;

b2Vec2 toB2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 toGlm(const b2Vec2& v) { return {v.x, v.y}; }

bool validLayer(int layer) { return layer >= 0 && layer < kLayers; }

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Static:
            break;
    }
    return b2_staticBody;
}

// Reads the slot index that createBody stored in the Box2D body; an index stays correct when
// slots_ reallocates, where a pointer to the slot would not.
int32_t slotOf(b2Fixture* f) { return static_cast<int32_t>(f->GetBody()->GetUserData().pointer); }

}  // namespace

// Passes Box2D's callbacks on to the owning world. Box2D locks its world during a step, so the
// handlers only record what happened and never create or destroy bodies here.
class PhysicsWorld::Listener final : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& owner) : owner_(owner) {}
    // Asked once when two shapes' boxes first meet (and again after a refilter), not every step.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // The base filter requires each shape's mask to contain the other's category bit; the
        // owner rule can only forbid further pairs, not bring back one the layers exclude.
        return b2ContactFilter::ShouldCollide(a, b) && owner_.ownerAllows(a, b);
    }
    void BeginContact(b2Contact* c) override { owner_.onBegin(c->GetFixtureA(), c->GetFixtureB()); }
    void EndContact(b2Contact* c) override { owner_.onEnd(c->GetFixtureA(), c->GetFixtureB()); }

private:
    PhysicsWorld& owner_;
};

PhysicsWorld::PhysicsWorld()
    : listener_(std::make_unique<Listener>(*this)), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    // Box2D keeps these as raw pointers, so the listener has to stay alive as long as the world
    // can call it.
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    // Crowds move well under a body's radius per step, so tunnelling cannot happen and the
    // time-of-impact pass would only cost time.
    world_->SetContinuousPhysics(false);
    // All bits set: every layer collides with every other, and with itself, until
    // setLayerCollision clears a pair.
    std::fill(std::begin(layerMask_), std::end(layerMask_), uint16_t{0xFFFF});
}

PhysicsWorld::~PhysicsWorld() = default;

// Every public call that takes an id goes through here. Destroying a body raises its slot's
// generation, so an id from before no longer matches even when the slot holds a new body; a slot
// that is free or retired yields null through its body pointer.
b2Body* PhysicsWorld::lookup(BodyId id) const {
    if (id.index < 0 || static_cast<size_t>(id.index) >= slots_.size()) return nullptr;
    const Slot& s = slots_[static_cast<size_t>(id.index)];
    return s.generation == id.generation ? s.body : nullptr;
}

uint64_t PhysicsWorld::userOf(b2Fixture* f) const { return slots_[static_cast<size_t>(slotOf(f))].user; }

// The fixture's user data is a position in its body's collider list, not the handle itself; a
// position outside the list gives 0.
uint64_t PhysicsWorld::colliderOf(b2Fixture* f) const {
    const Slot& s = slots_[static_cast<size_t>(slotOf(f))];
    size_t i = static_cast<size_t>(f->GetUserData().pointer);
    return i < s.colliders.size() ? s.colliders[i] : 0;
}

// Reuses the most recently freed slot before growing the list. The body starts without shapes, and
// its mass is only remembered here, to be spread when shapes are added.
BodyId PhysicsWorld::createBody(const BodyDef& def) {
    int32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<int32_t>(slots_.size());
        slots_.emplace_back();
    }

    b2BodyDef bd;
    bd.type = toB2(def.type);
    bd.position = toB2(def.position);
    bd.angle = def.angle;
    bd.linearDamping = def.linearDamping;
    bd.fixedRotation = def.fixedRotation;
    bd.bullet = def.bullet;
    bd.allowSleep = def.allowSleep;
    bd.userData.pointer = static_cast<uintptr_t>(index);

    // Taken only after emplace_back, which may move the slots and would leave an earlier reference
    // dangling.
    Slot& s = slots_[static_cast<size_t>(index)];
    s.body = world_->CreateBody(&bd);
    s.user = def.user;
    s.owner = def.owner;
    // Zero, negative and NaN masses all fail this test and become 1.
    s.mass = def.mass > 0 ? def.mass : 1.0f;
    ++aliveCount_;
    return {index, s.generation};
}

void PhysicsWorld::destroyBody(BodyId id) {
    b2Body* body = lookup(id);
    if (!body) return;
    // Don't rely on Box2D's EndContact here: drop the overlaps ourselves.
    dropOverlaps(id.index);
    // Frees the fixtures too. The overlaps hold raw fixture pointers that step reads through, so
    // they have to be gone by now; any EndContact sent from here then finds nothing to remove.
    world_->DestroyBody(body);
    Slot& s = slots_[static_cast<size_t>(id.index)];
    s.body = nullptr;
    s.colliders.clear();
    s.user = 0;
    s.owner = 0;
    // A slot whose generation would wrap is retired so old ids can never match.
    if (++s.generation != 0) freeSlots_.push_back(id.index);
    --aliveCount_;
}

bool PhysicsWorld::alive(BodyId id) const { return lookup(id) != nullptr; }

// Shared end of addCircle and addBox. Box2D clones the shape, so the callers can pass one from
// their stack. A bad layer stops a debug build at the assert and is ignored in a release build.
void PhysicsWorld::addFixture(BodyId id, const b2Shape& shape, const ShapeDef& def) {
    b2Body* body = lookup(id);
    assert(validLayer(def.layer) && "shape layer out of range");
    if (!body || !validLayer(def.layer)) return;

    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = def.friction;
    fd.restitution = def.restitution;
    fd.isSensor = def.isTrigger;
    fd.density = 0;  // applyMass sets the real densities
    fd.filter.categoryBits = static_cast<uint16>(1u << def.layer);
    fd.filter.maskBits = layerMask_[def.layer];
    // Box2D's user data is pointer-sized (32 bits in the browser): it holds an index into the
    // body's own list of 64-bit collider handles.
    std::vector<uint64_t>& colliders = slots_[static_cast<size_t>(id.index)].colliders;
    // The size before the push is the new handle's index: a body's third shape stores 2. Handles
    // are only cleared with the whole body, so stored indices stay valid.
    fd.userData.pointer = static_cast<uintptr_t>(colliders.size());
    colliders.push_back(def.colliderUser);
    body->CreateFixture(&fd);
    // A new shape changes the total area, so the densities of the earlier shapes have to be worked
    // out again to keep the body's mass.
    applyMass(body, slots_[static_cast<size_t>(id.index)].mass);
}

void PhysicsWorld::addCircle(BodyId id, float radius, const ShapeDef& shape) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(radius > 0)) return;
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = toB2(shape.offset);
    addFixture(id, circle, shape);
}

void PhysicsWorld::addBox(BodyId id, glm::vec2 halfExtents, float angle, const ShapeDef& shape) {
    if (!(halfExtents.x > 0 && halfExtents.y > 0)) return;
    b2PolygonShape box;
    box.SetAsBox(halfExtents.x, halfExtents.y, toB2(shape.offset), angle);
    addFixture(id, box, shape);
}

// Makes the shapes' masses add up to the given one. With mass 6 and solid areas 2 and 1, the
// density is 2 and the shapes weigh 4 and 2; a trigger of area 9 on the same body gets density 0.
void PhysicsWorld::applyMass(b2Body* body, float mass) {
    if (body->GetType() != b2_dynamicBody) return;
    // Spread the mass over solid shapes by area; triggers only carry it when
    // the body has nothing else, so a pickup radius doesn't make a body heavier.
    float solidArea = 0, triggerArea = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        (f->IsSensor() ? triggerArea : solidArea) += md.mass;
    }
    const bool useTriggers = solidArea <= 0;
    const float area = useTriggers ? triggerArea : solidArea;
    // A body without shapes has no area to divide by; addFixture calls again once there is one.
    if (area <= 0) return;
    const float density = mass / area;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        f->SetDensity(f->IsSensor() == useTriggers ? density : 0.0f);
    // SetDensity alone leaves the body's mass and inertia as they were; this recomputes them from
    // the fixtures.
    body->ResetMassData();
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    b2Body* body = lookup(id);
    if (!body || !(mass > 0)) return;
    // Kept in the slot so that shapes added later are spread over this mass, not the one from
    // creation.
    slots_[static_cast<size_t>(id.index)].mass = mass;
    applyMass(body, mass);
}

float PhysicsWorld::mass(BodyId id) const {
    b2Body* body = lookup(id);
    return body ? body->GetMass() : 0.0f;
}

void PhysicsWorld::setTransform(BodyId id, glm::vec2 pos, float angle) {
    if (b2Body* body = lookup(id)) {
        body->SetTransform(toB2(pos), angle);
        // Moving a body does not wake it in Box2D, and a sleeping one would not react to its new
        // surroundings.
        body->SetAwake(true);
    }
}

glm::vec2 PhysicsWorld::position(BodyId id) const {
    b2Body* body = lookup(id);
    return body ? toGlm(body->GetPosition()) : glm::vec2(0);
}

float PhysicsWorld::angle(BodyId id) const {
    b2Body* body = lookup(id);
    return body ? body->GetAngle() : 0.0f;
}

void PhysicsWorld::setVelocity(BodyId id, glm::vec2 velocity) {
    if (b2Body* body = lookup(id)) body->SetLinearVelocity(toB2(velocity));
}

glm::vec2 PhysicsWorld::velocity(BodyId id) const {
    b2Body* body = lookup(id);
    return body ? toGlm(body->GetLinearVelocity()) : glm::vec2(0);
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    b2Body* body = lookup(id);
    if (!body || body->IsEnabled() == enabled) return;
    // Disabling destroys the body's contacts, so its overlaps must not be reported as staying.
    // Once enabled again, a trigger it still touches counts as newly entered.
    if (!enabled) dropOverlaps(id.index);
    body->SetEnabled(enabled);
}

bool PhysicsWorld::enabled(BodyId id) const {
    b2Body* body = lookup(id);
    return body && body->IsEnabled();
}

// Forbids a pair when either body's owner is the other's user value: owner 7 never meets user 7.
// Two bodies sharing owner 7 may still collide. Owner 0 means none, and without that test, unowned
// bodies would ignore every body whose user value is 0.
bool PhysicsWorld::ownerAllows(b2Fixture* a, b2Fixture* b) const {
    const Slot& sa = slots_[static_cast<size_t>(slotOf(a))];
    const Slot& sb = slots_[static_cast<size_t>(slotOf(b))];
    return !((sa.owner != 0 && sa.owner == sb.user) || (sb.owner != 0 && sb.owner == sa.user));
}

void PhysicsWorld::setOwner(BodyId id, uint64_t ownerUser) {
    b2Body* body = lookup(id);
    if (!body) return;
    Slot& s = slots_[static_cast<size_t>(id.index)];
    if (s.owner == ownerUser) return;
    s.owner = ownerUser;
    // Box2D remembers its earlier filter decisions; this has existing contacts checked again in
    // the next step, and refiltered_ makes that step look for newly allowed pairs first.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    refiltered_ = true;
}

uint64_t PhysicsWorld::owner(BodyId id) const { return lookup(id) ? slots_[static_cast<size_t>(id.index)].owner : 0; }

// Changes both masks, since Box2D needs both sides to agree. Separating layers 1 and 3 from full
// masks clears 0x0008 in layer 1's, leaving 0xFFF7, and 0x0002 in layer 3's, leaving 0xFFFD.
void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    if (!validLayer(layerA) || !validLayer(layerB)) return;
    const auto bitA = static_cast<uint16_t>(1u << layerA), bitB = static_cast<uint16_t>(1u << layerB);
    if (collide) {
        layerMask_[layerA] |= bitB;
        layerMask_[layerB] |= bitA;
    } else {
        layerMask_[layerA] &= static_cast<uint16_t>(~bitB);
        layerMask_[layerB] &= static_cast<uint16_t>(~bitA);
    }
    // Each fixture copied its layer's mask when it was created, so existing ones have to be
    // rewritten; those whose mask is already right are skipped to avoid needless refiltering.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            const int layer = filter.categoryBits == bitA ? layerA : filter.categoryBits == bitB ? layerB : -1;
            if (layer < 0 || filter.maskBits == layerMask_[layer]) continue;
            filter.maskBits = layerMask_[layer];
            f->SetFilterData(filter);  // refilters existing contacts
            refiltered_ = true;
        }
    }
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    return validLayer(layerA) && validLayer(layerB) && (layerMask_[layerA] >> layerB & 1u);
}

void PhysicsWorld::step(float dt, int velocityIterations, int positionIterations) {
    contactsBegun_.clear();
    triggersEntered_.clear();
    triggersStaying_.clear();
    // Raised before the world steps, so overlaps beginning in this step carry the new number and
    // can be told from older ones.
    ++stepCount_;
    if (refiltered_) {
        // Refilter only touches proxies; without this, pairs it allows again would
        // be found at the end of this step and begin one step late.
        const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
        refiltered_ = false;
    }
    auto t0 = std::chrono::steady_clock::now();
    world_->Step(dt, velocityIterations, positionIterations);
    box2dSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const Overlap& o : overlaps_) {
        // Already listed as entered in this step. An overlap that enters in step 5 is first listed
        // as staying in step 6.
        if (o.enteredStep == stepCount_) continue;
        triggersStaying_.push_back({slots_[static_cast<size_t>(o.triggerBody)].user, colliderOf(o.trigger),
                                    slots_[static_cast<size_t>(o.otherBody)].user, colliderOf(o.other)});
    }
}

// Two solid shapes give one contact. A trigger gives an overlap seen from its side, so two
// triggers touching give two entries, one each way.
void PhysicsWorld::onBegin(b2Fixture* a, b2Fixture* b) {
    const bool sensorA = a->IsSensor(), sensorB = b->IsSensor();
    if (!sensorA && !sensorB) {
        contactsBegun_.push_back({userOf(a), userOf(b), colliderOf(a), colliderOf(b)});
        return;
    }
    auto enter = [this](b2Fixture* trigger, b2Fixture* other) {
        overlaps_.push_back({trigger, other, slotOf(trigger), slotOf(other), stepCount_});
        triggersEntered_.push_back({userOf(trigger), colliderOf(trigger), userOf(other), colliderOf(other)});
    };
    if (sensorA) enter(a, b);
    if (sensorB) enter(b, a);
}

void PhysicsWorld::onEnd(b2Fixture* a, b2Fixture* b) {
    if (!a->IsSensor() && !b->IsSensor()) return;
    // Linear scan: live trigger overlaps are few compared to solid contacts.
    for (size_t i = 0; i < overlaps_.size();) {
        const Overlap& o = overlaps_[i];
        if ((o.trigger == a && o.other == b) || (o.trigger == b && o.other == a)) {
            // Fills the gap with the last entry, so i must not advance: the moved entry has not
            // been checked yet. The scan runs on after a match because two triggers have two
            // entries.
            overlaps_[i] = overlaps_.back();
            overlaps_.pop_back();
        } else {
            ++i;
        }
    }
}

// Compares the stored slot indices and never touches the fixture pointers.
void PhysicsWorld::dropOverlaps(int32_t bodyIndex) {
    overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(),
                                   [bodyIndex](const Overlap& o) {
                                       return o.triggerBody == bodyIndex || o.otherBody == bodyIndex;
                                   }),
                    overlaps_.end());
}

namespace {

// Keeps the nearest accepted fixture. Box2D reports fixtures in no particular order, but each hit
// shortens the ray, so a later report can only be nearer and may overwrite the last.
class NearestRay final : public b2RayCastCallback {
public:
    NearestRay(bool hitTriggers, uint32_t layerMask) : hitTriggers_(hitTriggers), layerMask_(layerMask) {}

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2&, float fraction) override {
        if (!f->GetBody()->IsEnabled()) return -1;  // -1: ignore this fixture, keep going
        if (f->IsSensor() && !hitTriggers_) return -1;
        if ((f->GetFilterData().categoryBits & layerMask_) == 0) return -1;
        fixture = f;
        hitPoint = point;
        hitFraction = fraction;
        return fraction;  // clip the ray so only nearer fixtures are reported
    }

    b2Fixture* fixture = nullptr;
    b2Vec2 hitPoint{0, 0};
    float hitFraction = 0;

private:
    bool hitTriggers_;
    uint32_t layerMask_;
};

// Shapes of static or kinematic bodies whose boxes meet the query's, tested against one shape.
class StandingOverlap final : public b2QueryCallback {
public:
    StandingOverlap(b2Fixture* probe, b2ContactFilter& filter) : probe_(probe), filter_(filter) {}

    bool ReportFixture(b2Fixture* f) override {
        b2Body* body = f->GetBody();
        // Returning true moves on to the next candidate; the body's own shapes, dynamic bodies and
        // disabled ones do not count.
        if (body == probe_->GetBody() || body->GetType() == b2_dynamicBody || !body->IsEnabled()) return true;
        if (!filter_.ShouldCollide(probe_, f)) return true;  // layers and owners
        // The query compares only bounding boxes, so this tests the real shapes. Child index 0 is
        // enough because circles and boxes have a single child.
        found = b2TestOverlap(probe_->GetShape(), 0, f->GetShape(), 0, probe_->GetBody()->GetTransform(),
                              body->GetTransform());
        return !found;  // false ends the query
    }

    bool found = false;

private:
    b2Fixture* probe_;
    b2ContactFilter& filter_;
};

}  // namespace

// Tests the body where it is now, without a step, one query per shape, and stops at the first
// overlap.
bool PhysicsWorld::overlapsStanding(BodyId id) const {
    b2Body* body = lookup(id);
    if (!body || !body->IsEnabled()) return false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        StandingOverlap cb(f, *listener_);
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        world_->QueryAABB(&cb, box);
        if (cb.found) return true;
    }
    return false;
}

PhysicsWorld::RayHit PhysicsWorld::rayCast(glm::vec2 origin, glm::vec2 direction, float maxDistance, bool hitTriggers,
                                           uint32_t layerMask) const {
    RayHit result;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(maxDistance)) return result;
    // Dividing by the length makes the direction's own size irrelevant: direction (3, 4) with
    // maxDistance 10 ends at origin + (6, 8).
    const glm::vec2 end = origin + direction * (maxDistance / len);

    NearestRay cb(hitTriggers, layerMask);
    world_->RayCast(&cb, toB2(origin), toB2(end));
    if (!cb.fixture) return result;
    result.hit = true;
    result.user = userOf(cb.fixture);
    result.collider = colliderOf(cb.fixture);
    // The fraction runs along the whole ray, whose length is maxDistance: 0.25 of 10 is a distance
    // of 2.5.
    result.distance = cb.hitFraction * maxDistance;
    result.point = toGlm(cb.hitPoint);
    return result;
}

}  // namespace pp::physics
