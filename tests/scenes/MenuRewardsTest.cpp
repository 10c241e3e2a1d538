// What the player buys or wins in the real menu scene is seen: a burst with a sound on the bought
// item, "New!" on a skin gained until it is selected, a weekly gift revealed before the home page,
// claimed tiles marked with a tick, today's step reading "Take", and the muted sound switch.
#include <gtest/gtest.h>

#include <string>

#include "../scene/SceneTestUtil.h"
#include "menu/MainMenu.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdNetwork.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/AudioSource.h"
#include "scene/ParticleEffect.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

constexpr vec3 kShown{0, 0, 0};

struct RewardsMenu : test::WorldFixture {
    // A profile past its first visit with `gold`; the ladder at `weekDay`, opened when `weekly`.
    explicit RewardsMenu(int gold = 3950, int weekDay = 1, bool weekly = false, int maxPet = 0) {
        installProfile(std::make_unique<MemoryProfile>());
        ads::installNetwork(nullptr);
        device::setDate({2025, 3, 5});
        device::setLanguage("en");
        web::setHeadless(true);
        analytics::clearTapped();
        setLogSink([](const std::string&) {});
        scenes::registerAll();
        world.random().reseed(5);
        ProfileStore& p = profile();
        p.setInt(keys::firstStart, 1);
        p.setInt(keys::gold, gold);
        for (int k = 1; k <= 4; ++k) p.setInt(keys::composed(keys::skill, k), 1);
        p.setInt(keys::skin0, 1);
        p.setInt(keys::weekDay, weekDay);
        p.setInt(keys::giftDay, 999);
        p.setInt(keys::newDay, 999);
        p.setInt(keys::weeklyStart, weekly ? 1 : 0);
        p.setInt(keys::maxPet, maxPet);
        p.setString(keys::Nickname, "Player4242");
    }
    ~RewardsMenu() {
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
    MainMenu& menu() { return *world.findComponent<MainMenu>("GUI"); }
    float cameraX() { return world.mainCamera()->position().x; }
    // A press at the object's screen point and the click delay after it, so the command has run.
    void click(const std::string& name) {
        ObjectRef o = find(name);
        ASSERT_TRUE(o.exists()) << name;
        Input& in = world.input();
        in.pointer = world.worldToScreen(o->position());
        in.pointerDown = in.pointerHeld = true;
        step();
        in.pointerDown = in.pointerHeld = false;
        stepSeconds(0.3f);
    }
    bool badgeShown() { return find("newBadge")->localPosition() == kShown; }
    bool captionDrawn(const std::string& holder, const char* child) {
        return find(holder)->findChild(child)->get<TextMesh>()->enabled;
    }
    bool ticked(const std::string& tile) {
        return find(tile)->findChild("claimedMark")->findChild("claimed")->localPosition() == kShown;
    }
};

}  // namespace

TEST(MenuRewards, BuyingGivesABurstWithItsSoundOnTheBoughtItem) {
    struct Case {
        const char* page;
        const char* button;
        const char* item;  // where the burst plays
    } cases[] = {{"b_upgrademode", "b_speed", "b_speed"}, {"b_skinmode", "b_buy", "skinPlace"}};
    for (const Case& c : cases) {
        RewardsMenu f(100000);
        f.open();
        f.click(c.page);
        if (std::string(c.button) == "b_buy") f.click("b_right");  // skin 1, not owned
        ASSERT_FALSE(f.find("buyBurst").exists());
        f.click(c.button);
        ObjectRef burst = f.find("buyBurst");
        ASSERT_TRUE(burst.exists()) << c.button;
        EXPECT_LT(glm::distance(burst->position(), f.find(c.item)->position()), 0.01f) << c.button;
        EXPECT_TRUE(burst->get<ParticleEffect>()->playing);
        EXPECT_EQ(burst->get<AudioSource>()->playCount, 1) << c.button;
        EXPECT_LT(profile().getInt(keys::gold), 100000) << c.button << " was bought";
        f.stepSeconds(2);
        EXPECT_FALSE(f.find("buyBurst").exists()) << "a one-shot burst";
    }
}

