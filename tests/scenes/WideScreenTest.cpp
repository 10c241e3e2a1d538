// Wide screens: the match's 3D view shows the hero as large (against the screen's short side) as
// a phone held upright does, and the rank board and the clock sit in the screen's top corners.
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "match/CameraMovement.h"
#include "profile/ProfileStore.h"
#include "scene/InterfaceScale.h"
#include "scenes/Scenes.h"

using namespace pp;

namespace {

struct Look {
    float heroShare;       // the hero's height on the screen over the screen's short side
    float boardX, clockX;  // the rank board's and the clock's x on the screen over its width
    float rowShare;        // a rank row's height on the screen over the interface's column
    float pauseX;          // the pause button's x over the width
};

Look lookAt(vec2 screen) {
    test::WorldFixture f;
    installProfile(std::make_unique<MemoryProfile>());
    scenes::registerAll();
    f.world.setScreenSize(screen);
    f.world.loadSceneNow("game");
    f.step(3);
    vec3 hero = f.world.find("Hero")->position();
    float tall = std::abs(f.world.worldToScreen(hero).y - f.world.worldToScreen(hero + vec3(0, 1.8f, 0)).y);
    SceneObject& row = *f.world.find("numHero")->findChild("bgCount").get();
    float rowHigh = std::abs(f.world.worldToScreen(row.localToWorld() * glm::vec4(0, 0.225f, 0, 1)).y -
                             f.world.worldToScreen(row.localToWorld() * glm::vec4(0, -0.225f, 0, 1)).y);
    Look l{tall / std::min(screen.x, screen.y),
           f.world.worldToScreen(f.world.find("rankBoard")->position()).x / screen.x,
           f.world.worldToScreen(f.world.find("t_timer")->position()).x / screen.x, rowHigh / interfaceColumn(screen),
           f.world.worldToScreen(f.world.find("b_pause")->position()).x / screen.x};
    installProfile(nullptr);
    return l;
}

}  // namespace

struct LensCase {
    float w, h, fov;
};
void PrintTo(const LensCase& c, std::ostream* os) { test::printFields(os, c.w, c.h, c.fov); }
class CameraLens : public ::testing::TestWithParam<LensCase> {};

TEST_P(CameraLens, TheFieldOfViewFollowsTheScreensShape) {
    EXPECT_NEAR(CameraMovement::fieldOfViewFor({GetParam().w, GetParam().h}), GetParam().fov, 0.05f);
}
INSTANTIATE_TEST_SUITE_P(WideScreen, CameraLens,
                         ::testing::Values(LensCase{720, 1280, 60}, LensCase{720, 1560, 60},
                                           LensCase{1280, 720, 35.98f}, LensCase{2560, 720, 35.98f},
                                           LensCase{768, 1024, 46.83f}, LensCase{0, 0, 60}),
                         test::CaseName());

// The rank board reads as on the phone held upright: its rows take the same share of the
// interface's column (the whole width of a phone held upright, the height's 9:16 on a tablet).
TEST(WideScreen, TheHeroKeepsItsPhoneSizeAndTheBarsReachTheCorners) {
    Look phone = lookAt({720, 1280});
    for (vec2 screen : {vec2(1280, 720), vec2(2560, 1080), vec2(768, 1024), vec2(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Look wide = lookAt(screen);
        EXPECT_NEAR(wide.heroShare, phone.heroShare, 0.02f * phone.heroShare);
        EXPECT_LT(wide.boardX, 0.2f);
        EXPECT_GT(wide.clockX, 0.8f);
        EXPECT_NEAR(wide.rowShare, phone.rowShare, 0.02f * phone.rowShare);
        EXPECT_NEAR(wide.pauseX, 0.5f, 0.01f);
    }
}
