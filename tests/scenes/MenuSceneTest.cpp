// The real menu scene: every named object the menu controller needs exists, labels translate,
// and every button can be pressed from its page through the pointer ray, while covers (the buy
// panel, the achievement locks, pop-up backdrops) keep what lies behind them from presses.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "match/CoinsEffect.h"
#include "menu/AchiveItem.h"
#include "menu/MainMenu.h"
#include "menu/UpgradePrice.h"
#include "menu/WeekReward.h"
#include "menu/translateLanguages.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdNetwork.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/AudioSource.h"
#include "scene/BoxCollider.h"
#include "scene/InputField.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scenes/Scenes.h"
#include "scenes/SkinCatalogue.h"
#include "services/RateUs.h"
#include "services/SkinCollector.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

// The fixture pins this date before the scene loads, so the daily and weekly gift state does not
// depend on the day the tests run.
constexpr device::Date kToday{2025, 3, 5};

// What a test sets up on the page before it presses.
enum class Setup { None, Offer, RatePrompt, BuyPanel, Privacy };

// Built as a local variable rather than a GoogleTest fixture class, so a test can loop over cases
// and give each one a new world and profile. The constructor only prepares the surroundings. The
// scene loads in open(), which leaves room to set the screen size first; find(), menu(), prepare()
// and the press helpers need open() to have run.
struct MenuScene : test::WorldFixture {
    // returning: a profile past its first visit (the gold video and the social offer are there).
    explicit MenuScene(bool returning = true, int maxPet = 0, const std::string& language = "en") {
        // Comes before the profile() call below, so the values are written to this empty in-memory
        // store and nothing carries over from an earlier case.
        installProfile(std::make_unique<MemoryProfile>());
        ads::installNetwork(nullptr);
        device::setDate(kToday);
        device::setLanguage(language);
        web::setHeadless(true);
        analytics::clearTapped();
        setLogSink([](const std::string&) {});
        scenes::registerAll();
        // A fixed seed makes whatever the scene draws from the world's random source repeat from
        // run to run.
        world.random().reseed(5);
        ProfileStore& p = profile();
        // Without this block the store stays empty but for maxPet, and the scene treats the start
        // as a first visit: it removes b_video and b_instagram and makes up a nickname.
        if (returning) {
            p.setInt(keys::firstStart, 1);
            p.setInt(keys::gold, 3950);
            // Level 1 in all four skills is what the label tests count on: a price of 1200 on each
            // upgrade, "3%" for the third skill and "+5" for the fourth.
            for (int k = 1; k <= 4; ++k) p.setInt(keys::composed(keys::skill, k), 1);
            p.setInt(keys::skin0, 1);
            // Step 1 of the week is the current one, so b_day1 can be pressed while b_day2 to
            // b_day7 stay untagged.
            p.setInt(keys::weekDay, 1);
            p.setInt(keys::giftDay, 999);
            p.setInt(keys::newDay, 999);
            p.setString(keys::Nickname, "Player4242");
        }
        // Written for both kinds of profile. The default 0 leaves the achievement locks in front
        // of their buttons, which the cover tests rely on; 300 opens all nine.
        p.setInt(keys::maxPet, maxPet);
    }
    // The date, language and log sink are set through free functions and outlive the world, so
    // they are put back here for whichever test runs next.
    ~MenuScene() {
        device::clearDate();
        device::clearLanguage();
        setLogSink(nullptr);
    }

    // One menu start; a second later every button has become pressable.
    void open() {
        world.loadSceneNow("menu");
        stepSeconds(1);
    }
    ObjectRef find(const std::string& name) const { return world.find(name); }
    // Dereferences the lookup directly, so it may only be called once the menu scene is loaded.
    MainMenu& menu() { return *world.findComponent<MainMenu>("GUI"); }
    std::string text(const std::string& name) { return find(name)->get<TextMesh>()->text; }
    // Pages lie side by side along x: home 0, upgrades 200, skins 300, weekly gifts 400,
    // achievements 500, info 600. This moves the camera without going through the controller or
    // running a frame, so callers step the world when something has to react to the move.
    void showPage(float x) { world.mainCamera()->setPosition(vec3(x, MainMenu::kCameraY, MainMenu::kCameraZ)); }