TEST(MenuRewards, ASkinGainedSaysNewUntilItIsSelectedForTheRestOfTheRun) {
    RewardsMenu f(100000);
    f.open();
    f.click("b_skinmode");
    EXPECT_FALSE(f.badgeShown()) << "the skin worn from the start";
    f.click("b_right");
    EXPECT_FALSE(f.badgeShown()) << "a skin not owned";
    f.click("b_buy");
    EXPECT_TRUE(f.badgeShown()) << "just bought";
    f.click("b_right");
    EXPECT_FALSE(f.badgeShown());
    f.click("b_left");
    EXPECT_TRUE(f.badgeShown()) << "browsed back to it";

    // another visit of the menu in the same run: still new
    f.open();
    f.click("b_skinmode");
    ASSERT_EQ(f.menu().showSkin, 1);
    EXPECT_TRUE(f.badgeShown());
    f.click("b_select");
    EXPECT_EQ(f.cameraX(), 0);
    f.click("b_skinmode");
    EXPECT_FALSE(f.badgeShown()) << "selected";
    f.open();
    f.click("b_skinmode");
    EXPECT_FALSE(f.badgeShown()) << "selected skins stay seen";
    EXPECT_EQ(profile().getInt(keys::composed(keys::skin, 1)), 1);
}

TEST(MenuRewards, AWeeklyGiftIsRevealedBeforeTheHomePage) {
    struct Case {
        int step;
        bool skin;           // a skin on the stand, else the gold's amount
        const char* amount;  // the gold step's amount
    } cases[] = {{1, true, ""}, {2, false, "+2000"}, {3, true, ""}, {7, false, "+70000"}};
    for (const Case& c : cases) {
        RewardsMenu f(3950, c.step, true);
        f.open();
        ASSERT_EQ(f.cameraX(), 400) << "a new day opens the weekly gifts";
        EXPECT_NE(f.find("giftReveal")->localPosition(), kShown);
        std::string day = "b_day" + std::to_string(c.step);
        f.click(day);
        // the gift is paid at once, and shown where the ladder was
        EXPECT_EQ(profile().getInt(keys::weekDay), c.step == 7 ? 1 : c.step + 1);
        EXPECT_EQ(f.cameraX(), 400) << day;
        EXPECT_EQ(f.find("giftReveal")->localPosition(), kShown) << day;
        EXPECT_NE(f.find("ladder")->localPosition(), kShown) << day;
        EXPECT_EQ(f.captionDrawn("giftReveal", "skinTitle"), c.skin) << day;
        EXPECT_EQ(f.captionDrawn("giftReveal", "goldTitle"), !c.skin) << day;
        ObjectRef place = f.find("revealPlace");
        if (c.skin) {
            int won = profile().getInt(keys::showSkin);
            EXPECT_EQ(profile().getInt(keys::composed(keys::skin, won)), 1);
            ASSERT_EQ(place->childCount(), 1) << day;
            EXPECT_EQ(place->child(0)->name(), "skin" + std::to_string(won)) << "the skin won is on the stand";
            EXPECT_TRUE(f.find("revealStand")->get<Renderer>()->enabled);
        } else {
            EXPECT_EQ(place->childCount(), 0) << day;
            EXPECT_EQ(f.find("revealAmount")->get<TextMesh>()->text, c.amount);
            EXPECT_FALSE(f.find("revealStand")->get<Renderer>()->enabled);
        }
        f.stepSeconds(MainMenu::kRevealTime);
        EXPECT_EQ(f.cameraX(), 0) << day << ": home once the gift was seen";
        EXPECT_NE(f.find("giftReveal")->localPosition(), kShown);
        EXPECT_EQ(f.find("ladder")->localPosition(), kShown);
        EXPECT_EQ(place->childCount(), 0);
    }
}

