// Menu start-up, press detection and the menu commands of the menu controller.
#include <gtest/gtest.h>

#include <climits>
#include <regex>

#include "menu/MenuFixture.h"
#include "services/ButtonClickEffect.h"

using namespace pp;
using pp::test::kHidden;
using pp::test::kShown;
using pp::test::MenuFixture;
using pp::test::setUpProfile;

namespace {

// Tabs differ only in alpha: 0.12 for a resting tab, 1 for the open one. kLit is also what the
// sound switch shows while sound is on.
constexpr Color kDim{1, 1, 1, 0.12f};
constexpr Color kLit{1, 1, 1, 1};

}  // namespace

// ---------------------------------------------------------------- start-up

TEST(MainMenuStartup, FreshProfileIsSetUp) {
    MenuFixture f;
    // Options are read while the scene is built, so they must be set before openMenu. No
    // setUpProfile call here, so the controller's own first-start set-up has to fill the profile.
    f.options.ads = true;
    f.openMenu();

    EXPECT_EQ(f.text("t_coins"), "3950");
    EXPECT_EQ(f.text("t_score"), "0");
    std::string nick = f.find("InputField")->get<InputField>()->text;
    EXPECT_TRUE(std::regex_match(nick, std::regex("Player[0-9]{4}"))) << nick;
    // "Player" is six characters long, so substr(6) leaves just the number: "Player2000" would
    // give 2000.
    int digits = std::stoi(nick.substr(6));
    EXPECT_GE(digits, 1321);
    EXPECT_LE(digits, 7542);
    EXPECT_EQ(profile().getString(keys::Nickname), nick);
    EXPECT_EQ(f.camera(), vec3(0, 3.86f, -10));  // the home page, not the weekly page
    EXPECT_EQ(f.local("i_upgrade"), kHidden);
    EXPECT_EQ(f.local("i_skinmode"), kHidden);
    EXPECT_EQ(f.find("ADS")->get<test::MenuAdsProbe>()->hidden, 1);

    ProfileStore& p = profile();
    // 999 can match no day of the month, so a fresh profile counts as having taken no gift or
    // weekly step today.
    EXPECT_EQ(p.getInt(keys::giftDay), 999);
    EXPECT_EQ(p.getInt(keys::newDay), 999);
    EXPECT_EQ(p.getInt(keys::weekDay), 1);
    EXPECT_EQ(p.getInt(keys::firstStart), 1);
    EXPECT_EQ(p.getInt(keys::gold), 3950);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(p.getInt(keys::composed(keys::skill, k)), 1);
    EXPECT_EQ(p.getInt(keys::skin0), 1);
    EXPECT_EQ(p.getInt(keys::instBtn), 0);
    // b_daily is built in row 0 of the home page, at y 1.86; after start-up it must stand 0.72
    // higher.
    EXPECT_NEAR(f.find("b_daily")->localPosition().y, 1.86f + 0.72f, 1e-4f);

    // the worn skin stands on the home page
    ASSERT_EQ(f.find("startSkin")->childCount(), 1);
    EXPECT_EQ(f.find("startSkin")->child(0)->name(), "skin0");

    // Both offers are looked up only after a frame has run. They are gone on the first visit
    // although instBtn is still 0, so this removal does not count as the social offer being taken.
    f.step();
    EXPECT_FALSE(f.find("b_video").exists());
    EXPECT_FALSE(f.find("b_instagram").exists());
}

TEST(MainMenuStartup, UpgradeInformerFrom4000Gold) {
    // 3999 and 4000 pin the limit from both sides: the informer shows from exactly 4000 on.
    struct Case {
        int gold;
        vec3 informer;
    } cases[] = {{3999, kHidden}, {4000, kShown}, {0, kHidden}};
    for (auto& c : cases) {
        MenuFixture f;
        // This has to stand between the fixture, whose constructor installs the profile, and
        // openMenu, whose start-up reads it.
        setUpProfile(c.gold);
        f.openMenu();
        EXPECT_EQ(f.local("i_upgrade"), c.informer) << c.gold;
        EXPECT_EQ(f.text("t_coins"), std::to_string(c.gold));
    }
}