    // Opens a panel without pressing the button that normally leads to it, so a failure in that
    // button does not spoil tests about the panel. Offer and Privacy are moved to local zero, the
    // place they hold when open; when closed they wait more than 500 units up.
    void prepare(Setup s) {
        switch (s) {
            case Setup::None:
                break;
            case Setup::Offer:
                find("rewardCrowdUp")->setLocalPosition(vec3(0));
                break;
            case Setup::RatePrompt:
                world.findComponent<RateUs>("8.RateGame")->ShowRateWindow();
                break;
            case Setup::Privacy:
                find("privacyPage")->setLocalPosition(vec3(0));
                break;
            case Setup::BuyPanel:
                // The purse is filled before SkinShow, which compares it with the price as it sets
                // up the buy panel. With 100000 against 30000 the buy button gets its "Button" tag
                // and can be pressed.
                profile().setInt(keys::gold, 100000);
                menu().SkinShow(1);  // skin 1 is not owned: the buy panel shows
                break;
        }
    }
    // Goes through the main camera's current position, so the result is out of date as soon as
    // showPage() moves the camera.
    vec2 screenPoint(ObjectRef o) { return world.worldToScreen(o->position()); }
    // What the press ray through the object's screen point hits first.
    ObjectRef hitAt(ObjectRef o) { return world.raycast(world.screenRay(screenPoint(o)), 100).object; }
    // A pointer press at the object's screen point for one frame, then the release.
    void press(ObjectRef o) {
        Input& in = world.input();
        in.pointer = screenPoint(o);
        // Down and held are set for exactly one frame and then swapped for the release. Leaving
        // either set would make later steps look like further presses or a long hold.
        in.pointerDown = in.pointerHeld = true;
        step();
        in.pointerDown = in.pointerHeld = false;
        in.pointerUp = true;
        step();
        // Cleared after its frame, so the steps that follow do not see a second release.
        in.pointerUp = false;
    }
    // A press and the click delay after it, so the command has run.
    void click(const std::string& name) {
        press(find(name));
        // The controller runs a button's command a short time after the press. Checking the camera
        // or a panel straight after press() would still find the old state.
        stepSeconds(0.3f);
    }
};

// Gives a readable word when the ray hits nothing, so a comparison fails with a message instead of
// reading the name of an absent object.
std::string nameOf(ObjectRef r) { return r.exists() ? r->name() : std::string("(nothing)"); }

// The limits are those of the 720 x 1280 window that the press tests run in; tests that change the
// screen size do not use it.
bool onScreen(vec2 p) { return p.x > 0 && p.y > 0 && p.x < 720 && p.y < 1280; }

// ---------------------------------------------------------------- content

TEST(MenuSceneContent, EveryNamedObjectOfTheMenuExists) {
    // The returning profile is needed here, because b_video and b_instagram are in the list and a
    // first visit removes them.
    MenuScene f;
    f.open();
    for (const char* name :
         {"GUI",           "SkinCollector", "InputField", "8.RateGame", "rewardCrowdUp", "downPanel",     "b_play",
          "b_video",       "b_instagram",   "b_daily",    "b_playmode", "b_skinmode",    "b_upgrademode", "b_buy",
          "i_skinmode",    "i_upgrade",     "i_ach",      "skinPlace",  "startSkin",     "skinGoldBg",    "buyPlane",
          "battonBuyHere", "t_coins",       "t_score",    "t_numSkin",  "t_costPet",     "t_lvl1",        "t_lvl2",
          "t_lvl3",        "t_lvl4",        "b_info",     "b_policy",   "b_inst",        "b_vk",          "b_rate",
          "b_norate",      "b_crowd",       "b_nocrowd",  "b_sound",    "b_achiv",       "b_speed",       "b_pets",
          "b_chance2pets", "b_bonusPets",   "b_left",     "b_right",    "b_select",      "b_skinchose"})
        EXPECT_TRUE(f.find(name).exists()) << name;
    for (int n = 1; n <= 7; ++n) EXPECT_TRUE(f.find("b_day" + std::to_string(n))->get<WeekReward>()) << n;
    for (int n = 1; n <= 9; ++n) {
        ObjectRef b = f.find("b_ach" + std::to_string(n));
        // Asserted rather than expected, since the lines below go through b to its parent.
        ASSERT_TRUE(b.exists()) << n;
        EXPECT_TRUE(b->get<AchiveItem>());
        EXPECT_TRUE(b->parent()->get<SpriteRenderer>());
        // The lock b_aN is a sibling of b_achN under the same picture. While it is there it lies
        // in front and takes the ray.
        EXPECT_TRUE(b->parent()->findChild("b_a" + std::to_string(n)).exists()) << "lock of " << n;
    }

    ObjectRef cam = f.world.mainCamera();
    ASSERT_TRUE(cam.exists());
    EXPECT_EQ(cam->position(), vec3(0, MainMenu::kCameraY, MainMenu::kCameraZ));
    // Being the camera's child is what makes the tab bar follow from page to page.
    EXPECT_EQ(f.find("downPanel")->parent(), cam);

    MainMenu& m = f.menu();
    EXPECT_TRUE(m.goldEffect.exists());
    EXPECT_TRUE(m.skinEffect.exists());
    for (const std::string* url : {&m.socialUrl, &m.videoUrl}) EXPECT_TRUE(web::isOpenableUrl(*url)) << *url;
    EXPECT_TRUE(f.find("GUI")->get<AudioSource>());
    EXPECT_TRUE(f.find("InputField")->get<InputField>());
    EXPECT_TRUE(web::isOpenableUrl(f.world.findComponent<RateUs>("8.RateGame")->storeUrl));
    // Ties the skins the scene hands to the collector to the catalogue's count, so adding a skin
    // in one place alone fails here.
    EXPECT_EQ(f.world.findComponent<SkinCollector>("SkinCollector")->skins.size(), size_t(scenes::kSkinCount));

    // the controller's start-up filled the labels
    EXPECT_EQ(f.text("t_coins"), "3950");
    EXPECT_EQ(f.text("t_score"), "0");
    EXPECT_EQ(f.text("t_lvl3"), "3%");
    EXPECT_EQ(f.text("t_lvl4"), "+5");
    EXPECT_EQ(f.find("InputField")->get<InputField>()->text, "Player4242");
    EXPECT_EQ(f.find("startSkin")->children().size(), 1u);
    // With this profile none of the three informers shows: each is parked at local y 999, far
    // outside its page.
    for (const char* informer : {"i_skinmode", "i_upgrade", "i_ach"})
        EXPECT_EQ(f.find(informer)->localPosition(), vec3(0, 999, 0)) << informer;
}

