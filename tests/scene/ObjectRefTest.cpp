// Handles know their world: a handle resolves in the world that made it, whichever is current,
// and the use of a missing one is a fault told where it happened (a debug build stops there).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SceneTestUtil.h"

using namespace pp;

namespace {

TEST(ObjectRef, ResolvesInTheWorldThatMadeIt) {
    auto a = std::make_unique<World>();
    ObjectRef inA = a->create("inA");
    auto b = std::make_unique<World>();  // made later: now current, and its first object takes the same slot
    ObjectRef inB = b->create("inB");
    ASSERT_EQ(inA.slot, inB.slot);
    ASSERT_EQ(inA.gen, inB.gen);
    EXPECT_NE(inA, inB);
    ASSERT_TRUE(inA.exists());
    EXPECT_EQ(inA.get()->name(), "inA");
    EXPECT_EQ(inB.get()->name(), "inB");
    EXPECT_EQ(b->resolve(inA), nullptr) << "a world resolves only its own handles";
    EXPECT_EQ(a->resolve(inB), nullptr);
    a.reset();
    EXPECT_FALSE(inA.exists()) << "a handle of a world that is gone reads as gone";
    auto c = std::make_unique<World>();  // may take a's place in the table of worlds
    ObjectRef inC = c->create("inC");
    EXPECT_FALSE(inA.exists());
    EXPECT_NE(inC.world, inA.world);
}

TEST(ObjectRef, AStaleHandleIsGoneAndNeverReachesTheSlotsNextObject) {
    test::WorldFixture f;
    ObjectRef old = f.world.create("old");
    f.world.destroy(old);
    f.step();
    ObjectRef next = f.world.create("next");
    ASSERT_EQ(next.slot, old.slot);
    EXPECT_FALSE(old.exists());
    EXPECT_EQ(f.world.lastName(old), "old");
    EXPECT_EQ(next->name(), "next");
}

#ifdef NDEBUG
// Two uses at one place in the code are told once; another place is told again, each with the
// object's last name and where the call was.
[[gnu::noinline]] void use(ObjectRef r) { r->setName("again"); }
void useTwice(ObjectRef r) {
    use(r);
    use(r);
}

TEST(ObjectRef, AMissingObjectUsedIsToldOncePerPlaceWithItsLastName) {
    test::WorldFixture f;
    ObjectRef gone = f.world.create("goneBox");
    f.world.destroy(gone);
    f.step();
    test::LogCapture log;
    useTwice(gone);
    EXPECT_EQ(log.count("a missing object was used: \"goneBox\", destroyed, at "), 1);
    gone->setName("elsewhere");
    EXPECT_EQ(log.count("a missing object was used"), 2) << "a second place in the code is told too";
    EXPECT_EQ(log.count("+0x"), 2) << "with where the call was";
    EXPECT_TRUE(f.world.find("again").isNone()) << "the stand-in is not a scene object";
}
#else
TEST(ObjectRefDeathTest, AMissingObjectUsedStopsADebugBuildThere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::WorldFixture f;
    ObjectRef gone = f.world.create("goneBox");
    f.world.destroy(gone);
    f.step();
    EXPECT_DEATH(gone->setName("x"), "a missing object was used: \"goneBox\", destroyed, at ");
}
#endif

}  // namespace