TEST(MainMenuStartup, WeeklyPageOpensOnANewDayAfterTheFirstMatch) {
    struct Case {
        int weeklyStart, newDay;
        float cameraX;
    } cases[] = {
        {0, 999, 0},    // no match started yet
        {1, 999, 400},  // first return after the first match
        {1, 5, 0},      // a step was taken today
        {1, 4, 400},    // a step was taken yesterday
    };
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile();
        profile().setInt(keys::weeklyStart, c.weeklyStart);
        // The fixture fixes today as the 5th, so a stored 5 means today and 4 or 999 means another
        // day. Changing kToday would break these rows.
        profile().setInt(keys::newDay, c.newDay);
        f.openMenu();
        EXPECT_EQ(f.camera().x, c.cameraX) << c.weeklyStart << " " << c.newDay;
    }
}

TEST(MainMenuStartup, TakenSocialOfferStaysRemoved) {
    MenuFixture f;
    setUpProfile();
    profile().setInt(keys::instBtn, 1);
    f.openMenu();
    f.step();
    EXPECT_FALSE(f.find("b_instagram").exists());
    EXPECT_TRUE(f.find("b_video").exists());  // only the first visit goes without it
}

TEST(MainMenuStartup, ShowsBestCrowd) {
    MenuFixture f;
    setUpProfile();
    profile().setInt(keys::maxPet, 137);
    f.openMenu();
    EXPECT_EQ(f.text("t_score"), "137");
}

TEST(MainMenuNickname, EmptiedFieldKeepsTheNameTypedOneIsStored) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    auto* field = f.find("InputField")->get<InputField>();
    EXPECT_EQ(field->text, "Player2000");

    // An empty field must not overwrite the stored name; the typed name further down must be
    // stored within one frame.
    field->text = "";
    f.step();
    EXPECT_EQ(profile().getString(keys::Nickname), "Player2000");

    field->text = "Rex";
    f.step();
    EXPECT_EQ(profile().getString(keys::Nickname), "Rex");
}

// A name stored from elsewhere (the console, a restored profile) wins over the field's old text.
TEST(MainMenuNickname, ANameStoredElsewhereIsKeptAndShown) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    auto* field = f.find("InputField")->get<InputField>();
    // The profile now differs from the field, which still holds "Player2000". The controller has
    // to notice that the stored name changed and not take the old field text for fresh typing.
    profile().setString(keys::Nickname, "Zoë Ünal");
    f.step();
    // The second frame gives leftover field text another chance to be written back over the stored
    // name.
    f.step();
    EXPECT_EQ(profile().getString(keys::Nickname), "Zoë Ünal");
    EXPECT_EQ(field->text, "Zoë Ünal");
}

// A stored name longer than the field takes is shown as its first code points and never written
// back cut: the store keeps it until the player types a new one.
TEST(MainMenuNickname, ALongStoredNameShowsCutAndStaysStored) {
    MenuFixture f;
    setUpProfile();
    const std::string stored = "\xD0\x96" + std::string(9999, 'W');
    profile().setString(keys::Nickname, stored);
    f.openMenu();
    auto* field = f.find("InputField")->get<InputField>();
    ASSERT_GT(field->characterLimit, 0);
    EXPECT_EQ(field->text, "\xD0\x96" + std::string(size_t(field->characterLimit) - 1, 'W'));
    f.step();
    f.step();
    EXPECT_EQ(profile().getString(keys::Nickname), stored);
    EXPECT_EQ(field->text.size(), size_t(field->characterLimit) + 1);
}

// ---------------------------------------------------------------- presses

TEST(MainMenuPress, OnlyTheLastOfTwoQuickPressesRuns) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    // Each press restarts the delay. At the first camera check b_sound was pressed 0.3 seconds
    // ago, long enough to run by itself, but b_info only 0.2, so neither command may have run yet.
    f.press("b_sound");
    f.stepSeconds(0.1f);
    f.press("b_info");
    f.stepSeconds(0.2f);
    EXPECT_EQ(f.camera().x, 0);  // still waiting for the delay
    f.stepSeconds(0.1f);
    EXPECT_EQ(f.camera().x, 600);
    EXPECT_EQ(f.world.masterVolume, 1);  // the first press never ran
    // The click sound belongs to the press, not to the command, so the dropped press is counted
    // too.
    EXPECT_EQ(f.find("GUI")->get<AudioSource>()->playCount, 2);
}