TEST(MenuSceneContent, UpgradeButtonsCarryTheirPriceLabels) {
    MenuScene f;
    f.open();
    const char* buttons[] = {"b_speed", "b_pets", "b_chance2pets", "b_bonusPets"};
    // Buttons and skills are matched by position: b_speed is skill1, b_pets skill2, b_chance2pets
    // skill3 and b_bonusPets skill4. Reordering the array breaks the key check.
    for (int k = 0; k < 4; ++k) {
        ObjectRef cost = f.find(buttons[k])->findChild("T_COST");
        ASSERT_TRUE(cost.exists()) << buttons[k];
        EXPECT_EQ(cost->get<UpgradePrice>()->prefsName, "skill" + std::to_string(k + 1));
        EXPECT_EQ(cost->get<TextMesh>()->text, "1200");
        // A collider on the label could catch the pointer ray in place of the button it sits on.
        EXPECT_FALSE(cost->get<BoxCollider>());
    }
}

TEST(MenuSceneContent, FirstVisitOnAFreshProfile) {
    MenuScene f(false);
    f.open();
    // The fixture wrote no gold here, so this 3950 is the game's own starting purse; the returning
    // profile merely uses the same number.
    EXPECT_EQ(f.text("t_coins"), "3950");
    EXPECT_EQ(f.text("t_score"), "0");
    std::string nick = f.find("InputField")->get<InputField>()->text;
    // "Player" is 6 characters, which leaves 4 for the made-up ending. Only the length and the
    // start are checked, not the ending itself.
    ASSERT_EQ(nick.size(), 10u) << nick;
    EXPECT_EQ(nick.substr(0, 6), "Player");
    EXPECT_FALSE(f.find("b_video").exists());
    EXPECT_FALSE(f.find("b_instagram").exists());
    EXPECT_EQ(f.world.mainCamera()->position().x, 0);
    // the daily gift moved up into the video's place and is still pressable there
    ObjectRef daily = f.find("b_daily");
    ASSERT_TRUE(daily.exists());
    EXPECT_EQ(nameOf(f.hitAt(daily)), "b_daily");
}

TEST(MenuSceneContent, FreshProfilesFirstDrawnFrameIsSettled) {
    MenuScene f(false);
    // Unlike loadSceneNow in open(), this only asks for the scene. The first step swaps it in at
    // the end of its frame, and the second runs its objects for the first time, so the test can
    // look at the exact frame that would be drawn first.
    f.world.loadScene("menu");  // as the start-up screen asks for it
    f.step();
    ASSERT_EQ(f.world.sceneName(), "menu");
    EXPECT_FALSE(f.world.sceneSettled()) << "loaded at the end of the frame: nothing of it has run yet";
    f.step();
    ASSERT_TRUE(f.world.sceneSettled());
    // what the first visit takes away is gone before the page is first drawn
    EXPECT_FALSE(f.find("b_video").exists()) << "\"Free gold\" under \"Gift\"";
    EXPECT_FALSE(f.find("b_instagram").exists()) << "\"Follow +5000\"";
    // All four upgrade buttons have a child of this name; the lookup returns one of them, and on a
    // fresh profile any of them should read 1200.
    EXPECT_EQ(f.text("T_COST"), "1200") << "prices written by their first frame";
}

