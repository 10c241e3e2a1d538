/*
 * Exercises the physics world through its public interface: contact and trigger events, enabling,
 * layers, ownership, ray casts, body ids and mass. A typical test places circles of radius 0.5,
 * calls step() with a fixed time step and then reads the event lists, which describe the latest
 * step only. Two such circles overlap when their centres are less than 1 apart, and most positions
 * here follow from that. Tests that loop over a table of cases and change layers or owners build a
 * new world for each case.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pp::physics;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class PhysicsTest : public ::testing::Test {
protected:
    // The user value names the body and the collider value names the shape; events and ray hits
    // report both, so tests give them different numbers such as 2 and 22. The shape is taken by
    // value because its collider value is overwritten here.
    BodyId circle(glm::vec2 pos, uint64_t user, uint64_t collider, BodyType type = BodyType::Dynamic,
                  ShapeDef shape = {}) {
        BodyDef def;
        def.type = type;
        def.position = pos;
        def.user = user;
        BodyId id = world.createBody(def);
        shape.colliderUser = collider;
        world.addCircle(id, 0.5f, shape);
        return id;
    }
    // A trigger is a static circle whose shape only senses. The layer matters just to the tests
    // that switch layer pairs off.
    BodyId trigger(glm::vec2 pos, uint64_t user, uint64_t collider, uint16_t layer = 0) {
        ShapeDef shape;
        shape.isTrigger = true;
        shape.layer = layer;
        return circle(pos, user, collider, BodyType::Static, shape);
    }

    PhysicsWorld world;
};

// Which body comes out as A and which as B is not fixed, so both orders match. User and collider
// must swap together: a user of one side paired with the collider of the other does not pass.
bool sameContact(const PhysicsWorld::ContactEvent& e, uint64_t userA, uint64_t colliderA, uint64_t userB,
                 uint64_t colliderB) {
    return (e.userA == userA && e.colliderA == colliderA && e.userB == userB && e.colliderB == colliderB) ||
           (e.userA == userB && e.colliderA == colliderB && e.userB == userA && e.colliderB == colliderA);
}

}  // namespace

using PhysicsContactTest = PhysicsTest;

// The centres start 4 apart, which leaves a gap of 3 between the edges. Closing at 10 units a
// second, the circles meet after about 0.3 seconds, or some 18 of the 60 steps. The remaining
// steps would show a begin event that is reported again.
TEST_F(PhysicsContactTest, BeginIsDeliveredOnceWithBothSides) {
    BodyId a = circle({-2, 0}, 1, 11);
    BodyId b = circle({2, 0}, 2, 22);
    world.setVelocity(a, {5, 0});
    world.setVelocity(b, {-5, 0});

    int begun = 0;
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
        for (const auto& e : world.contactsBegun()) {
            ++begun;
            EXPECT_TRUE(sameContact(e, 1, 11, 2, 22));
        }
    }
    EXPECT_EQ(begun, 1);
    EXPECT_TRUE(world.triggersEntered().empty());
}

using PhysicsTriggerTest = PhysicsTest;

TEST_F(PhysicsTriggerTest, EnterThenStayThenNothingAfterLeaving) {
    trigger({0, 0}, 1, 11);
    BodyId visitor = circle({5, 0}, 2, 22);

    world.step(kDt);
    EXPECT_TRUE(world.triggersEntered().empty());

    // The centres are now 0.2 apart, well inside the touching distance of 1. The move itself
    // reports nothing; the entry appears with the next step.
    world.setTransform(visitor, {0.2f, 0}, 0);
    world.step(kDt);
    ASSERT_EQ(world.triggersEntered().size(), 1u);
    const auto& in = world.triggersEntered()[0];
    EXPECT_EQ(in.triggerUser, 1u);
    EXPECT_EQ(in.triggerCollider, 11u);
    EXPECT_EQ(in.otherUser, 2u);
    EXPECT_EQ(in.otherCollider, 22u);
    EXPECT_TRUE(world.triggersStaying().empty());
    EXPECT_TRUE(world.contactsBegun().empty());  // triggers never make solid contacts

    // Staying starts one step after the entry, and a visitor is never in both lists at once. Two
    // rounds show that it is repeated each step.
    for (int i = 0; i < 2; ++i) {
        world.step(kDt);
        EXPECT_TRUE(world.triggersEntered().empty());
        ASSERT_EQ(world.triggersStaying().size(), 1u);
        EXPECT_EQ(world.triggersStaying()[0].otherUser, 2u);
    }

    world.setTransform(visitor, {5, 0}, 0);
    world.step(kDt);
    EXPECT_TRUE(world.triggersEntered().empty());
    EXPECT_TRUE(world.triggersStaying().empty());
}

TEST_F(PhysicsTriggerTest, DestroyedVisitorStopsStaying) {
    trigger({0, 0}, 1, 11);
    BodyId a = circle({0, 0}, 2, 22);
    circle({0.3f, 0}, 3, 33);
    world.step(kDt);
    ASSERT_EQ(world.triggersEntered().size(), 2u);

    // The destroyed visitor must drop out of the staying list by the next step, while the other
    // one, 0.3 from the centre, remains.
    world.destroyBody(a);
    world.step(kDt);
    ASSERT_EQ(world.triggersStaying().size(), 1u);
    EXPECT_EQ(world.triggersStaying()[0].otherUser, 3u);
}

// Both bodies overlap the trigger from the start, so the empty list comes from their body types
// and not from their distance.
TEST_F(PhysicsTriggerTest, TriggerOnlySeesDynamicBodies) {
    trigger({0, 0}, 1, 11);
    circle({0, 0}, 2, 22, BodyType::Static);
    circle({0.1f, 0}, 3, 33, BodyType::Kinematic);
    world.step(kDt);
    EXPECT_TRUE(world.triggersEntered().empty());
}

using PhysicsEnableTest = PhysicsTest;

TEST_F(PhysicsEnableTest, DisabledBodyLeavesSimulationAndReturns) {
    trigger({0, 0}, 1, 11);
    BodyId body = circle({0, 0}, 2, 22);
    // The first step reports the entry and the second the stay, which gives the body a running
    // overlap for disabling to end.
    world.step(kDt);
    world.step(kDt);
    ASSERT_EQ(world.triggersStaying().size(), 1u);

    world.setEnabled(body, false);
    EXPECT_FALSE(world.enabled(body));
    // A velocity given while disabled must not move the body, yet it is kept: after enabling, one
    // step at 3 units a second lifts it by about 0.05, which the check on y further down relies
    // on.
    world.setVelocity(body, {0, 3});
    world.step(kDt);
    EXPECT_TRUE(world.triggersStaying().empty());
    EXPECT_TRUE(world.triggersEntered().empty());
    EXPECT_EQ(world.position(body), glm::vec2(0, 0));
    // The trigger at the same place is still there, but the last argument leaves triggers out, so
    // a hit could only come from the disabled body.
    EXPECT_FALSE(world.rayCast({-5, 0}, {1, 0}, 10, false).hit);

    world.setEnabled(body, true);
    world.step(kDt);
    ASSERT_EQ(world.triggersEntered().size(), 1u);  // re-entering counts as a new entry
    EXPECT_GT(world.position(body).y, 0);
    EXPECT_TRUE(world.rayCast({-5, 0}, {1, 0}, 10, false).hit);
}

using PhysicsLayerTest = PhysicsTest;

TEST_F(PhysicsLayerTest, MatrixDecidesContacts) {
    struct Case {
        uint16_t layerA, layerB;
        int offA, offB;  // pair switched off, -1 for none
        bool contact;
    };
    const Case cases[] = {
        {0, 0, -1, -1, true}, {1, 2, 1, 2, false}, {2, 1, 1, 2, false},  // symmetric
        {3, 3, 3, 3, false},  {1, 3, 1, 2, true},                        // other pairs unaffected
    };
    for (const Case& c : cases) {
        // A new world for each case, since a pair switched off in one would still be off in the
        // next.
        PhysicsWorld w;
        ShapeDef sa, sb;
        sa.layer = c.layerA;
        sb.layer = c.layerB;
        BodyDef def;
        def.type = BodyType::Dynamic;
        BodyId a = w.createBody(def);
        // Only b is shifted. With the centres 0.5 apart the circles overlap at once, so a single
        // step is enough to decide whether a contact begins.
        def.position = {0.5f, 0};
        BodyId b = w.createBody(def);
        w.addCircle(a, 0.5f, sa);
        w.addCircle(b, 0.5f, sb);
        if (c.offA >= 0) w.setLayerCollision(c.offA, c.offB, false);  // after shapes exist: refilters
        w.step(kDt);
        EXPECT_EQ(w.contactsBegun().size(), c.contact ? 1u : 0u) << c.layerA << "-" << c.layerB;
        EXPECT_EQ(w.layersCollide(c.layerA, c.layerB), c.contact);
    }
}

// The trigger is on layer 4 and the visitor on the default layer 0. The pair is switched off as
// (4, 0) and on again as (0, 4), so the order of the arguments must not matter. The restored
// overlap counts as a new entry, not as a stay.
TEST_F(PhysicsLayerTest, SwitchingOffEndsExistingOverlapAndBackOnRestoresIt) {
    trigger({0, 0}, 1, 11, 4);
    circle({0, 0}, 2, 22);
    world.step(kDt);
    ASSERT_EQ(world.triggersEntered().size(), 1u);

    world.setLayerCollision(4, 0, false);
    world.step(kDt);
    EXPECT_TRUE(world.triggersStaying().empty());

    world.setLayerCollision(0, 4, true);
    world.step(kDt);
    EXPECT_EQ(world.triggersEntered().size(), 1u);
}

using PhysicsOwnerTest = PhysicsTest;

// A mover driven across a standing body: it passes only where one of the two owns the other.
TEST_F(PhysicsOwnerTest, BodiesPassThroughTheirOwnerOnly) {
    struct Case {
        const char* what;
        uint64_t moverOwner, standingOwner;  // the mover's user is 1, the standing body's 2
        bool passes;
    };
    const Case cases[] = {
        {"a leader through its own pet", 0, 1, true},    {"a pet through its own leader", 2, 0, true},
        {"a leader through another's pet", 0, 7, false}, {"a leader through an unowned body", 0, 0, false},
        {"two pets of one leader", 7, 7, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.position = {-3, 0};
        def.user = 1;
        def.owner = c.moverOwner;
        BodyId mover = w.createBody(def);
        def.position = {0, 0};
        def.user = 2;
        def.owner = c.standingOwner;
        BodyId standing = w.createBody(def);
        w.addCircle(mover, 0.5f, {});
        w.addCircle(standing, 0.5f, {});
        size_t contacts = 0;
        // 90 steps are 1.5 seconds, and at 4 units a second an unhindered mover travels 6 units,
        // from -3 to about 3. That is why passing is checked as x above 2.5.
        for (int i = 0; i < 90; ++i) {
            // Set again before every step, because a collision would slow the mover and it might
            // then stop short of pushing the other body away.
            w.setVelocity(mover, {4, 0});
            w.step(kDt);
            contacts += w.contactsBegun().size();
        }
        if (c.passes) {
            EXPECT_EQ(contacts, 0u) << c.what;
            EXPECT_EQ(w.position(standing), glm::vec2(0)) << c.what;
            EXPECT_GT(w.position(mover).x, 2.5f) << c.what;
        } else {
            EXPECT_GE(contacts, 1u) << c.what;
            EXPECT_GT(w.position(standing).x, 0.5f) << c.what << ": pushed out of the way";
        }
    }
}

// Taking ownership ends a live contact and overlap; giving it up restores both at the next step.
TEST_F(PhysicsOwnerTest, OwnerSetOnOverlappingBodiesTakesEffectNextStep) {
    BodyId leader = circle({0, 0}, 1, 11);
    BodyId pet = circle({0.3f, 0}, 2, 22);
    BodyId sensor = trigger({0, 0}, 3, 33);
    world.step(kDt);
    ASSERT_EQ(world.contactsBegun().size(), 1u);
    // The trigger sees both the leader and the pet, as neither owns it yet.
    ASSERT_EQ(world.triggersEntered().size(), 2u);

    // The first step may have pushed the overlapping circles apart. Putting them back at rest
    // means that any movement in the next step could only come from a contact that is still alive.
    world.setTransform(leader, {0, 0}, 0);
    world.setTransform(pet, {0.3f, 0}, 0);
    world.setVelocity(leader, {0, 0});
    world.setVelocity(pet, {0, 0});
    world.setOwner(pet, 1);
    // The sensor now belongs to user 1, the leader, so the leader no longer registers in it. The
    // pet has the same owner but does not own the sensor, and a shared owner does not separate two
    // bodies, so the pet stays.
    world.setOwner(sensor, 1);
    EXPECT_EQ(world.owner(pet), 1u);
    world.step(kDt);
    EXPECT_EQ(world.position(leader), glm::vec2(0)) << "no push left between owner and owned";
    EXPECT_EQ(world.triggersStaying().size(), 1u) << "only the pet stays in the leader-owned trigger";

    // Owner 0 means unowned. The two circles still overlap, so the next step must report their
    // contact as newly begun.
    world.setOwner(pet, 0);
    world.step(kDt);
    EXPECT_EQ(world.contactsBegun().size(), 1u);
    EXPECT_TRUE(world.owner(BodyId{}) == 0u);
}

// Three targets on the x axis: a trigger at 3, a solid circle on layer 1 at 6 and another on layer
// 2 at 10. A ray from the origin meets their near edges at 2.5, 5.5 and 9.5, the centre less the
// radius of 0.5.
class PhysicsRayCastTest : public PhysicsTest {
protected:
    void SetUp() override {
        trigger({3, 0}, 1, 11);
        ShapeDef l1, l2;
        l1.layer = 1;
        l2.layer = 2;
        circle({6, 0}, 2, 22, BodyType::Static, l1);
        circle({10, 0}, 3, 33, BodyType::Static, l2);
    }
};

TEST_F(PhysicsRayCastTest, NearestHitFiltered) {
    // The mask has one bit per layer: 1u << 2 lets the ray see only layer 2, so it passes the
    // nearer circle and hits at 9.5. A direction of {4, 0} must still give 5.5, which shows that
    // distance is in world units and not in multiples of the direction. A reach of 5 ends just
    // before the edge at 5.5.
    struct Case {
        glm::vec2 dir;
        float maxDistance;
        bool hitTriggers;
        uint32_t mask;
        bool hit;
        uint64_t user, collider;
        float distance;
    };
    const Case cases[] = {
        {{1, 0}, 20, true, 0xFFFF, true, 1, 11, 2.5f},   {{1, 0}, 20, false, 0xFFFF, true, 2, 22, 5.5f},
        {{4, 0}, 20, false, 0xFFFF, true, 2, 22, 5.5f},  // direction need not be unit
        {{1, 0}, 20, false, 1u << 2, true, 3, 33, 9.5f}, {{1, 0}, 5, false, 0xFFFF, false, 0, 0, 0},  // out of reach
        {{-1, 0}, 20, true, 0xFFFF, false, 0, 0, 0},     {{0, 0}, 20, true, 0xFFFF, false, 0, 0, 0},  // no direction
    };
    for (const Case& c : cases) {
        auto r = world.rayCast({0, 0}, c.dir, c.maxDistance, c.hitTriggers, c.mask);
        SCOPED_TRACE(c.distance);
        ASSERT_EQ(r.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(r.user, c.user);
        EXPECT_EQ(r.collider, c.collider);
        EXPECT_NEAR(r.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +x in each case that hits, so the x of the
        // hit point equals the distance.
        EXPECT_NEAR(r.point.x, c.distance, 1e-3f);
    }
}

using PhysicsBodyTest = PhysicsTest;

TEST_F(PhysicsBodyTest, StaleIdIsDeadAndIgnored) {
    BodyId old = circle({1, 2}, 7, 70);
    world.destroyBody(old);
    EXPECT_FALSE(world.alive(old));
    EXPECT_EQ(world.bodyCount(), 0);

    BodyId fresh = circle({4, 4}, 8, 80);  // reuses the slot
    // The index is the same but the ids differ, so the index alone does not identify a body;
    // comparing or storing only that would confuse the old body with the new one.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh, old);

    // Every call here uses the dead id, whose slot now belongs to fresh. Each must do nothing; the
    // checks below would show a position of {9, 9}, a mass of 50 or a missing body if one of them
    // reached the new owner of the slot.
    world.destroyBody(old);
    world.setTransform(old, {9, 9}, 1);
    world.setVelocity(old, {3, 3});
    world.setEnabled(old, false);
    world.setMass(old, 50);
    world.addCircle(old, 1, {});
    EXPECT_EQ(world.position(old), glm::vec2(0));
    EXPECT_EQ(world.velocity(old), glm::vec2(0));

    EXPECT_TRUE(world.alive(fresh));
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_EQ(world.position(fresh), glm::vec2(4, 4));
    EXPECT_EQ(world.velocity(fresh), glm::vec2(0));
    EXPECT_TRUE(world.enabled(fresh));
    EXPECT_FLOAT_EQ(world.mass(fresh), 1.0f);
    EXPECT_FALSE(world.alive(BodyId{}));
}

// The mass belongs to the body and not to each shape: it stays 3 after a second solid shape is
// added, and a trigger shape adds nothing either. Reading it back after each change catches a
// world that sums the shapes instead.
TEST_F(PhysicsBodyTest, MassIsTotalOverSolidShapes) {
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.mass = 3;
    BodyId id = world.createBody(def);
    world.addCircle(id, 0.5f, {});
    EXPECT_FLOAT_EQ(world.mass(id), 3);

    ShapeDef offset;
    offset.offset = {2, 0};
    world.addBox(id, {1, 2}, 0.3f, offset);
    ShapeDef sensor;
    sensor.isTrigger = true;
    world.addCircle(id, 5, sensor);
    EXPECT_FLOAT_EQ(world.mass(id), 3);

    world.setMass(id, 0.1f);
    EXPECT_FLOAT_EQ(world.mass(id), 0.1f);
    world.setMass(id, -1);  // ignored
    EXPECT_FLOAT_EQ(world.mass(id), 0.1f);
}