// "Button" adds the click effect and runs its command after the delay, "ButtonNoEffect" runs it in
// the press frame itself, and an object with another tag ignores the press even though its
// collider is hit.
TEST(MainMenuPress, TagDecidesHowAPressActs) {
    struct Case {
        const char* tag;
        float xAfterPressFrame, xLater;
        bool effect;
        int clicks;
    } cases[] = {
        {"Button", 0, 600, true, 1},
        {"ButtonNoEffect", 600, 600, false, 1},
        {"Untagged", 0, 0, false, 0},
    };
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile();
        f.openMenu();
        // The scene build tags each button "Button", so the tag can be changed only after
        // openMenu.
        f.find("b_info")->setTag(c.tag);
        f.press("b_info");
        EXPECT_EQ(f.camera().x, c.xAfterPressFrame) << c.tag;
        EXPECT_EQ(f.find("b_info")->get<ButtonClickEffect>() != nullptr, c.effect) << c.tag;
        f.stepSeconds(0.3f);
        EXPECT_EQ(f.camera().x, c.xLater) << c.tag;
        EXPECT_EQ(f.find("GUI")->get<AudioSource>()->playCount, c.clicks) << c.tag;
    }
}

TEST(MainMenuPress, PressWithoutCommandStillRefreshesInformers) {
    MenuFixture f;
    setUpProfile(3000);
    f.openMenu();
    // Start-up saw 3000 and left the informer hidden. It can show only if gold is compared with
    // the limit again after this write.
    profile().setInt(keys::gold, 4500);
    f.click("b_nothing");
    EXPECT_EQ(f.local("i_upgrade"), kShown);
}

// ---------------------------------------------------------------- gold

TEST(MainMenuGold, SetGoldSaturatesAndRefreshesLabel) {
    // SetGold adds its amount to the balance. In the last two rows a plain int sum would overflow,
    // which is undefined in C++, so the result has to stop at INT_MAX or INT_MIN.
    struct Case {
        int start, add, expected;
    } cases[] = {
        {3950, 5000, 8950},
        {3950, -3950, 0},
        {INT_MAX - 10, 5000, INT_MAX},
        {INT_MIN + 10, -5000, INT_MIN},
    };
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile(c.start);
        f.openMenu();
        f.world.send(f.find("GUI"), "SetGold", c.add);
        EXPECT_EQ(f.gold(), c.expected);
        EXPECT_EQ(f.text("t_coins"), std::to_string(c.expected));
    }
}

TEST(MainMenuGold, GoldEffectPlaysAtGui) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    f.world.send(f.find("GUI"), "GoldEffect");
    auto fx = f.world.findWithTag("FxGold");
    // The search also finds the parked template. The size is asserted, not just expected, because
    // fx[1] is read next.
    ASSERT_EQ(fx.size(), 2u);  // the template and its clone
    EXPECT_EQ(fx[1]->position(), f.find("GUI")->position());
    // A quaternion and its negative are the same rotation, hence the absolute value; 1 means
    // equal. The template is built turned about z, so a clone left unrotated would fail.
    EXPECT_NEAR(std::abs(glm::dot(fx[1]->rotation(), f.find("goldFx")->rotation())), 1.0f, 1e-5f);
}

// ---------------------------------------------------------------- commands

TEST(MainMenuCommands, TabsOpenPagesAndLightTheirTab) {
    struct Case {
        const char* button;
        float x;
        const char* lit;
    } cases[] = {
        {"b_playmode", 0, "b_playmode"},   {"b_upgrademode", 200, "b_upgrademode"},
        {"b_skinmode", 300, "b_skinmode"}, {"b_skinchose", 300, "b_skinmode"},
        {"b_info", 600, nullptr},
    };
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile();
        f.openMenu();
        f.click(c.button);
        EXPECT_EQ(f.camera(), vec3(c.x, 3.86f, -10)) << c.button;
        // A null lit expects all three tabs dim. It is tested first because comparing a
        // std::string with a null pointer is undefined.
        for (const char* tab : {"b_playmode", "b_upgrademode", "b_skinmode"})
            EXPECT_EQ(f.color(tab), c.lit && std::string(tab) == c.lit ? kLit : kDim) << c.button << " " << tab;
    }
}