TEST(MenuSceneContent, WhatTheBuyPanelCoversIsNotDrawnAndTheWornSkinReadsSelected) {
    MenuScene f;
    f.open();
    f.showPage(300);
    ObjectRef select = f.find("b_select");
    // The button holds both captions as children and switches between them with enabled, so the
    // tests check that flag as well as the text.
    auto caption = [&](const char* name) { return select->findChild(name)->get<TextMesh>(); };
    f.prepare(Setup::BuyPanel);
    EXPECT_FALSE(select->get<SpriteRenderer>()->enabled) << "\"Select\" under the buy panel";
    EXPECT_FALSE(caption("label")->enabled || caption("selectedLabel")->enabled);
    // The argument is a step from the skin on show, not an index: 0 + 1 shows skin 1, 1 - 1
    // returns to skin 0, and the later 2 goes from 0 to 2.
    f.menu().SkinShow(-1);  // back to the first skin, owned and worn: no panel
    EXPECT_TRUE(select->get<SpriteRenderer>()->enabled);
    EXPECT_TRUE(caption("selectedLabel")->enabled);
    EXPECT_FALSE(caption("label")->enabled);
    EXPECT_EQ(caption("selectedLabel")->text, "Selected");
    // Ownership is written straight to the profile, so skin 2 counts as owned without a purchase
    // that would also change what is worn.
    profile().setInt(keys::composed(keys::skin, 2), 1);
    f.menu().SkinShow(2);  // owned, not worn
    EXPECT_TRUE(caption("label")->enabled);
    EXPECT_FALSE(caption("selectedLabel")->enabled);
}

TEST(MenuSceneContent, AnUnaffordableBuySaysHowMuchGoldIsMissing) {
    struct Case {
        const char* language;
        int gold;
        const char* shown;  // the buy button's caption
    };
    // The shortfall is price minus purse: 30000 - 9750 = 20250, and 30000 - 29999 = 1. The last
    // row is the boundary, where a purse equal to the price is enough and the plain caption
    // returns.
    const Case cases[] = {
        {"en", 9750, "Need 20250 more"},  // skin 1 costs 30000
        {"ru", 0, "Не хватает 30000"},
        {"ar", 29999, "ينقصك 1"},
        {"en", 30000, "Buy"},
    };
    for (const Case& c : cases) {
        MenuScene f(true, 0, c.language);
        f.open();
        f.showPage(300);
        profile().setInt(keys::gold, c.gold);
        f.menu().SkinShow(1);
        ObjectRef buy = f.find("b_buy");
        std::string shown;
        // Joins whichever captions are switched on. If both were drawn, or neither, the result
        // would match no expected text.
        for (const char* name : {"label", "needLabel"})
            if (auto* t = buy->findChild(name)->get<TextMesh>(); t->enabled) shown += t->text;
        EXPECT_EQ(shown, c.shown) << c.gold;
        // The tag decides whether a press is taken, so it has to change at the same boundary as
        // the caption.
        EXPECT_EQ(buy->tag(), c.gold >= 30000 ? "Button" : "Untagged");
    }
}

struct LanguageCase {
    const char* language;
    const char* play;
    const char* rateQuestion;
};

TEST(MenuSceneContent, LabelsFollowTheDeviceLanguage) {
    // German has no texts of its own in these labels and falls back to English, which the "de" row
    // checks.
    for (LanguageCase c : {LanguageCase{"en", "PLAY", "Enjoying the game?\nRate it!"},
                           LanguageCase{"de", "PLAY", "Enjoying the game?\nRate it!"},
                           LanguageCase{"ru", "ИГРАТЬ", "Нравится игра?\nОцени её!"},
                           LanguageCase{"fr", "JOUER", "Le jeu te plaît ?\nNote-le !"},
                           LanguageCase{"pt", "JOGAR", "Curtiu o jogo?\nAvalie!"},
                           LanguageCase{"vi", "CHƠI", "Bạn thích game?\nHãy đánh giá!"},
                           LanguageCase{"ar", "العب", "هل تحب اللعبة؟\nقيّمها!"}}) {
        MenuScene f(true, 0, c.language);
        f.open();
        // Many objects have a child named "label", so the search starts from the button and not
        // from the world.
        EXPECT_EQ(f.find("b_play")->findChild("label")->get<TextMesh>()->text, c.play) << c.language;
        EXPECT_EQ(f.find("8.RateGame")->findChild("question")->get<TextMesh>()->text, c.rateQuestion) << c.language;
    }
}

