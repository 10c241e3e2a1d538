// A headless run can gather what each frame would draw, as a window does: the gatherer runs on
// every frame and changes nothing that is played.
#include <gtest/gtest.h>

#include <memory>

#include "app/FrameDriver.h"
#include "app/Runner.h"
#include "profile/ProfileStore.h"
#include "scenes/Scenes.h"

using namespace pp;

namespace {

struct Played {
    vec3 hero;
    long gathered;
};

Played play(bool gather) {
    installProfile(std::make_unique<MemoryProfile>());
    scenes::registerAll();
    World world;
    world.makeCurrent();
    world.setScreenSize(vec2(720, 1280));
    world.random().reseed(3);
    world.loadSceneNow("game");
    app::Runner runner(world, 1.0f / 60.0f);
    if (gather) runner.driver().gatherEveryFrame = true;
    runner.autopilot = [](World& w) {
        w.input().pointerDown = w.time().frameCount == 1;  // the first press starts the hero
        w.input().horizontal = 0.6f;
        w.input().vertical = 0.8f;
    };
    runner.stepFrames(600);
    ObjectRef hero = world.find("Hero");
    return {hero.exists() ? hero->position() : vec3(-1), runner.driver().framesGathered()};
}

TEST(HeadlessGather, GathersEveryFrameAndPlaysTheSame) {
    Played plain = play(false), gathered = play(true);
    EXPECT_EQ(plain.gathered, 0);
    EXPECT_EQ(gathered.gathered, 600);
    EXPECT_EQ(gathered.hero, plain.hero) << "gathering changed the match";
    EXPECT_NE(plain.hero, vec3(-1));
}

}  // namespace