TEST(MainMenuCommands, AchievementPageLeavesTabsAlone) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    // One tab is lit beforehand so there is something to preserve; b_info, by contrast, dims all
    // three.
    f.click("b_playmode");
    f.click("b_achiv");
    EXPECT_EQ(f.camera().x, 500);
    EXPECT_EQ(f.color("b_playmode"), kLit);
    EXPECT_EQ(f.color("b_skinmode"), kDim);
}

TEST(MainMenuCommands, PlayStartsMatchUnlessAVideoIsReady) {
    struct Case {
        bool ads, ready, loads;
    } cases[] = {{false, false, true}, {true, false, true}, {true, true, false}};
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile();
        // A leftover bonus is stored so that the 0 expected after loading proves a plain start
        // clears it.
        profile().setInt(keys::crowdBonus, 20);
        f.options.ads = c.ads;
        f.options.rewardReady = c.ready;
        f.openMenu();
        f.click("b_play");
        EXPECT_EQ(f.world.sceneName() == "game", c.loads) << c.ads << c.ready;
        if (c.loads) {
            EXPECT_EQ(profile().getInt(keys::crowdBonus), 0);
            EXPECT_EQ(profile().getInt(keys::weeklyStart), 1);
        } else {
            EXPECT_EQ(f.local("rewardCrowdUp"), kShown);
            // Showing the offer is not yet a match start, so the weekly page must stay locked.
            EXPECT_EQ(profile().getInt(keys::weeklyStart), 0);
        }
    }
}

TEST(MainMenuCommands, DecliningTheBonusWaitsOneAndAHalfSeconds) {
    // The click adds about 0.3 seconds before its command runs: 1.0 becomes about 1.3, still short
    // of 1.5, and 2.0 becomes about 2.3, well past it.
    struct Case {
        float pressAt;
        bool loads;
    } cases[] = {{1.0f, false}, {2.0f, true}};
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile();
        f.options.ads = f.options.rewardReady = true;
        f.openMenu();
        f.click("b_play");
        ASSERT_EQ(f.local("rewardCrowdUp"), kShown);
        while (f.menu().timers < c.pressAt) f.step();
        f.click("b_nocrowd");
        EXPECT_EQ(f.world.sceneName() == "game", c.loads) << c.pressAt;
        if (c.loads) {
            EXPECT_EQ(profile().getInt(keys::crowdBonus), 0);
            EXPECT_EQ(profile().getInt(keys::weeklyStart), 1);
        } else {
            // A refusal that comes too early is ignored and leaves the offer and its button in
            // place, so the player can press again.
            EXPECT_EQ(f.local("rewardCrowdUp"), kShown);
            EXPECT_TRUE(f.find("b_nocrowd").exists());
        }
    }
}

TEST(MainMenuCommands, VideoButtonsAskTheBridge) {
    struct Case {
        const char* button;
        int code;
    } cases[] = {{"b_video", 3}, {"b_crowd", 4}};
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile();
        f.options.ads = true;
        f.openMenu();
        // b_crowd is a child of this panel, which is parked at y 999. The panel must be moved into
        // view or the pointer press would miss the button.
        f.find("rewardCrowdUp")->setLocalPosition(kShown);
        f.click(c.button);
        // Comparing the whole vector also rules out a second request. rewardReady is false here,
        // so the buttons ask the bridge without waiting for a video to be ready.
        EXPECT_EQ(f.find("ADS")->get<test::MenuAdsProbe>()->rewarded, std::vector<int>{c.code}) << c.button;
    }
}