TEST(MenuSceneContent, GoldBurstFliesToTheGoldCounterAndGoes) {
    MenuScene f;
    f.open();
    f.menu().GoldEffect();
    std::vector<ObjectRef> coins;
    // Coins have no tag of their own, so the untagged objects are gathered and narrowed down by
    // component.
    for (ObjectRef r : f.world.findWithTag("Untagged"))
        if (r->get<CoinsEffect>()) coins.push_back(r);
    // Without a minimum, an effect that made no coins would pass the loops below without checking
    // anything.
    ASSERT_GE(coins.size(), 3u);
    for (ObjectRef c : coins) EXPECT_EQ(c->get<CoinsEffect>()->mainGoldIco, f.find("t_coins"));
    f.stepSeconds(3);
    // The references are kept across the wait on purpose: exists() turns false once the object
    // behind one is destroyed.
    for (ObjectRef c : coins) EXPECT_FALSE(c.exists());
    EXPECT_FALSE(f.find("goldBurst").exists());
}

// ---------------------------------------------------------------- presses

struct PressCase {
    const char* button;
    float page;  // x of the page the camera shows
    Setup setup;
    int maxPet;  // 300 opens every achievement
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside PressCase. It
// makes a failure list the fields instead of raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { ::pp::test::printFields(os, c.button, c.page, c.setup, c.maxPet); }

// Carries nothing but the parameter. The world is built in the test body, because its constructor
// needs maxPet from the case.
class MenuScenePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(MenuScenePress, RayFromTheButtonsScreenPointHitsItAndThePressTakesIt) {
    const PressCase& c = GetParam();
    MenuScene f(true, c.maxPet);
    f.open();
    f.showPage(c.page);
    f.prepare(c.setup);
    // Runs a frame with the camera and panel in their new places before screen points are worked
    // out and rays are cast.
    f.step();
    ObjectRef b = f.find(c.button);
    ASSERT_TRUE(b.exists());
    EXPECT_TRUE(onScreen(f.screenPoint(b))) << f.screenPoint(b).x << ", " << f.screenPoint(b).y;
    EXPECT_EQ(nameOf(f.hitAt(b)), c.button);
    EXPECT_EQ(b->tag(), "Button");
    // press() and not click(): what matters is that the controller took this button, so the
    // delayed command is not waited for.
    f.press(b);
    EXPECT_EQ(f.menu().btnName, b);
}

INSTANTIATE_TEST_SUITE_P(
    MenuScene, MenuScenePress,
    ::testing::Values(
        // home page
        PressCase{"b_play", 0, Setup::None, 0}, PressCase{"b_video", 0, Setup::None, 0},
        PressCase{"b_instagram", 0, Setup::None, 0}, PressCase{"b_daily", 0, Setup::None, 0},
        PressCase{"b_sound", 0, Setup::None, 0}, PressCase{"b_info", 0, Setup::None, 0},
        PressCase{"b_achiv", 0, Setup::None, 0}, PressCase{"b_skinchose", 0, Setup::None, 0},
        PressCase{"b_crowd", 0, Setup::Offer, 0}, PressCase{"b_nocrowd", 0, Setup::Offer, 0},
        PressCase{"b_rate", 0, Setup::RatePrompt, 0}, PressCase{"b_norate", 0, Setup::RatePrompt, 0},
        // the tabs ride with the camera
        PressCase{"b_upgrademode", 0, Setup::None, 0}, PressCase{"b_skinmode", 200, Setup::None, 0},
        PressCase{"b_playmode", 300, Setup::None, 0}, PressCase{"b_upgrademode", 400, Setup::None, 0},
        PressCase{"b_skinmode", 500, Setup::None, 0}, PressCase{"b_playmode", 600, Setup::None, 0},
        // upgrade page
        PressCase{"b_speed", 200, Setup::None, 0}, PressCase{"b_pets", 200, Setup::None, 0},
        PressCase{"b_chance2pets", 200, Setup::None, 0}, PressCase{"b_bonusPets", 200, Setup::None, 0},
        // skin page
        PressCase{"b_left", 300, Setup::None, 0}, PressCase{"b_right", 300, Setup::None, 0},
        PressCase{"b_select", 300, Setup::None, 0}, PressCase{"b_buy", 300, Setup::BuyPanel, 0},
        // weekly-gift page: the current step
        PressCase{"b_day1", 400, Setup::None, 0},
        // achievement page, every lock opened
        PressCase{"b_ach1", 500, Setup::None, 300}, PressCase{"b_ach2", 500, Setup::None, 300},
        PressCase{"b_ach3", 500, Setup::None, 300}, PressCase{"b_ach4", 500, Setup::None, 300},
        PressCase{"b_ach5", 500, Setup::None, 300}, PressCase{"b_ach6", 500, Setup::None, 300},
        PressCase{"b_ach7", 500, Setup::None, 300}, PressCase{"b_ach8", 500, Setup::None, 300},
        PressCase{"b_ach9", 500, Setup::None, 300},
        // info page
        PressCase{"b_policy", 600, Setup::None, 0}, PressCase{"b_inst", 600, Setup::None, 0},
        PressCase{"b_vk", 600, Setup::None, 0}),
    [](const ::testing::TestParamInfo<PressCase>& i) {
        // GoogleTest needs unique names made of letters, digits and underscores. The page is part
        // of the name because the tabs appear on several pages, as in b_playmode_at_300 and
        // b_playmode_at_600, and the cast to int keeps a decimal point out.
        return std::string(i.param.button) + "_at_" + std::to_string(int(i.param.page));
    });

struct CoverCase {
    const char* button;
    const char* cover;  // what the ray meets first
    float page;
    Setup setup;
};
void PrintTo(const CoverCase& c, std::ostream* os) { ::pp::test::printFields(os, c.button, c.cover, c.page, c.setup); }

class MenuSceneCover : public ::testing::TestWithParam<CoverCase> {};

// The pointer goes to the covered button's own screen point, so the cover alone stands between
// them. The controller may well take the cover instead, as with b_buy over b_select; the test only
// demands that it is not the button behind.
TEST_P(MenuSceneCover, CoverTakesTheRayAndTheButtonBehindIsNotPressed) {
    const CoverCase& c = GetParam();
    MenuScene f;
    f.open();
    f.showPage(c.page);
    f.prepare(c.setup);
    f.step();
    ObjectRef b = f.find(c.button);
    ASSERT_TRUE(b.exists());
    EXPECT_EQ(nameOf(f.hitAt(b)), c.cover);
    f.press(b);
    EXPECT_NE(f.menu().btnName, b);
}

// Several panels have a child called "backdrop", so the setup column tells which one is meant. The
// b_playmode row shows that the offer also covers the tab bar, which hangs on the camera and not
// on the page.
INSTANTIATE_TEST_SUITE_P(MenuScene, MenuSceneCover,
                         ::testing::Values(CoverCase{"b_select", "b_buy", 300, Setup::BuyPanel},
                                           CoverCase{"b_ach1", "b_a1", 500, Setup::None},
                                           CoverCase{"b_ach9", "b_a9", 500, Setup::None},
                                           CoverCase{"b_play", "backdrop", 0, Setup::Offer},
                                           CoverCase{"b_sound", "backdrop", 0, Setup::RatePrompt},
                                           CoverCase{"b_playmode", "backdrop", 0, Setup::Offer}),
                         [](const ::testing::TestParamInfo<CoverCase>& i) {
                             return std::string(i.param.button) + "_under_" + i.param.cover;
                         });

TEST(MenuSceneButtons, SwitchedOffButtonsStaySwitchedOff) {
    MenuScene f;
    f.open();
    // open() already waited out the second in which buttons become pressable. One more second
    // would expose anything that tags these buttons afterwards.
    f.stepSeconds(1);
    // the ladder and the buy button set their own tags: nothing turns them on later
    EXPECT_EQ(f.find("b_day1")->tag(), "Button");
    for (int n = 2; n <= 7; ++n) EXPECT_EQ(f.find("b_day" + std::to_string(n))->tag(), "Untagged") << n;
    f.showPage(300);
    f.menu().SkinShow(1);  // 30000 for a 3950 purse
    f.stepSeconds(1);
    EXPECT_EQ(f.find("b_buy")->tag(), "Untagged");
    // panels that wait out of view take no presses
    EXPECT_NE(nameOf(f.hitAt(f.find("b_play"))), "backdrop");
}

struct PageCase {
    const char* button;
    float from;  // page shown before the press
    float to;    // page the camera shows after the command
};

TEST(MenuSceneButtons, TabsAndPageButtonsMoveTheCamera) {
    for (PageCase c : {PageCase{"b_upgrademode", 0, 200}, PageCase{"b_skinmode", 200, 300},
                       PageCase{"b_playmode", 300, 0}, PageCase{"b_skinchose", 0, 300}, PageCase{"b_achiv", 0, 500},
                       PageCase{"b_info", 0, 600}, PageCase{"b_playmode", 600, 0}}) {
        // A new scene for each row, so that no page change or pending command from the row before
        // can affect this one.
        MenuScene f;
        f.open();
        f.showPage(c.from);
        f.click(c.button);
        // Compared exactly: by the end of click() the camera must stand on the page, not be on its
        // way there.
        EXPECT_EQ(f.world.mainCamera()->position().x, c.to) << c.button << " from " << c.from;
    }
}

}  // namespace

