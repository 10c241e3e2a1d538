// Wide screens: the match's 3D view shows the hero as large (against the screen's short side) as
// a phone held upright does, the rank board and the clock sit in the screen's top corners, and
// the menu's bar and side columns reach the screen's edges.
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "match/CameraMovement.h"
#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/InterfaceScale.h"
#include "scenes/MenuLens.h"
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

// The menu on screens held upright and turned on their side: the best crowd and the icons' column
// keep the gap to the reading side's edge they have on the phone (as a share of the menu's 9:16
// column as drawn), the gold and the gift's column to the other one, the play button stays in the middle,
// and a pop-up still takes a press at the icons' place.
TEST(WideScreen, TheMenuReachesTheEdges) {
    struct Case {
        vec2 screen;
        const char* language;
    };
    const Case cases[] = {{{720, 1280}, "en"},  {{1280, 720}, "en"}, {{1280, 720}, "ar"},
                          {{2560, 1080}, "en"}, {{768, 1024}, "en"}, {{1024, 768}, "ru"}};
    const char* const near[] = {"b_sound", "b_achiv", "petIcon"};  // on the reading side
    const char* const far[] = {"b_daily", "b_video", "t_coins"};
    std::vector<float> phone;  // the gaps on the phone held upright, the first case
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " " << c.language);
        test::WorldFixture f;
        auto store = std::make_unique<MemoryProfile>();
        store->setInt(keys::firstStart, 1);
        store->setInt(keys::weekDay, 1);
        installProfile(std::move(store));
        device::setLanguage(c.language);
        scenes::registerAll();
        f.world.setScreenSize(c.screen);
        f.world.loadSceneNow("menu");
        f.step(3);
        const bool mirrored = std::string(c.language) == "ar";
        auto x = [&](const char* name) {
            ObjectRef o = f.world.find(name);
            EXPECT_TRUE(o.exists()) << name;
            return o.exists() ? f.world.worldToScreen(o->position()).x : -1;
        };
        // the gap to the edge it keeps to, over the menu's column as drawn
        auto gap = [&](const char* name, bool readingSide) {
            float left = x(name), right = c.screen.x - left;
            return (readingSide != mirrored ? left : right) /
                   std::min(c.screen.x, c.screen.y * 9 / 16 * scenes::MenuLens::scaleFor(c.screen));
        };
        std::vector<float> gaps;
        for (const char* n : near) gaps.push_back(gap(n, true));
        for (const char* n : far) gaps.push_back(gap(n, false));
        if (phone.empty()) phone = gaps;
        for (size_t k = 0; k < gaps.size(); ++k)
            EXPECT_NEAR(gaps[k], phone[k], 0.01f) << (k < 3 ? near[k] : far[k - 3]);
        EXPECT_NEAR(x("b_play") / c.screen.x, 0.5f, 0.01f);
        // the crowd offer's backdrop is in front of the icons wherever they are
        ObjectRef offer = f.world.find("rewardCrowdUp");
        offer->setLocalPosition(vec3(0));
        f.step();
        ObjectRef sound = f.world.find("b_sound");
        RaycastHit hit = f.world.raycast(f.world.screenRay(f.world.worldToScreen(sound->position())), 1000);
        EXPECT_TRUE(hit.hit && hit.object != sound);
        device::clearLanguage();
        installProfile(nullptr);
    }
}