TEST(MenuRewards, ARevealLeftForAnotherPageDoesNotPullTheCameraHome) {
    RewardsMenu f(3950, 1, true);
    f.open();
    f.click("b_day1");
    f.click("b_skinmode");
    f.stepSeconds(MainMenu::kRevealTime);
    EXPECT_EQ(f.cameraX(), 300);
    EXPECT_NE(f.find("giftReveal")->localPosition(), kShown);
}

TEST(MenuRewards, AWeeklySkinGiftSaysNewOnTheSkinPage) {
    RewardsMenu f(3950, 1, true);
    f.open();
    f.click("b_day1");
    int won = profile().getInt(keys::showSkin);
    f.stepSeconds(MainMenu::kRevealTime);
    f.click("b_skinchose");
    ASSERT_EQ(f.menu().showSkin, won) << "the skin page opens at the gift";
    EXPECT_TRUE(f.badgeShown());
}

TEST(MenuRewards, ClaimedTilesCarryATickAndTodaysStepReadsTake) {
    // the ladder at step 3: steps 1 and 2 taken, 3 today
    RewardsMenu f(3950, 3, true, 60);
    profile().setInt(keys::composed(keys::achi, 1), 1);  // achievement 1 claimed, 2 and 3 waiting
    f.open();
    for (int n = 1; n <= 7; ++n) {
        std::string day = "b_day" + std::to_string(n);
        EXPECT_EQ(f.ticked(day), n < 3) << day;
        EXPECT_EQ(f.captionDrawn(day, "take"), n == 3) << day;
    }
    EXPECT_EQ(f.find("b_day3")->findChild("take")->get<TextMesh>()->text, "Take");
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(f.ticked("achItem" + std::to_string(n)), n == 1) << n;
    EXPECT_EQ(f.find("achItem1")->get<SpriteRenderer>()->color, (Color{0, 1, 0, 1})) << "the green tint stays";

    f.world.mainCamera()->setPosition(vec3(500, MainMenu::kCameraY, MainMenu::kCameraZ));
    f.click("b_ach2");
    EXPECT_TRUE(f.ticked("achItem2")) << "claimed now";
}

TEST(MenuRewards, GoldGivenCountsUpAsItsCoinsLandAndGoldSpentShowsAtOnce) {
    struct Case {
        const char* page;  // the tab that opens the page
        const char* button;
        int after;       // the gold once it has all arrived
        bool withCoins;  // counted up as a burst's coins land
    } cases[] = {{nullptr, "b_daily", 10950, true}, {"b_upgrademode", "b_speed", 2750, false}};
    for (const Case& c : cases) {
        RewardsMenu f;
        f.open();
        if (c.page) f.click(c.page);
        auto counter = [&] { return f.find("t_coins")->get<TextMesh>()->text; };
        ASSERT_EQ(counter(), "3950");
        f.click(c.button);
        EXPECT_EQ(profile().getInt(keys::gold), c.after) << c.button;
        EXPECT_EQ(counter(), c.withCoins ? "3950" : std::to_string(c.after)) << c.button;
        f.stepSeconds(4);
        EXPECT_EQ(counter(), std::to_string(c.after)) << c.button;
    }
}

TEST(MenuRewards, TheMutedSoundSwitchShowsASlashedSpeaker) {
    RewardsMenu f;
    f.open();
    auto* sprite = f.find("b_sound")->get<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "icon_sound");
    f.click("b_sound");
    EXPECT_EQ(f.world.masterVolume, 0);
    EXPECT_EQ(sprite->sprite, "icon_sound_off");
    f.click("b_sound");
    EXPECT_EQ(sprite->sprite, "icon_sound");
}

// The volume outlives a scene: a menu opened after a match played muted shows the switch off.
TEST(MenuRewards, AMenuOpenedMutedShowsTheSwitchOff) {
    RewardsMenu f;
    f.world.masterVolume = 0;
    f.open();
    auto* sprite = f.find("b_sound")->get<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "icon_sound_off");
    EXPECT_FLOAT_EQ(sprite->color.a, 0.6f);
    f.click("b_sound");
    EXPECT_EQ(f.world.masterVolume, 1);
    EXPECT_EQ(sprite->sprite, "icon_sound");
}