// ---------------------------------------------------------------- the back key

TEST(MenuSceneBack, EscapeClosesThePopUpOrReturnsHome) {
    struct Case {
        const char* name;
        float page;
        ::Setup setup;
        float pageAfter;
        bool editing = false;
    };
    const Case cases[] = {
        {"home page: nothing happens", 0, Setup::None, 0},
        {"upgrades", 200, Setup::None, 0},
        {"skins", 300, Setup::None, 0},
        {"weekly gifts", 400, Setup::None, 0},
        {"achievements", 500, Setup::None, 0},
        {"info", 600, Setup::None, 0},
        {"the crowd offer closes", 0, Setup::Offer, 0},
        {"the rate prompt closes", 0, Setup::RatePrompt, 0},
        {"the privacy page closes", 600, Setup::Privacy, 600},
        {"typing the name ends first", 300, Setup::None, 300, true},
    };
    for (const Case& c : cases) {
        MenuScene f;
        f.open();
        f.showPage(c.page);
        f.prepare(c.setup);
        auto* field = f.find("InputField")->get<InputField>();
        field->focused = c.editing;
        f.step();
        f.world.input().cancelled = true;
        f.step();
        f.world.input().cancelled = false;
        f.stepSeconds(0.3f);
        EXPECT_EQ(f.world.mainCamera()->position().x, c.pageAfter) << c.name;
        EXPECT_EQ(f.world.sceneName(), "menu") << c.name << ": no match starts";
        EXPECT_GT(f.find("rewardCrowdUp")->localPosition().y, 500) << c.name;
        EXPECT_GT(f.find("8.RateGame")->localPosition().x, 350) << c.name;
        EXPECT_GT(f.find("privacyPage")->localPosition().y, 500) << c.name;
        if (c.pageAfter == 0) {
            EXPECT_EQ(f.find("b_playmode")->get<SpriteRenderer>()->color.a, 1) << c.name;
        }
    }
}