TEST(MainMenuCommands, VideoButtonsWithoutBridgeDoNothing) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    f.click("b_video");
    EXPECT_EQ(f.gold(), 3950);
    EXPECT_EQ(f.world.sceneName(), MenuFixture::kScene);
}

TEST(MainMenuCommands, SoundSwitchToggles) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    f.click("b_sound");
    EXPECT_EQ(f.world.masterVolume, 0);
    // The muted switch has its own alpha of 0.6, not the 0.12 of a resting tab.
    EXPECT_EQ(f.color("b_sound"), (Color{1, 1, 1, 0.6f}));
    f.click("b_sound");
    EXPECT_EQ(f.world.masterVolume, 1);
    EXPECT_EQ(f.color("b_sound"), kLit);
}

TEST(MainMenuCommands, RateButtonsTellThePrompt) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    f.click("b_rate");
    f.click("b_norate");
    auto* rate = f.find("8.RateGame")->get<test::MenuRateProbe>();
    EXPECT_EQ(rate->rate, 1);
    EXPECT_EQ(rate->cancel, 1);
}

TEST(MainMenuCommands, LinksOpenTheirAddresses) {
    struct Case {
        const char* button;
        const char* address;
    } cases[] = {{"b_inst", "https://example.com/social"}, {"b_vk", "https://example.com/video"}};
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile();
        f.openMenu();
        // Capture starts after openMenu so that only the click is counted. The fixture makes the
        // web opener headless, and an opened address is then seen as a log line.
        test::LogCapture log;
        f.click(c.button);
        EXPECT_EQ(log.count(c.address), 1) << c.button;
    }
}

TEST(MainMenuCommands, SocialOfferPaysOnce) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    // The position is saved first because the click removes the button, and the effect must appear
    // where it stood.
    vec3 at = f.find("b_instagram")->position();
    test::LogCapture log;
    f.click("b_instagram");
    // 3950 from the set-up profile plus a reward of 5000.
    EXPECT_EQ(f.gold(), 8950);
    EXPECT_EQ(profile().getInt(keys::instBtn), 1);
    EXPECT_FALSE(f.find("b_instagram").exists());
    EXPECT_EQ(log.count("https://example.com/social"), 1);
    auto fx = f.world.findWithTag("FxGold");
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[1]->position(), at);

    // The rebuilt scene contains the button again; only instBtn, kept in the profile, tells
    // start-up to remove it.
    f.openMenu();
    f.step();
    EXPECT_FALSE(f.find("b_instagram").exists());
}

// ---------------------------------------------------------------- bad scenes

TEST(MainMenuMissingObjects, BareSceneLogsAndGoesOn) {
    // The plain world fixture brings none of the menu objects, so the profile has to be installed
    // here by hand.
    test::WorldFixture f;
    installProfile(nullptr);
    // Capture has to begin before the scene exists, since start-up already looks for missing
    // objects.
    test::LogCapture log;
    {
        SceneBuilder b(f.world);
        b.object("GUI").add<MainMenu>();
    }
    f.step();
    f.world.input().pointerDown = true;
    f.step();
    f.world.input().pointerDown = false;
    MainMenu& m = *f.world.find("GUI")->get<MainMenu>();
    for (const char* name : {"b_skinmode", "b_buy", "b_select", "b_day3", "b_speed", "b_daily", "b_play", "b_rate"}) {
        ObjectRef o = f.world.create(name);
        // Setting btnName and calling ButtonClicked directly skips the pointer, tag and delay, so
        // each command runs at once on an object that has nothing but a name.
        m.btnName = o;
        m.ButtonClicked();
    }
    m.SetGold(10);
    m.GoldEffect();
    f.step();
    // 3950 comes from the first-start set-up, giving 10960 in total. The exact sum also shows that
    // the buy, weekly and upgrade commands left gold unchanged.
    EXPECT_EQ(profile().getInt(keys::gold), 3950 + 7000 + 10);  // the daily gift and the 10
    // The same missing object may be reported at several lookups, so only the presence of the
    // message is checked.
    EXPECT_GT(log.count("MainMenu: no \"t_coins\""), 0);
    EXPECT_GT(log.count("MainMenu: no \"SkinCollector\""), 0);
}
