/*
 * Checks the parts that keep the ground supplied and tidy: garden beds that restock while out of
 * sight, a generator that drops scenery into an empty volume, removal of scenery far from the
 * hero, ground patches of random size, and effects that park themselves after their display time.
 * Each test builds a small world and steps it, with waits chosen just short of or just past a
 * timer's end. Results are read from public fields and from objects that appear, move or vanish.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "match/DestroyFar.h"
#include "match/GenerateEvnironment.h"
#include "match/GoAwayCoordinate999.h"
#include "match/Gradka.h"
#include "match/GrassDirtScale.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/CircleCollider.h"
#include "scene/MeshRenderer.h"
#include "scene/Rigidbody.h"

using namespace pp;

namespace {

// ---------------------------------------------------------------- garden bed

struct BedFixture : test::WorldFixture {
    ObjectRef cam, bed, holder;
    std::vector<ObjectRef> sets;
    BedFixture() {
        SceneBuilder b(world);
        cam = addMainCamera();
        // Each set holds two items, so a fresh set can be told from one that has been partly
        // eaten.
        for (int i = 0; i < 3; ++i) {
            auto s = b.object("foodSet" + std::to_string(i)).at({500, 0, 500});
            s.child("food").at({0.5f, 0, 0});
            s.child("food").at({-0.5f, 0, 0});
            sets.push_back(s);
        }
        auto bd = b.object("gradka").at({0, 0, 5}).add<MeshRenderer>();
        bd.child("soil").add<MeshRenderer>();
        // Added after the soil, because the bed takes its last child as the holder for the food.
        holder = bd.child("grad").add<MeshRenderer>().ref();
        bd.add<Gradka>([this](Gradka& g) { g.food = sets; });
        bed = bd;
    }
    Gradka& g() { return *obj(bed).get<Gradka>(); }
    // Only the camera moves: 300 units to the side the bed is out of view, and back at x = 0 it
    // lies straight ahead.
    void lookAway() { cam->setPosition({300, 0, -10}); }
    void lookBack() { cam->setPosition({0, 0, -10}); }
    // Returns -1 unless exactly one set is out, so that a missing or doubled set isn't mistaken
    // for an empty one, which gives 0.
    int foodLeft() {
        if (holder->childCount() != 1) return -1;
        return holder->child(0)->childCount();
    }
};

TEST(GradkaTest, HolderIsTheLastChildWithItsMeshHidden) {
    BedFixture f;
    f.step();
    EXPECT_EQ(f.g().grad, f.holder);
    EXPECT_FALSE(f.obj(f.holder).get<MeshRenderer>()->enabled);
}

TEST(GradkaTest, FirstSightPutsOutOneFoodSet) {
    BedFixture f;
    // Cleared means that no set is out. It is true from the start, so the first sight of the bed
    // counts as a restock.
    EXPECT_TRUE(f.g().cleared);
    f.step();
    ASSERT_EQ(f.holder->childCount(), 1);
    EXPECT_FALSE(f.g().cleared);
    ObjectRef set = f.holder->child(0);
    EXPECT_NEAR(glm::distance(set->position(), f.bed->position()), 0, 1e-4f);
    float yaw = yawDegrees(set->rotation());
    // The half degree keeps rounding from wrapping the remainder: a yaw of 89.999 gives 0.499 and
    // -180 gives 0.5, while 45 gives 45.5 and fails.
    float rem = std::fmod(std::fabs(yaw) + 0.5f, 90.0f);
    EXPECT_LT(rem, 1.0f) << yaw;  // a quarter turn multiple
}

struct AwayCase {
    // Time unseen after the step in which the bed noticed that the camera had turned away.
    float seconds;
    bool refilled;
};
void PrintTo(const AwayCase& c, std::ostream* os) { ::pp::test::printFields(os, c.seconds, c.refilled); }
class GradkaAway : public ::testing::TestWithParam<AwayCase> {};

TEST_P(GradkaAway, KeepsItsSetWithinTenSecondsUnseenAndRestocksAfter) {
    BedFixture f;
    f.step();
    ObjectRef first = f.holder->child(0);
    f.world.destroy(first->child(0));  // one item eaten
    // The removed item counts as gone only after a step.
    f.step();
    ASSERT_EQ(f.foodLeft(), 1);
    f.lookAway();
    f.step();
    EXPECT_TRUE(f.g().startTimer);
    f.stepSeconds(GetParam().seconds);
    f.lookBack();
    f.step();
    ASSERT_EQ(f.holder->childCount(), 1);
    if (GetParam().refilled) {
        // A restock puts out a new object with both items, while a kept bed still holds the same
        // object with one item left.
        EXPECT_NE(f.holder->child(0), first);
        EXPECT_EQ(f.foodLeft(), 2);
    } else {
        EXPECT_EQ(f.holder->child(0), first);
        EXPECT_EQ(f.foodLeft(), 1);
    }
    // Coming back into view resets the timer in both cases, so short absences don't add up to ten
    // seconds.
    EXPECT_FALSE(f.g().startTimer);
    EXPECT_FLOAT_EQ(f.g().timer, 0);
}
INSTANTIATE_TEST_SUITE_P(GradkaTest, GradkaAway, ::testing::Values(AwayCase{9, false}, AwayCase{11, true}),
                         ::pp::test::CaseName());

TEST(GradkaTest, ClearedWhileUnseenEmptiesTheHolder) {
    BedFixture f;
    f.step();
    f.lookAway();
    // The old set goes when the time runs out, not when the camera returns. A bed nobody looks at
    // therefore holds no food.
    f.stepSeconds(10.5f);
    EXPECT_TRUE(f.g().cleared);
    EXPECT_FALSE(f.g().startTimer);
    EXPECT_EQ(f.holder->childCount(), 0);
}

TEST(GradkaTest, MissingFoodSetLogsAndStaysCleared) {
    BedFixture f;
    f.g().food.clear();
    test::LogCapture log;
    f.step();
    EXPECT_TRUE(f.g().cleared);
    EXPECT_EQ(f.holder->childCount(), 0);
    EXPECT_EQ(log.count("food set"), 1);
}

// ---------------------------------------------------------------- scenery generator

enum class Scenery { None, Solid, Trigger };  // the scenery's collider

struct GeneratorFixture : test::WorldFixture {
    // The rock and the tree are templates 100 units from the volume. Clones share their tag, and
    // spawned() leaves the templates out by identity.
    ObjectRef gen, rock, tree;
    // dynamicBody: the generator carries a Rigidbody (the match's generators are static triggers)
    explicit GeneratorFixture(Scenery scenery, bool dynamicBody = false) {
        SceneBuilder b(world);
        auto r = b.object("rock").tag("Env").at({100, 0, 100});
        auto t = b.object("tree").tag("Env").at({-100, 0, 100});
        if (scenery != Scenery::None)
            for (auto* o : {&r, &t})
                o->add<BoxCollider>([&](BoxCollider& c) { c.isTrigger = scenery == Scenery::Trigger; });
        // Both members are set before the generator is added, because its set-up lambda reads them
        // through this.
        rock = r;
        tree = t;
        auto g = b.object("generator").at({0, 0, 0}).add<BoxCollider>([](BoxCollider& c) {
            c.isTrigger = true;
            c.size = {2, 1, 2};
        });
        if (dynamicBody) g.add<Rigidbody>();
        gen = g.add<GenerateEvnironment>([this](GenerateEvnironment& g) { g.Objects = {rock, tree}; });
    }
    GenerateEvnironment& g() { return *obj(gen).get<GenerateEvnironment>(); }
    std::vector<ObjectRef> spawned() {
        std::vector<ObjectRef> out;
        for (auto& o : world.findWithTag("Env"))
            if (o != rock && o != tree) out.push_back(o);
        return out;
    }
};

TEST(GenerateEvnironmentTest, ZeroIntervalMeansSevenTenthsAndSpawnsEverySecondTick) {
    GeneratorFixture f(Scenery::None);  // nothing ever fills the volume
    f.step();
    // The interval was left at zero and is replaced when the generator starts.
    EXPECT_FLOAT_EQ(f.g().timerGenerate, 0.7f);
    EXPECT_TRUE(f.g().doit);  // the first tick, in the first frame, arms it
    EXPECT_TRUE(f.spawned().empty());
    // A spawn takes two ticks, one to arm and one to spawn, so spawns fall at about 0.7, 2.1 and
    // 3.5 s. Each wait below ends shortly after one of them.
    f.stepSeconds(0.75f);
    ASSERT_EQ(f.spawned().size(), 1u);
    // Spawning disarms the generator, so the next tick can only arm it again.
    EXPECT_FALSE(f.g().doit);
    EXPECT_NEAR(f.spawned()[0]->position().y, 2.0f, 1e-5f);
    f.stepSeconds(1.45f);  // two whole ticks of 0.7 s at 60 frames/s
    EXPECT_EQ(f.spawned().size(), 2u);
    f.stepSeconds(1.45f);
    EXPECT_EQ(f.spawned().size(), 3u);
}

TEST(GenerateEvnironmentTest, SpawnedSceneryBlocksUntilRemovedThenRefills) {
    struct Case {
        Scenery scenery;
        bool dynamicBody;
    };
    // Both kinds of collider are tried with a static and with a dynamic generator, since physics
    // reports these pairs differently and the volume has to count as occupied in all four.
    for (Case c : {Case{Scenery::Solid, false}, Case{Scenery::Trigger, false}, Case{Scenery::Solid, true},
                   Case{Scenery::Trigger, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "trigger scenery " << (c.scenery == Scenery::Trigger) << ", dynamic " << c.dynamicBody);
        GeneratorFixture f(c.scenery, c.dynamicBody);
        f.stepSeconds(0.75f);
        auto first = f.spawned();
        ASSERT_EQ(first.size(), 1u);
        f.stepSeconds(5);                   // long enough for an idle body to fall asleep
        EXPECT_EQ(f.spawned().size(), 1u);  // the volume stays occupied
        f.world.destroy(first[0]);
        // Long enough for an arming tick and a spawning tick, 1.4 s at most, but too short for a
        // second spawn.
        f.stepSeconds(1.5f);
        auto again = f.spawned();
        ASSERT_EQ(again.size(), 1u);
        // The dead reference is kept for this comparison, which shows that the scenery is a new
        // clone.
        EXPECT_NE(again[0], first[0]);
    }
}

// Moving bodies report themselves through the static trigger at any step of a tick; a standing
// kinematic one is found when the tick asks.
TEST(GenerateEvnironmentTest, WhatPassesOrStandsInTheVolumeHoldsTheNextSpawn) {
    // The scenery here has no collider, so the visitor alone can hold back the next spawn.
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "a standing kinematic body" : "a dynamic body passing");
        GeneratorFixture f(Scenery::None);
        ObjectRef visitor;
        {
            SceneBuilder b(f.world);
            visitor = b.object("visitor")
                          .at({30, 0, 0})
                          .add<CircleCollider>([](CircleCollider& c) { c.radius = 0.3f; })
                          .add<Rigidbody>([&](Rigidbody& r) { r.isKinematic = kinematic; });
        }
        f.stepSeconds(0.75f);  // armed at the first tick, spawned at the second
        ASSERT_EQ(f.spawned().size(), 1u);
        f.stepSeconds(0.7f);  // armed again
        // through the volume and out again within each tick (dynamic), or standing in it (kinematic)
        for (int frame = 0; frame < 60 * 3; ++frame) {
            // The dynamic body is inside for 10 of every 40 frames. A tick lasts about 42 frames,
            // longer than that cycle, so no tick passes without a visit. The kinematic body stands
            // at 0.5, inside the half width of 1.
            float x = kinematic ? 0.5f : (frame % 40 < 10 ? 0.0f : 30.0f);
            f.obj(visitor).setPosition({x, 0, 0});
            f.step();
        }
        EXPECT_EQ(f.spawned().size(), 1u);
        // Once the volume is free, spawning goes on from the ticks that follow.
        f.obj(visitor).setPosition({30, 0, 0});
        f.stepSeconds(1.5f);
        EXPECT_EQ(f.spawned().size(), 2u);
    }
}

TEST(GenerateEvnironmentTest, SingleOrNoTemplateNeverCrashes) {
    GeneratorFixture f(Scenery::None);
    f.g().Objects = {f.rock};
    // Direct calls skip the timer and the volume check. Twenty in a row show that a random pick
    // from a list of one stays in range.
    for (int i = 0; i < 20; ++i) f.g().Generate();
    EXPECT_EQ(f.spawned().size(), 20u);
    f.g().Objects.clear();
    test::LogCapture log;
    f.g().Generate();
    EXPECT_EQ(log.count("no templates"), 1);
}

TEST(GenerateEvnironmentTest, MiniPickIsDrawnAfterThePlainOne) {
    GeneratorFixture f(Scenery::None);
    f.g().miniEnv = true;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        // Both generators start from the same seed, so they stay in step only while they make the
        // same draws.
        f.world.random().reseed(seed);
        Random ref(seed);
        // Replays the expected order for two templates: the plain pick first, then the chance,
        // then the second pick, made only when the chance isn't 0. Several seeds are tried because
        // the third call depends on the second.
        ref.range(0, 1);
        if (ref.range(0, 4) != 0) ref.range(1, 1);
        f.g().Generate();
        // Equal next numbers mean that Generate() used up exactly the draws replayed above. An
        // extra or missing one would shift the sequence.
        EXPECT_EQ(f.world.random().range(0, 1 << 30), ref.range(0, 1 << 30));
    }
}

// ---------------------------------------------------------------- far scenery removal

struct FarCase {
    // Measured along x from the hero at the origin. Exactly 40 still counts as near.
    float distance;
    bool removed;
};
void PrintTo(const FarCase& c, std::ostream* os) { ::pp::test::printFields(os, c.distance, c.removed); }
class DestroyFarDistance : public ::testing::TestWithParam<FarCase> {};

TEST_P(DestroyFarDistance, RemovedAtItsNextCheckOnlyBeyondFortyUnits) {
    test::WorldFixture f;
    ObjectRef hero, bush;
    {
        SceneBuilder b(f.world);
        hero = b.object("Hero").at({0, 0, 0});
        bush = b.object("bush").at({GetParam().distance, 0, 0}).add<DestroyFar>();
    }
    // The timer starts at a random value and counts up to 5. Setting it to 0 fixes the first check
    // at 5 s, between the two waits below.
    f.obj(bush).get<DestroyFar>()->timer = 0;
    f.stepSeconds(4.9f);
    EXPECT_TRUE(bush.exists());  // not at once
    f.stepSeconds(0.2f);
    EXPECT_EQ(!bush.exists(), GetParam().removed);
}
INSTANTIATE_TEST_SUITE_P(DestroyFarTest, DestroyFarDistance,
                         ::testing::Values(FarCase{41, true}, FarCase{39, false}, FarCase{40, false}),
                         ::pp::test::CaseName());

TEST(DestroyFarTest, DiagonalHeadingAndSpreadFirstCheck) {
    test::WorldFixture f;
    {
        SceneBuilder b(f.world);
        b.object("Hero");
        for (int i = 0; i < 20; ++i) b.object("bush").add<DestroyFar>();
    }
    // The hero has the default tag as well, so objects without the component are skipped.
    for (auto& o : f.world.findWithTag("Untagged")) {
        auto* d = o->get<DestroyFar>();
        if (!d) continue;
        EXPECT_EQ(d->hero, f.world.find("Hero"));
        EXPECT_GE(d->timer, 0.0f);
        EXPECT_LE(d->timer, 3.17f);
        // Adding 720 makes negative angles positive before the remainder: -135 gives 585, which
        // leaves 45. All four diagonals pass and straight headings fail.
        float yaw = std::fmod(yawDegrees(o->rotation()) + 720.0f, 90.0f);
        EXPECT_NEAR(yaw, 45.0f, 0.01f);
    }
}

TEST(DestroyFarTest, NothingWithoutTheHero) {
    test::WorldFixture f;
    ObjectRef bush;
    {
        SceneBuilder b(f.world);
        bush = b.object("bush").at({100, 0, 0}).add<DestroyFar>();
    }
    // Longer than two check intervals, with the bush far beyond the limit, so only the missing
    // hero can keep it.
    f.stepSeconds(11);
    EXPECT_TRUE(bush.exists());
}

// ---------------------------------------------------------------- ground patch

class GrassDirtScaleHeight : public ::testing::TestWithParam<float> {};

TEST_P(GrassDirtScaleHeight, EndsFlatAtTheSameHeightWithOneRandomSize) {
    test::WorldFixture f;
    ObjectRef patch;
    {
        SceneBuilder b(f.world);
        patch = b.object("grass").at({3, GetParam(), -4}).scale(2).add<GrassDirtScale>();
    }
    // Read without a step, because the patch is already settled once it has been built. Only the
    // height may change; x and z stay.
    vec3 p = patch->position();
    EXPECT_FLOAT_EQ(p.y, 0.05f);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.z, -4);
    vec3 s = patch->localScale();
    // One random number serves all three axes, so the patch keeps its proportions. The range is
    // for a patch built at scale 2.
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.y, s.z);
    EXPECT_GE(s.x, 1.6f - 1e-5f);
    EXPECT_LE(s.x, 2.6f + 1e-5f);
    float yaw = std::fmod(yawDegrees(patch->rotation()) + 360.0f, 360.0f);
    EXPECT_LT(yaw, 349.01f);
}
// Starting heights below, at and above the final 0.05, so the result can't be an offset added to
// the start.
INSTANTIATE_TEST_SUITE_P(GrassDirtScaleTest, GrassDirtScaleHeight, ::testing::Values(-2.0f, 0.0f, 0.05f, 7.5f),
                         ::pp::test::CaseName());

// ---------------------------------------------------------------- timed parking

TEST(GoAwayCoordinate999Test, ParksAndDetachesAfterItsDisplayTime) {
    test::WorldFixture f;
    ObjectRef pet, fx;
    {
        SceneBuilder b(f.world);
        pet = b.object("pet").at({1, 0, 1});
        fx = b.object("newPetEffect").at({999, 999, 999}).add<GoAwayCoordinate999>([](GoAwayCoordinate999& g) {
            // Disabled, so its time doesn't start to run before GoActive().
            g.enabled = false;
        });
    }
    auto* g = f.obj(fx).get<GoAwayCoordinate999>();
    EXPECT_FLOAT_EQ(g->t, 0.5f);
    // With false the local position is kept instead of the world one. Setting it to zero then puts
    // the effect right on the pet.
    fx->setParent(pet, false);
    fx->setLocalPosition({0, 0, 0});
    // The given 0.75 s replaces the default of half a second, so the effect is still on show at
    // 0.7 s.
    g->GoActive(0.75f);
    f.stepSeconds(0.7f);
    EXPECT_EQ(fx->parent(), pet);
    EXPECT_EQ(fx->position(), vec3(1, 0, 1));
    f.stepSeconds(0.1f);
    EXPECT_EQ(fx->position(), vec3(999, 999, 999));
    EXPECT_TRUE(fx->parent().isNone());
    EXPECT_FALSE(g->enabled);
    EXPECT_TRUE(fx.exists());  // reused, never destroyed
    // The pet would carry the effect along if it were still attached.
    pet->setPosition({5, 0, 5});
    EXPECT_EQ(fx->position(), vec3(999, 999, 999));
}

TEST(GoAwayCoordinate999Test, StartingEnabledParksAfterHalfASecondAndCanBeReused) {
    test::WorldFixture f;
    ObjectRef fx;
    {
        SceneBuilder b(f.world);
        fx = b.object("killEffect").at({2, 0, 2}).add<GoAwayCoordinate999>();
    }
    f.stepSeconds(0.45f);
    EXPECT_EQ(fx->position(), vec3(2, 0, 2));
    f.stepSeconds(0.1f);
    EXPECT_EQ(fx->position(), vec3(999, 999, 999));
    fx->setPosition({4, 0, 4});
    // Counting starts again from zero. Time left over from the first round would park the effect
    // before the 0.45 s below are over.
    f.obj(fx).get<GoAwayCoordinate999>()->GoActive(0.5f);
    f.stepSeconds(0.45f);
    EXPECT_EQ(fx->position(), vec3(4, 0, 4));
    f.stepSeconds(0.1f);
    EXPECT_EQ(fx->position(), vec3(999, 999, 999));
}

}  // namespace