// ---------------------------------------------------------------- the privacy page

// "Privacy policy" opens a page of the game in the player's language (no web address is
// opened); its close button, pressable over everything, leaves the info page on show.
TEST(MenuScenePrivacy, PolicyButtonOpensATranslatedPageThatCloses) {
    struct Case {
        const char* language;
        const char* says;  // part of the page's text
        const char* close;
    };
    const Case cases[] = {
        {"en", "on this device only", "Close"}, {"ru", "только на этом устройстве", "Закрыть"},
        {"ar", "على هذا الجهاز فقط", "إغلاق"},  {"fr", "sur cet appareil seulement", "Fermer"},
        {"pt", "só neste aparelho", "Fechar"},  {"vi", "chỉ trên thiết bị này", "Đóng"},
    };
    for (const Case& c : cases) {
        MenuScene f(true, 0, c.language);
        f.open();
        f.showPage(600);
        f.step();
        ObjectRef page = f.find("privacyPage");
        ASSERT_TRUE(page.exists());
        EXPECT_GT(page->localPosition().y, 500) << c.language << ": hidden until asked for";
        std::vector<std::string> log;
        // The sink holds a reference to the local log, which is destroyed before the fixture. It
        // is therefore replaced right after the click, or a later message would be written to a
        // dead vector.
        setLogSink([&log](const std::string& l) { log.push_back(l); });
        f.click("b_policy");
        setLogSink([](const std::string&) {});
        EXPECT_EQ(page->localPosition(), vec3(0)) << c.language;
        for (const std::string& l : log) EXPECT_EQ(l.find("web:"), std::string::npos) << l;
        std::string body = page->findChild("body")->get<TextMesh>()->text;
        EXPECT_NE(body.find(c.says), std::string::npos) << c.language << ": " << body;
        EXPECT_EQ(body.find("http"), std::string::npos) << body;

        ObjectRef close = f.find("b_closePrivacy");
        EXPECT_EQ(close->findChild("label")->get<TextMesh>()->text, c.close);
        // b_vk belongs to the info page that is still in front of the camera, so this shows the
        // open page taking a press meant for it.
        EXPECT_EQ(nameOf(f.hitAt(f.find("b_vk"))), "backdrop") << "the page covers the buttons behind it";
        EXPECT_EQ(nameOf(f.hitAt(close)), "b_closePrivacy");
        f.click("b_closePrivacy");
        EXPECT_GT(page->localPosition().y, 500) << c.language;
        EXPECT_EQ(f.world.mainCamera()->position().x, 600) << c.language;
    }
}

