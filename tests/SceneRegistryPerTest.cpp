// Every test starts from the scene registry the process started with: scenes a fixture
// registers (stubs included) are gone before the next test, whatever the order of the tests.
#include <gtest/gtest.h>

#include <memory>

#include "scene/ScopedSceneRegistry.h"

namespace {

class SceneRegistryPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { scope_ = std::make_unique<pp::ScopedSceneRegistry>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { scope_.reset(); }

    std::unique_ptr<pp::ScopedSceneRegistry> scope_;
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SceneRegistryPerTest);
    return true;
}();

}  // namespace

TEST(ScopedSceneRegistry, ForgetsAddedScenesAndPutsBackReplacedOnes) {
    pp::World::registerScene("registryProbeKept", [](pp::SceneBuilder&) {});
    int built = 0;
    {
        pp::ScopedSceneRegistry scope;
        pp::World::registerScene("registryProbeAdded", [](pp::SceneBuilder&) {});
        pp::World::registerScene("registryProbeKept", [&built](pp::SceneBuilder&) { built = 1; });
        EXPECT_TRUE(pp::World::sceneExists("registryProbeAdded"));
    }
    EXPECT_FALSE(pp::World::sceneExists("registryProbeAdded"));
    ASSERT_TRUE(pp::World::sceneExists("registryProbeKept"));
    pp::World world;
    world.makeCurrent();
    world.loadSceneNow("registryProbeKept");
    EXPECT_EQ(built, 0);  // the stub of the inner scope is gone
}
