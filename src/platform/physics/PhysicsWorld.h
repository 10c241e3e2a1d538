#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;

namespace pp::physics {

// Generational handle: once a body is destroyed its id never refers to a later body.
struct BodyId {
    int32_t index = -1;
    uint32_t generation = 0;
    bool valid() const { return index >= 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Static;
    glm::vec2 position{0};
    float angle = 0;
    float mass = 1;  // total mass of a dynamic body; ignored for static/kinematic
    float linearDamping = 0;
    bool fixedRotation = true;
    bool bullet = false;
    bool allowSleep = true;  // false: stays awake (a trigger that must see what appears in it)
    uint64_t user = 0;       // opaque handle of the owning scene object
    uint64_t owner = 0;      // user of the body this one belongs to (0: none); see setOwner
};

struct ShapeDef {
    float friction = 0.2f;
    float restitution = 0;
    bool isTrigger = false;  // sensor: reports overlaps, never pushes
    uint16_t layer = 0;      // 0..15; shapes with another layer are rejected
    uint64_t colliderUser = 0;
    glm::vec2 offset{0};  // shape centre in body space
};

// Planar physics over Box2D with zero gravity. Ids are checked on every call:
// calls on a stale or invalid id are no-ops and queries return defaults.
//
// Box2D only builds contacts where at least one body is dynamic, so a trigger
// never notices static or kinematic bodies (and a static trigger needs a
// dynamic visitor to fire).
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId createBody(const BodyDef& def);
    // Only between steps. Drops the body's trigger overlaps.
    void destroyBody(BodyId id);
    bool alive(BodyId id) const;

    // Degenerate sizes and layers outside 0..15 are rejected (nothing added).
    void addCircle(BodyId id, float radius, const ShapeDef& shape);
    void addBox(BodyId id, glm::vec2 halfExtents, float angle, const ShapeDef& shape);

    // Total mass of a dynamic body, spread over its solid shapes by area.
    // Kept for shapes added later; non-positive values are ignored.
    void setMass(BodyId id, float mass);
    float mass(BodyId id) const;

    // Teleport; wakes the body.
    void setTransform(BodyId id, glm::vec2 pos, float angle);
    glm::vec2 position(BodyId id) const;
    float angle(BodyId id) const;
    void setVelocity(BodyId id, glm::vec2 velocity);
    glm::vec2 velocity(BodyId id) const;

    // A disabled body leaves the simulation, ray casts and trigger overlaps.
    void setEnabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;

    // A body passes through the bodies whose user is its owner, and they through it: no contact,
    // no push, no trigger overlap between the two (a crowd never blocks its own leader). Every
    // other pair is left to the layers. 0 clears it; existing contacts end during the next step.
    void setOwner(BodyId id, uint64_t ownerUser);
    uint64_t owner(BodyId id) const;

    // Symmetric 16x16 matrix, all pairs collide by default. Refilters existing
    // shapes; contacts that become filtered end during the next step.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // The solver's passes a step, chosen by measurement on the game's crowds: four velocity passes
    // pack a crowd about as tightly as six (touching pets sink a quarter deeper) and play the same
    // matches on balance; one position pass lets them sink twice as deep.
    static constexpr int kVelocityIterations = 4;
    static constexpr int kPositionIterations = 2;
    void step(float dt, int velocityIterations = kVelocityIterations, int positionIterations = kPositionIterations);

    // Events of the last step(). Box2D forbids changing the world inside its
    // callbacks, so they are queued and callers act after step(). The vectors are
    // left untouched by destroyBody(), so iterating them while destroying is safe.
    struct ContactEvent {
        uint64_t userA, userB, colliderA, colliderB;
    };
    struct TriggerEvent {
        uint64_t triggerUser, triggerCollider, otherUser, otherCollider;
    };
    // Solid (non-trigger) shape pairs that started touching.
    const std::vector<ContactEvent>& contactsBegun() const { return contactsBegun_; }
    // Shapes that started overlapping a trigger. Two overlapping triggers are
    // reported twice, once from each side.
    const std::vector<TriggerEvent>& triggersEntered() const { return triggersEntered_; }
    // Pairs still overlapping that entered in an earlier step: a pair shows up in
    // triggersEntered() first and here from the following step on.
    const std::vector<TriggerEvent>& triggersStaying() const { return triggersStaying_; }

    struct RayHit {
        uint64_t user = 0, collider = 0;
        float distance = 0;
        glm::vec2 point{0};
        bool hit = false;
    };
    // Nearest hit along direction (any length but zero) within maxDistance.
    // layerMask selects shape layers by bit.
    RayHit rayCast(glm::vec2 origin, glm::vec2 direction, float maxDistance, bool hitTriggers = true,
                   uint32_t layerMask = 0xFFFF) const;

    // Whether a shape of this body overlaps a shape of an enabled static or kinematic body that
    // the layers and owners let it meet, by the test a trigger's contact makes. Box2D pairs no two
    // such bodies, so a static trigger asks this to notice what stands in it.
    bool overlapsStanding(BodyId id) const;

    int bodyCount() const { return aliveCount_; }
    // Wall time spent inside Box2D's own step, summed over every step (for measuring our
    // overhead against the physics itself, with the very bodies and moves of a game).
    double box2dSeconds() const { return box2dSeconds_; }
    b2World& raw() { return *world_; }

private:
    class Listener;
    friend class Listener;

    struct Slot {
        b2Body* body = nullptr;
        uint32_t generation = 0;
        uint64_t user = 0;
        uint64_t owner = 0;
        float mass = 1;
        std::vector<uint64_t> colliders;  // collider handles; a fixture keeps its index here
    };
    // Trigger fixture overlapping another fixture, tracked from Begin/EndContact.
    struct Overlap {
        b2Fixture* trigger;
        b2Fixture* other;
        int32_t triggerBody, otherBody;
        uint64_t enteredStep;
    };

    b2Body* lookup(BodyId id) const;
    void addFixture(BodyId id, const b2Shape& shape, const ShapeDef& def);
    void applyMass(b2Body* body, float mass);
    void dropOverlaps(int32_t bodyIndex);
    uint64_t userOf(b2Fixture* f) const;
    uint64_t colliderOf(b2Fixture* f) const;

    bool ownerAllows(b2Fixture* a, b2Fixture* b) const;
    void onBegin(b2Fixture* a, b2Fixture* b);
    void onEnd(b2Fixture* a, b2Fixture* b);

    std::unique_ptr<Listener> listener_;  // declared first: outlives the world
    std::unique_ptr<b2World> world_;
    std::vector<Slot> slots_;
    std::vector<int32_t> freeSlots_;
    int aliveCount_ = 0;
    uint16_t layerMask_[16];
    uint64_t stepCount_ = 0;
    double box2dSeconds_ = 0;
    bool refiltered_ = false;
    std::vector<Overlap> overlaps_;
    std::vector<ContactEvent> contactsBegun_;
    std::vector<TriggerEvent> triggersEntered_;
    std::vector<TriggerEvent> triggersStaying_;
};

}  // namespace pp::physics