// The open privacy page hides the whole tab bar, on phones tall and short and in landscape:
// captions cut in half by its edge would look pressable while the page takes their presses.
TEST(MenuScenePrivacy, PageHidesTheWholeTabBar) {
    const vec2 screens[] = {{720, 1280}, {720, 1560}, {1280, 720}};
    for (vec2 screen : screens) {
        MenuScene f;
        // Set before open(), so the scene starts up with this window shape.
        f.world.setScreenSize(screen);
        f.open();
        f.showPage(600);
        f.step();
        f.click("b_policy");
        f.step();
        // Projects two opposite corners of the sprite and sorts them per axis. The result is a
        // proper minimum and maximum whichever way screen y runs compared with world y.
        auto rect = [&f](ObjectRef o) {
            vec3 half = o->get<SpriteRenderer>()->boundsSize * 0.5f;
            vec2 a = f.world.worldToScreen(o->position() + vec3(-half.x, half.y, 0));
            vec2 b = f.world.worldToScreen(o->position() + vec3(half.x, -half.y, 0));
            return std::pair{glm::min(a, b), glm::max(a, b)};
        };
        auto [pageMin, pageMax] = rect(f.find("privacyPage")->findChild("backdrop"));
        auto [barMin, barMax] = rect(f.find("downPanel")->findChild("bar"));
        std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        EXPECT_LE(pageMin.x, barMin.x) << at;
        EXPECT_GE(pageMax.x, barMax.x) << at;
        EXPECT_LE(pageMin.y, barMin.y) << at;
        // The bar may reach past the window's lower edge, and that part cannot be seen. If it
        // ended at 1300 on a 1280 screen, a page reaching 1280 would be enough.
        EXPECT_GE(pageMax.y, std::min(barMax.y, screen.y)) << at;
        EXPECT_EQ(nameOf(f.hitAt(f.find("b_closePrivacy"))), "b_closePrivacy") << at;
    }
}

// ---------------------------------------------------------------- window shapes

// Every page's background reaches past all four edges of the window, in landscape as on phones
// tall and short: no plain bars beside or above a page.
TEST(MenuSceneLayout, PageBackgroundsFillTheWindow) {
    const vec2 screens[] = {{720, 1280}, {720, 1560}, {1280, 720}, {2560, 1080}, {1440, 1440}};
    const std::pair<const char*, float> pages[] = {{"homePage", 0},     {"upgradePage", 200},     {"skinPage", 300},
                                                   {"weeklyPage", 400}, {"achievementPage", 500}, {"infoPage", 600}};
    for (vec2 screen : screens) {
        MenuScene f;
        f.world.setScreenSize(screen);
        // One scene serves all six pages of a screen size, since moving the camera is enough to go
        // from one to the next.
        f.open();
        for (auto [name, x] : pages) {
            f.showPage(x);
            f.step();
            // Looked up under its page because the child name is the same on each of them.
            ObjectRef bg = f.find(name)->findChild("background");
            vec3 half = bg->get<SpriteRenderer>()->boundsSize * 0.5f;
            vec2 topLeft = f.world.worldToScreen(bg->position() + vec3(-half.x, half.y, 0));
            vec2 bottomRight = f.world.worldToScreen(bg->position() + vec3(half.x, -half.y, 0));
            std::string at =
                std::string(name) + " on " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
            // Taking the smaller and larger of the two corners keeps the four checks independent
            // of the screen's y direction. A background that ends exactly on the window's edge
            // still passes.
            EXPECT_LE(std::min(topLeft.x, bottomRight.x), 0) << at;
            EXPECT_GE(std::max(topLeft.x, bottomRight.x), screen.x) << at;
            EXPECT_LE(std::min(topLeft.y, bottomRight.y), 0) << at;
            EXPECT_GE(std::max(topLeft.y, bottomRight.y), screen.y) << at;
        }
    }
}
