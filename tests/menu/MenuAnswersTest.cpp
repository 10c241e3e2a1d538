// The real menu answers every press: an upgrade short of gold says how much more it takes, a
// reward names its amount as it lands, and a button keeps its place when another appears.
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "menu/MainMenu.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/SceneObject.h"
#include "scene/TextMesh.h"
#include "scenes/Scenes.h"

using namespace pp;

namespace {
struct RealMenu : test::WorldFixture {
    explicit RealMenu(vec2 screen = {720, 1280}) {
        installProfile(std::make_unique<MemoryProfile>());
        scenes::registerAll();
        world.setScreenSize(screen);
        load();
    }
    ~RealMenu() { installProfile(nullptr); }
    void load() {
        world.loadSceneNow("menu");
        stepSeconds(2);  // the buttons come in
    }
    void press(const std::string& name) {
        world.input().pointer = world.worldToScreen(world.find(name)->position());
        world.input().pointerDown = world.input().pointerHeld = true;
        step();
        world.input() = Input{};
        stepSeconds(0.4f);  // the click delay
    }
    TextMesh* label(const std::string& button, const char* child) {
        ObjectRef b = world.find(button);
        ObjectRef c = b.exists() ? b->findChild(child) : ObjectRef{};
        return c.exists() ? c->get<TextMesh>() : nullptr;
    }
};
}  // namespace

TEST(MenuAnswers, AnUpgradeShortOfGoldSaysHowMuchMoreOnAMutedButton) {
    RealMenu m;
    m.press("b_upgrademode");
    ASSERT_NE(m.label("b_speed", "caption"), nullptr);
    EXPECT_TRUE(m.label("b_speed", "caption")->enabled);
    EXPECT_FALSE(m.label("b_speed", "needLabel")->enabled);
    m.world.send(m.world.find("GUI"), "SetGold", 1000 - profile().getInt(keys::gold));
    m.step();
    for (const char* b : {"b_speed", "b_pets", "b_chance2pets", "b_bonusPets"}) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(m.label(b, "caption")->enabled);
        ASSERT_TRUE(m.label(b, "needLabel")->enabled);
        EXPECT_EQ(m.label(b, "needLabel")->text, "Need 200 more");
    }
    m.press("b_speed");  // pressed, it still does nothing
    EXPECT_EQ(profile().getInt(keys::gold), 1000);
    EXPECT_EQ(m.label("b_speed", "needLabel")->text, "Need 200 more");
    m.world.send(m.world.find("GUI"), "SetGold", 200);
    m.step();
    EXPECT_TRUE(m.label("b_speed", "caption")->enabled) << "enough again";
    EXPECT_FALSE(m.label("b_speed", "needLabel")->enabled);
}

TEST(MenuAnswers, ARewardNamesItsAmountAsItLands) {
    RealMenu m;
    auto* gain = m.world.find("t_goldGain")->get<TextMesh>();
    EXPECT_FALSE(gain->enabled);
    const int before = profile().getInt(keys::gold);
    m.press("b_daily");
    ASSERT_EQ(profile().getInt(keys::gold), before + 7000);
    EXPECT_TRUE(gain->enabled);
    EXPECT_EQ(gain->text, "+7000");
    m.stepSeconds(2.5f);
    EXPECT_FALSE(gain->enabled) << "it fades out";
}

// The first visit shows neither the gold video nor the social offer; later visits show both, and
// the daily gift stands where it stood, on a phone held upright or turned on its side.
TEST(MenuAnswers, TheGiftKeepsItsPlaceWhenTheOtherButtonsAppear) {
    for (vec2 screen : {vec2(720, 1280), vec2(1280, 720), vec2(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        RealMenu m(screen);
        EXPECT_FALSE(m.world.find("b_video").exists());
        vec3 first = m.world.find("b_daily")->position();
        m.load();
        ASSERT_TRUE(m.world.find("b_video").exists());
        EXPECT_EQ(m.world.find("b_daily")->position(), first);
        EXPECT_LT(m.world.find("b_video")->position().y, first.y) << "below the gift, not above it";
        EXPECT_NEAR(m.world.find("b_video")->position().x, first.x, 1e-4f) << "in the gift's column";
    }
}
