// Index of this file (search for "[SECTION]"):
//   clock text
//   start of the match
//   first press and buttons
//   half-time
//   end of time
//   result and gold
//   analytics
//   boosts
//   ButtonsAfterLevel
//   pause

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ParamNames.h"
#include "match/ButtonsAfterLevel.h"
#include "match/Farmer.h"
#include "match/MatchControllerFixture.h"
#include "profile/ProfileKeys.h"
#include "services/ButtonClickEffect.h"

using namespace pp;
using test::MatchScene;
using Ads = MatchScene::Ads;

namespace {

// The level fields that level_start and level_finish share, in the order in which they are sent,
// because the lists are compared element by element. random is passed in since its type differs:
// the start sends the text "0", the finish the number 0, and the two do not compare equal.
analytics::Params levelSet(int count, analytics::Value random) {
    return {{"level_number", 1},
            {"level_name", std::string("stage_1")},
            {"level_count", count},
            {"level_diff", std::string("easy")},
            {"level_loop", 1},
            {"level_random", random},
            {"level_type", std::string("normal")}};
}

// ----- [SECTION] clock text

struct ClockCase {
    float seconds;
    const char* text;
};
void PrintTo(const ClockCase& c, std::ostream* os) { ::pp::test::printFields(os, c.seconds, c.text); }
class MainSystemClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(MainSystemClockTest, ShowsMinutesAndTwoDigitSeconds) {
    MatchScene f;
    f.build();
    // The first frame has to run before the clock is written, because the start is what finds
    // t_timer. Setting gameTimer and calling TimeConvert directly then avoids a frame that would
    // count it down.
    f.step();
    f.ms().gameTimer = GetParam().seconds;
    f.ms().TimeConvert();
    EXPECT_EQ(f.text("t_timer"), GetParam().text);
}

// Seconds are cut, not rounded: 59.9 shows 0:59 and 9.99 shows 0:09. Values below zero and NaN
// show 0:00, so a clock that overran in its last frame has no minus sign.
INSTANTIATE_TEST_SUITE_P(Values, MainSystemClockTest,
                         ::testing::Values(ClockCase{65.4f, "1:05"}, ClockCase{59.9f, "0:59"}, ClockCase{120, "2:00"},
                                           ClockCase{9.99f, "0:09"}, ClockCase{10, "0:10"}, ClockCase{0, "0:00"},
                                           ClockCase{-0.01f, "0:00"}, ClockCase{-75, "0:00"},
                                           ClockCase{std::numeric_limits<float>::quiet_NaN(), "0:00"}),
                         ::pp::test::CaseName());

// ----- [SECTION] start of the match

TEST(MainSystemStartTest, CountsTheMatchReportsAndSetsUp) {
    MatchScene f;
    profile().setInt(keys::numLvlPlayer, 6);
    profile().setInt(keys::firstGame, 2);
    f.build(120);
    float extraY = f.obj(f.extraTime).position().y;
    f.step();
    EXPECT_EQ(profile().getInt(keys::numLvlPlayer), 7);
    EXPECT_EQ(profile().getInt(keys::firstGame), 3);
    EXPECT_EQ(f.ms().halfTime, 60);
    EXPECT_EQ(f.ms().timer, 1);
    EXPECT_EQ(f.ms().Hero, f.hero);
    EXPECT_EQ(f.ms().t_timer, f.tTimer);
    EXPECT_EQ(f.obj(f.extraTime).position().y, extraY + 9999);
    EXPECT_EQ(f.probe().count("ShowBanner"), 1);
    auto tapped = analytics::takeTapped();
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0].name, "level_start");
    // The report carries 7, so the counter is raised before level_start is sent.
    EXPECT_EQ(tapped[0].params, levelSet(7, std::string("0")));
}

TEST(MainSystemStartTest, FirstGameStopsAtFour) {
    // 3 becomes 4, while 4 and 9 stay: the counter stops growing above 3, but a larger stored
    // value is not pulled back.
    for (int before : {3, 4, 9}) {
        MatchScene f;
        profile().setInt(keys::firstGame, before);
        f.build();
        f.step();
        EXPECT_EQ(profile().getInt(keys::firstGame), before <= 3 ? before + 1 : before) << before;
    }
}

TEST(MainSystemStartTest, StartsWithoutAdsBridge) {
    MatchScene f;
    test::LogCapture log;
    f.build(120, Ads::none);
    f.step(3);
    EXPECT_EQ(log.count("error"), 0);
    EXPECT_EQ(profile().getInt(keys::numLvlPlayer), 1);
}

// A match started on its own has no ads bridge: its buttons act as when no ad is ready, quietly.
TEST(MainSystemPressTest, ButtonsWithoutAdsBridgeLogNothing) {
    for (const char* button : {"b_receivex2", "b_toMainMenu", "b_getit", "b_crowd", "b_nocrowd"}) {
        SCOPED_TRACE(button);
        MatchScene f;
        f.build(120, MatchScene::Ads::none);
        f.step();
        test::LogCapture log;
        ObjectRef panel = f.endLevel;
        if (std::string(button) == "b_getit") panel = f.extraTimeOffer;
        if (std::string(button) == "b_crowd" || std::string(button) == "b_nocrowd") panel = f.rewardCrowdGame;
        f.ms().ht2 = MainSystem::kOfferShown;  // the half-time offer is up
        ObjectRef shown = f.world.clone(panel, f.obj(f.gui).position(), quat(1, 0, 0, 0), f.gui);
        f.obj(shown).setActive(true);
        f.world.time().timeScale = 0;
        f.step();
        ASSERT_TRUE(f.press(button));
        f.step();
        EXPECT_EQ(log.count("error"), 0) << ::testing::PrintToString(log.lines);
    }
}

// ----- [SECTION] first press and buttons

TEST(MainSystemPressTest, AnyTapStartsTheHeroAndDropsTheTutorial) {
    MatchScene f;
    f.build();
    f.step();
    EXPECT_FALSE(f.heroC().StartedGame);
    f.tap();  // hits nothing
    EXPECT_TRUE(f.heroC().StartedGame);
    EXPECT_EQ(f.ms().tutorBool, 1);
    // Frames last 0.25 s. The press frame and the next four make 1.25 s, short of 1.5; one more
    // reaches it and the tutorial goes.
    f.stepSeconds(1.0f);  // the press frame counts towards the 1.5 s
    EXPECT_TRUE(f.tutorial.exists());
    f.stepSeconds(0.25f);
    EXPECT_FALSE(f.tutorial.exists());
}

// On a desktop the first direction key starts the hero as a first tap does; a key held while
// the hero already walks changes nothing here.
TEST(MainSystemPressTest, ADirectionKeyIsTheFirstPressToo) {
    for (vec2 key : {vec2(0, 1), vec2(-1, 0)}) {
        MatchScene f;
        f.build();
        f.step();
        EXPECT_FALSE(f.heroC().StartedGame);
        f.world.input().keyAxes = key;
        f.step();
        f.world.input().keyAxes = vec2(0);
        EXPECT_TRUE(f.heroC().StartedGame);
        EXPECT_EQ(f.ms().tutorBool, 1);
        f.stepSeconds(1.5f);
        EXPECT_FALSE(f.tutorial.exists());
    }
}

TEST(MainSystemPressTest, ButtonPressPlaysClickAndAttachesPressEffect) {
    MatchScene f;
    f.build();
    f.step();
    f.ms().GameFinished();
    f.step();
    ObjectRef bt = f.world.find("b_receivex2");
    ASSERT_TRUE(bt.exists());
    ASSERT_TRUE(f.press("b_receivex2"));
    EXPECT_EQ(f.obj(f.sys).get<AudioSource>()->playCount, 1);
    EXPECT_NE(f.obj(bt).get<ButtonClickEffect>(), nullptr);
    EXPECT_EQ(f.ms().timer, MainSystem::kTimerIdle);
    EXPECT_EQ(f.probe().count("ShowRewarded 2"), 1);
}

TEST(MainSystemPressTest, UntaggedButtonIsNotPressed) {
    MatchScene f;
    f.build();
    f.step();
    f.ms().GameFinished();
    f.step();
    ObjectRef bt = f.world.find("b_receivex2");
    // The button keeps its place and collider; losing the tag is enough for the press to have
    // neither effect nor sound.
    f.obj(bt).setTag("Untagged");
    f.press("b_receivex2");
    EXPECT_EQ(f.probe().count("ShowRewarded 2"), 0);
    EXPECT_EQ(f.obj(f.sys).get<AudioSource>()->playCount, 0);
}

TEST(MainSystemPressTest, ToMainMenuResumesAndLoadsMenu) {
    MatchScene f;
    f.build();
    f.step();
    f.ms().GameFinished();
    // The match is held here as behind a result panel. Leaving has to set the scale back to 1, or
    // the menu would start with time standing still.
    f.world.time().timeScale = 0;
    f.step();
    f.press("b_toMainMenu");
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_EQ(f.world.sceneName(), "menu");
}

TEST(MainSystemPressTest, NoCrowdIsIgnoredBeforeTheOffer) {
    MatchScene f;
    f.build();
    {
        SceneBuilder b(f.world);
        // Puts the button into the scene without its panel. The press does hit it, yet with ht2
        // still 0 no second half begins and no ad is asked for.
        b.object("b_nocrowd").at({0, 0, 0}).tag("Button").layer(World::kLayerUI).add<BoxCollider>();
    }
    f.step();
    ASSERT_TRUE(f.press("b_nocrowd"));
    EXPECT_EQ(f.ms().stepGame, 0);
    EXPECT_EQ(f.ms().ht2, 0);
    EXPECT_EQ(f.probe().count("ShowInterstitial half_time"), 0);
}

// ----- [SECTION] half-time

TEST(MainSystemHalfTimeTest, WarningHoldOfferAndDecline) {
    MatchScene f;
    f.build(120);
    f.step();
    // The clock falls in steps of 0.25, which floats hold exactly, so exact comparison works.
    // Stopping below 65.001 leaves it at 65.0, and the warning needs a value below that.
    f.runClockBelow(65.0f + 0.001f);  // 65.0: not yet
    EXPECT_EQ(f.ms().gameTimer, 65.0f);
    EXPECT_EQ(f.ms().ht, 0);
    f.step();  // 64.75
    EXPECT_EQ(f.ms().ht, 1);
    ObjectRef warn = f.world.find("halfTimerGobj");
    ASSERT_TRUE(warn.exists());
    EXPECT_EQ(f.obj(warn).parent(), f.cam);
    // The text counts to the half-time mark and drops fractions: 64.75 - 60 = 4.75 shows 4, and
    // 60.75 shows 0.
    EXPECT_EQ(f.text("t_timerHalf"), "4 sec");
    f.runClockBelow(61);
    EXPECT_EQ(f.text("t_timerHalf"), "0 sec");
    EXPECT_EQ(f.timeScale(), 1);

    // ht goes from 0 over 1 for the warning to 2 for the hold; ht2 goes from 0 over 1 for the
    // offer to 2 once it is settled. While held, the clock keeps 59.75 through five frames.
    f.runClockBelow(60);  // 59.75: held
    EXPECT_EQ(f.timeScale(), 0);
    EXPECT_EQ(f.ms().ht, 2);
    EXPECT_TRUE(f.world.find("tapToContinue").exists());
    EXPECT_FALSE(warn.exists());
    f.step(5);
    EXPECT_EQ(f.ms().gameTimer, 59.75f);

    f.tap();  // first press opens the offer
    EXPECT_EQ(f.ms().ht2, 1);
    ObjectRef offer = f.world.find("rewardCrowdGame");
    ASSERT_TRUE(offer.exists());
    EXPECT_EQ(f.obj(offer).localPosition(), vec3(0));
    f.step();  // runs at the offer's time scale 1, then holds again until settled
    EXPECT_EQ(f.timeScale(), 0);
    EXPECT_EQ(f.ms().gameTimer, 59.5f);

    // Declining settles the offer: the second half begins, the hold ends, an ad is asked for and
    // both panels go. The timer is set to 5.113, the countdown that the offer at the end of time
    // uses.
    ASSERT_TRUE(f.press("b_nocrowd"));
    EXPECT_EQ(f.ms().stepGame, 1);
    EXPECT_EQ(f.ms().ht2, 2);
    EXPECT_EQ(f.ms().timer, 5.113f);
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_EQ(f.probe().count("ShowInterstitial half_time"), 1);
    EXPECT_FALSE(f.world.find("tapToContinue").exists());
    EXPECT_FALSE(f.world.find("rewardCrowdGame").exists());
    f.step();
    EXPECT_EQ(f.ms().gameTimer, 59.25f);  // the second half runs
}

TEST(MainSystemHalfTimeTest, CrowdRewardResumesWithTwentyMorePets) {
    MatchScene f;
    f.build(120);
    f.step();
    f.heroC().countPet = 7;
    f.runClockBelow(60);
    f.tap();
    ASSERT_TRUE(f.press("b_crowd"));
    EXPECT_EQ(f.probe().count("ShowRewarded 5"), 1);
    // The reward message is sent here in the bridge's place. 7 pets become 27, and CreateMinionUpd
    // asks the hero to create them.
    EXPECT_TRUE(f.world.send(f.sys, "GetRewardCrowd"));  // the bridge's answer to code 5
    EXPECT_EQ(f.heroC().countPet, 27);
    EXPECT_TRUE(f.heroC().CreateMinionUpd);
    EXPECT_EQ(f.ms().stepGame, 1);
    EXPECT_EQ(f.ms().timer, 5.113f);
    EXPECT_EQ(f.ms().ht2, 2);
    EXPECT_EQ(f.timeScale(), 1);
    f.step();
    EXPECT_FALSE(f.world.find("rewardCrowdGame").exists());
    EXPECT_EQ(f.probe().count("ShowInterstitial half_time"), 0);
}

TEST(MainSystemHalfTimeTest, BeatenHeroBeforeHalfTimeGetsNoOffers) {
    MatchScene f;
    f.build(120);
    f.step(10);
    f.world.send(f.sys, "GameFinished");
    EXPECT_EQ(f.ms().stepGame, 3);
    // stepGame 3 closes the later phases. The clock still runs down past 60 and 0, but there is no
    // warning, no hold, no offer and no second report.
    f.runClockBelow(-1);
    EXPECT_EQ(f.ms().ht, 0);
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_FALSE(f.world.find("ExtraTime").exists());
    EXPECT_EQ(f.events("level_finish").size(), 1u);
}

// ----- [SECTION] end of time

TEST(MainSystemEndOfTimeTest, NoAdReadyFinishesAtOnce) {
    for (Ads mode : {Ads::notReady, Ads::none}) {
        MatchScene f;
        f.build(120, mode);
        f.step();
        f.secondHalfAt(0.1f);
        f.step();
        EXPECT_EQ(f.ms().stepGame, 3);
        EXPECT_EQ(f.ms().timer, MainSystem::kTimerIdle);
        EXPECT_EQ(f.timeScale(), 0);  // stays held behind the result panel
        EXPECT_TRUE(f.world.find("EndLevel").exists());
        EXPECT_FALSE(f.pauseButton.exists()) << "nothing left to pause";
        f.step();
        EXPECT_FALSE(f.world.find("ExtraTime").exists());
        EXPECT_FALSE(f.extraTime.exists());
    }
}

TEST(MainSystemEndOfTimeTest, OfferCountsDownAndFinishes) {
    MatchScene f;
    f.build(120, Ads::ready);
    f.step();
    // Read after the start, so this is the lifted height; the offer brings the panel back down by
    // 9999.
    float extraY = f.obj(f.extraTime).position().y;
    f.secondHalfAt(0.1f);
    f.step();
    ObjectRef offer = f.world.find("ExtraTime");
    ASSERT_TRUE(offer.exists());
    EXPECT_EQ(f.obj(offer).parent(), f.gui);
    EXPECT_EQ(f.obj(offer).position(), f.obj(f.gui).position());
    EXPECT_EQ(f.obj(f.extraTime).position().y, extraY - 9999);
    EXPECT_EQ(f.timeScale(), 0);
    EXPECT_FLOAT_EQ(f.ms().timer, 5.113f - 0.25f);
    f.step();
    // The timer runs although the match is held. The bar shows the value from before this frame's
    // step, 4.863 / 5, about 0.97.
    EXPECT_FLOAT_EQ(f.fill(), (5.113f - 0.25f) / 5);
    // 20 frames in all leave 5.113 - 5 = 0.113, so the offer still stands; the 21st takes it below
    // zero.
    f.step(18);
    EXPECT_EQ(f.ms().stepGame, 1);
    f.step();  // 5.113 - 21 * 0.25 < 0
    EXPECT_EQ(f.ms().stepGame, 3);
    EXPECT_TRUE(f.world.find("EndLevel").exists());
}

TEST(MainSystemEndOfTimeTest, DeclineFinishes) {
    MatchScene f;
    f.build(120, Ads::ready);
    f.step();
    f.secondHalfAt(0.1f);
    f.step();
    ASSERT_TRUE(f.press("b_nothx"));
    EXPECT_EQ(f.ms().stepGame, 3);
    EXPECT_EQ(f.ms().continues, 0);
}

TEST(MainSystemEndOfTimeTest, BoughtExtraTimeRunsAnotherHalf) {
    MatchScene f;
    f.build(120, Ads::ready);
    f.step();
    f.secondHalfAt(0.1f);
    f.step();
    ASSERT_TRUE(f.press("b_getit"));
    EXPECT_GT(f.ms().timer, 9990);  // parked: far from running out
    EXPECT_EQ(f.fill(), 1);
    EXPECT_EQ(f.probe().count("ShowRewarded 1"), 1);
    // 40 frames are 10 s, about twice the offer's time, so an unparked timer would have finished
    // the match here.
    f.step(40);  // the ad is showing: parked, nothing ends
    EXPECT_EQ(f.ms().stepGame, 1);

    // The height of the system object serves as a mailbox: 1 pays the extra half. Handling it sets
    // the height to -1, so the next frame does not find the payment again.
    f.obj(f.sys).setPosition({0, 1, 0});  // the bridge pays code 1
    f.step();
    EXPECT_EQ(f.ms().continues, 1);
    EXPECT_EQ(f.ms().stepGame, 2);
    EXPECT_EQ(f.ms().gameTimer, 60);
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_EQ(f.obj(f.sys).position(), vec3(0, -1, 0));
    f.step();
    EXPECT_FALSE(f.world.find("ExtraTime").exists());

    analytics::clearTapped();
    f.runClockBelow(0);
    EXPECT_EQ(f.ms().stepGame, 3);
    EXPECT_EQ(f.timeScale(), 0);
    auto fin = f.events("level_finish");
    ASSERT_EQ(fin.size(), 1u);
    EXPECT_EQ(std::get<int>(fin[0].params.back().second), 1);  // "continue"
}

// ----- [SECTION] result and gold

TEST(MainSystemResultTest, QuarterOfScoreAsGoldAndDoubledByMailbox) {
    MatchScene f;
    f.build();
    f.step();
    profile().setInt(keys::gold, 10);
    // 450 / 4 = 112.5, cut to 112, so 10 becomes 122. The payment with code 2 adds the same 112
    // again, which makes 234, and leaves for the menu.
    f.heroC().scoreAll = 450;
    float timerY = f.obj(f.tTimer).position().y;
    f.ms().GameFinished();
    EXPECT_EQ(f.ms().receiveGold, 112);
    EXPECT_EQ(f.text("t_yourCoins"), "112");
    EXPECT_EQ(profile().getInt(keys::gold), 122);
    EXPECT_EQ(f.obj(f.tTimer).position().y, timerY + 999);
    ObjectRef panel = f.world.find("EndLevel");
    ASSERT_TRUE(panel.exists());
    EXPECT_EQ(f.obj(panel).parent(), f.gui);

    f.world.time().timeScale = 0;
    f.obj(f.sys).setPosition({0, 5, 0});  // the bridge pays code 2
    f.step();
    EXPECT_EQ(profile().getInt(keys::gold), 234);
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_EQ(f.world.sceneName(), "menu");
}

// Gold near the top of the 32-bit range stays there through the reward and the doubled one.
TEST(MainSystemResultTest, GoldSaturatesInsteadOfWrapping) {
    struct Case {
        int gold, scoreAll, afterResult, afterDoubled;
    };
    // First case: 16100 / 4 = 4025 would pass the limit of 2147483647, which is 647 away. Second:
    // 2000 fits and gives 2147482000, and the next 2000 is cut off at the limit. Third: already
    // full, nothing changes.
    for (Case c : {Case{2147483000, 16100, 2147483647, 2147483647}, Case{2147480000, 8000, 2147482000, 2147483647},
                   Case{2147483647, 2147483647, 2147483647, 2147483647}}) {
        SCOPED_TRACE(c.gold);
        MatchScene f;
        f.build();
        f.step();
        profile().setInt(keys::gold, c.gold);
        f.heroC().scoreAll = c.scoreAll;
        f.ms().GameFinished();
        EXPECT_EQ(profile().getInt(keys::gold), c.afterResult);
        f.world.time().timeScale = 0;
        f.obj(f.sys).setPosition({0, 5, 0});  // the bridge pays code 2
        f.step();
        EXPECT_EQ(profile().getInt(keys::gold), c.afterDoubled);
    }
}

TEST(MainSystemResultTest, DoubledRewardShowsTwiceTheGold) {
    MatchScene f;
    f.build();
    f.step();
    f.heroC().scoreAll = 450;
    f.ms().GameFinished();
    f.ms().Reward2x();
    // The cut quarter is doubled, 2 * 112 = 224, not the score halved, which would give 225.
    EXPECT_EQ(f.text("t_yourCoins"), "224");
}

TEST(MainSystemResultTest, TwoReportsOfTheBeatenHeroPayOnce) {
    MatchScene f;
    f.build();
    f.step();
    analytics::clearTapped();
    f.heroC().scoreAll = 450;
    f.heroC().countPet = 30;
    f.world.send(f.sys, "GameFinished");
    f.world.send(f.sys, "GameFinished");
    EXPECT_EQ(profile().getInt(keys::gold), 112);
    EXPECT_EQ(profile().getInt(keys::maxPet), 30);
    EXPECT_EQ(f.obj(f.gui).childCount(), 1);
    EXPECT_EQ(f.events("level_finish").size(), 1u);
}

TEST(MainSystemResultTest, MaxPetOnlyGrows) {
    MatchScene f;
    f.build();
    f.step();
    profile().setInt(keys::maxPet, 50);
    f.heroC().countPet = 30;
    f.ms().GameFinished();
    EXPECT_EQ(profile().getInt(keys::maxPet), 50);
}

// ----- [SECTION] analytics

struct FinishCase {
    // time is the elapsed seconds without their fraction. progress matches the share of a 120 s
    // match in percent and is not capped at 100: 150.7 s gives 125, 59.9 s gives 49.
    float elapsed;
    int time, progress;
};
void PrintTo(const FinishCase& c, std::ostream* os) { ::pp::test::printFields(os, c.elapsed, c.time, c.progress); }
class MainSystemAnalyticsTest : public ::testing::TestWithParam<FinishCase> {};

TEST_P(MainSystemAnalyticsTest, LevelFinishCarriesLevelAndResultSets) {
    MatchScene f;
    profile().setInt(keys::numLvlPlayer, 2);
    f.build();
    f.step();
    f.ms().timerMetrica = GetParam().elapsed;
    f.ms().GameFinished();
    auto tapped = analytics::takeTapped();
    ASSERT_EQ(tapped.size(), 2u);
    EXPECT_EQ(tapped[0].name, "level_start");
    EXPECT_EQ(tapped[1].name, "level_finish");
    analytics::Params want = levelSet(3, 0);
    want.push_back({"result", std::string("win")});
    want.push_back({"time", GetParam().time});
    want.push_back({"progress", GetParam().progress});
    want.push_back({"continue", 0});
    EXPECT_EQ(tapped[1].params, want);
}

INSTANTIATE_TEST_SUITE_P(Values, MainSystemAnalyticsTest,
                         ::testing::Values(FinishCase{0, 0, 0}, FinishCase{150.7f, 150, 125},
                                           FinishCase{59.9f, 59, 49}),
                         ::pp::test::CaseName());

TEST(MainSystemAnalyticsTest, ElapsedTimeStopsWhileHeld) {
    MatchScene f;
    f.build();
    f.step(4);  // 1 s
    f.world.time().timeScale = 0;
    f.step(8);
    EXPECT_EQ(f.ms().timerMetrica, 1.0f);
}

// ----- [SECTION] boosts

TEST(MainSystemBoostTest, SpawnsNearASpawnPointEveryFewSeconds) {
    MatchScene f;
    f.build();
    f.step();
    // Falls below zero in the next frame, which spawns one boost and draws a new whole wait of 3
    // to 5 seconds.
    f.ms().boostTimer = 0.1f;
    f.step();
    auto timer = f.ms().boostTimer;
    EXPECT_TRUE(timer == 3 || timer == 4 || timer == 5) << timer;
    int clones = 0;
    for (ObjectRef r : f.world.findWithTag("Untagged")) {
        auto& o = f.obj(r);
        if (o.name() != "boostT") continue;
        ++clones;
        vec3 p = o.position();
        EXPECT_EQ(p.z > 40 - 2.22f && p.z < 40 + 2.22f, true);
        // The spawn points stand at x = 40, 50 and 60. This folds x onto the distance from the
        // nearest one: 51.5 gives 16.5, modulo 10 is 6.5, minus 5 is 1.5. Adding 5 first keeps the
        // argument positive for a boost slightly left of 40.
        float dx = std::fmod(p.x - 40 + 5, 10.0f) - 5;
        EXPECT_LE(std::abs(dx), 2.22f);
    }
    EXPECT_EQ(clones, 1);
}

// Draws at creation, like scenery parts a boost model may carry.
struct DrawsAtCreation : ComponentOf<DrawsAtCreation> {
    static constexpr const char* kName = "DrawsAtCreation";
    // Takes one number from the world's generator, so a clone that carries this component shifts
    // every later draw by one.
    void onCreate() override { world().random().range(0, 1000); }
};

TEST(MainSystemBoostTest, OffsetIsDrawnAfterTheClonesOwnDraws) {
    MatchScene f;
    f.build();
    f.step();
    // Adding the component draws at once, so the generator is reseeded after it.
    f.obj(f.boost).add<DrawsAtCreation>();
    f.world.random().reseed(7);
    // Replays the order with the same seed: the point, then the clone's own draw, then the offset.
    // Were the offset drawn before cloning, it would take the second number and x would differ.
    Random ref(7);
    int point = ref.range(0, 2);
    ref.range(0, 1000);  // the clone's creation
    float dx = ref.range(-2.21f, 2.21f);
    f.ms().boostTimer = -1;
    f.step();
    int clones = 0;
    for (ObjectRef r : f.world.findWithTag("Untagged")) {
        if (f.obj(r).name() != "boostT" || r == f.boost) continue;
        ++clones;
        EXPECT_FLOAT_EQ(f.obj(r).position().x, 40.0f + 10.0f * float(point) + dx);
    }
    EXPECT_EQ(clones, 1);
}

TEST(MainSystemBoostTest, SceneWithoutSpawnPointsLogsOnce) {
    MatchScene f;
    f.build();
    for (ObjectRef r : f.world.findWithTag("ItemRespawn")) f.world.destroy(r);
    test::LogCapture log;
    f.step();
    for (int i = 0; i < 3; ++i) {
        f.ms().boostTimer = -1;
        f.step();
    }
    // Three boosts come due, but the missing points are reported once instead of every few
    // seconds.
    EXPECT_EQ(log.count("ItemRespawn"), 1);
}

// ----- [SECTION] ButtonsAfterLevel

struct AfterLevelScene : MatchScene {
    // Brings the match to its result panel with the start already run, then leaves the main system
    // switched off. GameFinished is a direct call and works on a disabled component.
    AfterLevelScene() {
        build();
        {
            SceneBuilder b(world);
            b.object("ButtonsAfterLevel").add<ButtonsAfterLevel>();
        }
        step();
        ms().enabled = false;  // only the component under test reads the pointer
        ms().GameFinished();
        step();
    }
    // Holds the pointer on a button for a number of frames. pointerDown is true in the first frame
    // alone, as with a real press, while pointerHeld lasts, so the two can be told apart.
    void hold(const std::string& name, int frames) {
        ObjectRef bt = world.find(name);
        world.input().pointer = world.worldToScreen(obj(bt).position());
        world.input().pointerHeld = true;
        world.input().pointerDown = true;
        for (int i = 0; i < frames; ++i) {
            step();
            world.input().pointerDown = false;
        }
        world.input().pointerHeld = false;
    }
};

TEST(ButtonsAfterLevelTest, RepeatsTheRequestEveryHeldFrame) {
    AfterLevelScene f;
    f.world.time().timeScale = 0;
    f.hold("b_receivex2", 3);
    // Three held frames give three requests, since this component follows pointerHeld and not the
    // moment of pressing.
    EXPECT_EQ(f.probe().count("ShowRewarded 2"), 3);
    EXPECT_EQ(f.timeScale(), 1);
    f.step(2);  // released
    EXPECT_EQ(f.probe().count("ShowRewarded 2"), 3);
}

TEST(ButtonsAfterLevelTest, GetItAndMainMenu) {
    AfterLevelScene f;
    {
        SceneBuilder b(f.world);
        // b_getit belongs to the extra-time offer, which this scene does not show, so a button of
        // that name is placed by hand.
        b.object("b_getit").at({0, 2, 0}).tag("Button").layer(World::kLayerUI).add<BoxCollider>();
    }
    f.hold("b_getit", 2);
    EXPECT_EQ(f.probe().count("ShowRewarded 1"), 2);
    f.world.time().timeScale = 0;
    f.hold("b_toMainMenu", 1);
    EXPECT_EQ(f.probe().count("ShowInterstitial to_main_menu"), 1);
    EXPECT_EQ(f.world.sceneName(), "menu");
}

TEST(ButtonsAfterLevelTest, IgnoresUntaggedAndMisses) {
    AfterLevelScene f;
    f.obj(f.world.find("b_receivex2")).setTag("Untagged");
    f.hold("b_receivex2", 2);
    f.world.input().pointer = {5, 5};
    f.world.input().pointerHeld = true;
    f.step();
    EXPECT_TRUE(f.probe().calls.size() == 1);  // the start's banner only
}

}  // namespace

// ----- [SECTION] pause

// Each way to pause holds the match under the pause panel with the clock standing; "Resume"
// counts three seconds down in unscaled time, the clock still standing, then the match runs on.
TEST(MainSystemPauseTest, EveryWayToPauseHoldsTheClockAndResumeCountsDownFirst) {
    for (const char* how : {"button", "escape", "p", "focus"}) {
        SCOPED_TRACE(how);
        MatchScene f;
        f.build(120);
        f.stepSeconds(2);
        const std::string h = how;
        if (h == "button") {
            ASSERT_TRUE(f.press("b_pause"));
        }
        Input& in = f.world.input();
        if (h == "escape") in.cancelled = true;
        if (h == "p") in.pauseKey = true;
        if (h == "focus") in.focused = false;
        if (h != "button") f.step();
        in.focused = true;  // the fixture's frames keep their input: let go of the keys
        in.cancelled = in.pauseKey = false;
        EXPECT_EQ(f.ms().paused, 1);
        EXPECT_EQ(f.timeScale(), 0);
        ASSERT_TRUE(f.world.find("pausePanel").exists());
        const float held = f.ms().gameTimer;
        f.stepSeconds(5);
        EXPECT_EQ(f.ms().gameTimer, held);
        EXPECT_FALSE(f.heroC().StartedGame);  // the pause button is no first press
        ASSERT_TRUE(f.press("b_resume"));
        EXPECT_FALSE(f.world.find("pausePanel").exists());
        EXPECT_EQ(f.ms().paused, 2);
        EXPECT_EQ(f.text("t_resumeCount"), "3");
        f.stepSeconds(1.25f);
        EXPECT_EQ(f.text("t_resumeCount"), "2");
        EXPECT_EQ(f.ms().gameTimer, held);
        f.stepSeconds(1.75f);
        EXPECT_EQ(f.ms().paused, 0);
        EXPECT_EQ(f.text("t_resumeCount"), "");
        EXPECT_EQ(f.timeScale(), 1);
        f.step();
        EXPECT_EQ(f.ms().gameTimer, held - 0.25f);
    }
}

// Escape or P on the pause panel resumes; "Menu" there leaves the match as the result panel's does.
TEST(MainSystemPauseTest, TheKeyResumesAndMenuLeavesTheMatch) {
    MatchScene f;
    f.build(120);
    f.step();
    f.world.input().pauseKey = true;
    f.step();
    f.world.input().pauseKey = false;
    EXPECT_EQ(f.ms().paused, 1);
    f.world.input().cancelled = true;
    f.step();
    f.world.input().cancelled = false;
    EXPECT_EQ(f.ms().paused, 2);
    f.stepSeconds(3);
    f.world.send(f.sys, "Pause");
    EXPECT_EQ(f.ms().paused, 1);
    ASSERT_TRUE(f.press("b_toMainMenu"));
    EXPECT_EQ(f.timeScale(), 1);
    EXPECT_EQ(f.probe().count("ShowInterstitial to_main_menu"), 1);
}

// During the count-down after Resume, every way to pause brings the panel back and holds the clock.
TEST(MainSystemPauseTest, EveryWayToPauseWorksDuringTheCountDown) {
    for (const char* how : {"button", "escape", "p", "focus"}) {
        SCOPED_TRACE(how);
        MatchScene f;
        f.build(120);
        f.stepSeconds(2);
        ASSERT_TRUE(f.press("b_pause"));
        ASSERT_TRUE(f.press("b_resume"));
        f.stepSeconds(1);
        ASSERT_EQ(f.ms().paused, 2);
        const float held = f.ms().gameTimer;
        const std::string h = how;
        Input& in = f.world.input();
        if (h == "button") {
            ASSERT_TRUE(f.press("b_pause"));
        }
        if (h == "escape") in.cancelled = true;
        if (h == "p") in.pauseKey = true;
        if (h == "focus") in.focused = false;
        if (h != "button") f.step();
        in.focused = true;
        in.cancelled = in.pauseKey = false;
        EXPECT_EQ(f.ms().paused, 1);
        EXPECT_TRUE(f.world.find("pausePanel").exists());
        EXPECT_EQ(f.text("t_resumeCount"), "");
        f.stepSeconds(4);
        EXPECT_EQ(f.ms().gameTimer, held);
    }
}

// Paused before the first press, the first-press hint waits hidden, since its place is under the
// pause panel; Resume shows it again and the first press still takes it away.
TEST(MainSystemPauseTest, TheHintWaitsHiddenWhileThePausePanelShows) {
    MatchScene f;
    f.build(120);
    f.step();
    f.world.input().focused = false;  // the tab hidden, as the page tells it
    f.step();
    f.world.input().focused = true;
    ASSERT_EQ(f.ms().paused, 1);
    EXPECT_FALSE(f.obj(f.tutorial).activeSelf());
    ASSERT_TRUE(f.press("b_resume"));
    EXPECT_TRUE(f.obj(f.tutorial).activeSelf());
    ASSERT_TRUE(f.press("b_pause"));  // again during the count-down
    EXPECT_FALSE(f.obj(f.tutorial).activeSelf());
    ASSERT_TRUE(f.press("b_resume"));
    f.stepSeconds(3.5f);
    ASSERT_EQ(f.ms().paused, 0);
    f.tap();
    EXPECT_TRUE(f.heroC().StartedGame);
    f.stepSeconds(2);
    EXPECT_FALSE(f.tutorial.exists()) << "the first press takes the hint away";
}

// No pause while something else holds the match or covers it: half-time and its offer, the end of
// time and its offer, the result panel, a video.
TEST(MainSystemPauseTest, NeverWhileAVideoOrAnOfferIsOnScreen) {
    auto refused = [](MatchScene& f) {
        f.world.send(f.sys, "Pause");
        f.world.input().pauseKey = true;
        f.step();
        f.world.input().pauseKey = false;
        return f.ms().paused == 0 && !f.world.find("pausePanel").exists();
    };
    {
        MatchScene f;  // held at half-time, then its offer
        f.build(120);
        f.step();
        f.runClockBelow(60);
        EXPECT_TRUE(refused(f));
        f.tap();
        EXPECT_TRUE(refused(f));
    }
    {
        MatchScene f;  // the result panel
        f.build(120);
        f.step();
        f.world.send(f.sys, "GameFinished");
        EXPECT_TRUE(refused(f));
    }
    {
        MatchScene f;  // a video on screen
        f.build(120);
        f.step();
        SceneBuilder(f.world).object("adVideo");
        EXPECT_TRUE(refused(f));
    }
}

// A pause during the extra-time offer holds its ring: the offer waits hidden behind the pause
// panel and comes back with the seconds it had, without a count-down (the offer holds the match).
TEST(MainSystemPauseTest, APauseHoldsTheExtraTimeRing) {
    MatchScene f;
    f.build(120, MatchScene::Ads::ready);
    f.step();
    f.secondHalfAt(0.1f);
    f.step(3);
    ObjectRef offer = f.world.find("ExtraTime");
    ASSERT_TRUE(offer.exists());
    const float left = f.ms().timer;
    ASSERT_LT(left, 5.0f);
    f.world.input().pauseKey = true;
    f.step();
    f.world.input().pauseKey = false;
    ASSERT_EQ(f.ms().paused, 1);
    EXPECT_EQ(f.obj(offer).localPosition(), kParkedUp);
    f.stepSeconds(30);
    EXPECT_EQ(f.ms().timer, left);
    EXPECT_FALSE(f.world.find("EndLevel").exists());
    ASSERT_TRUE(f.press("b_resume"));
    EXPECT_EQ(f.ms().paused, 0);
    EXPECT_EQ(f.obj(offer).localPosition(), vec3(0));
    EXPECT_EQ(f.timeScale(), 0);
    f.step();
    EXPECT_LT(f.ms().timer, left);
    f.stepSeconds(5);
    EXPECT_TRUE(f.world.find("EndLevel").exists()) << "the ring runs out as before";
}

// At the half-time hold a press on the pause button is the button's: it never brings the offer.
TEST(MainSystemPauseTest, ThePauseButtonIsNeverTheTapThatContinues) {
    MatchScene f;
    f.build(120);
    f.step();
    f.runClockBelow(60);
    ASSERT_TRUE(f.world.find("tapToContinue").exists());
    ASSERT_TRUE(f.press("b_pause"));
    EXPECT_EQ(f.ms().ht2, 0);
    EXPECT_FALSE(f.world.find("rewardCrowdGame").exists());
    EXPECT_EQ(f.ms().paused, 0);
    f.tap();
    EXPECT_EQ(f.ms().ht2, 1);
}

// After the count-down the hero has 1.5 s of grace shown by its shield: rivals cannot beat it
// (the shield rule) and farmers let it and its pets be. Only a pause gives it.
TEST(MainSystemPauseTest, ResumeGivesTheHeroAMomentOfGrace) {
    MatchScene f;
    f.build(120);
    f.stepSeconds(2);
    EXPECT_FALSE(f.ms().heroInGrace());
    f.heroC().iShield = -999;
    ASSERT_TRUE(f.press("b_pause"));
    ASSERT_TRUE(f.press("b_resume"));
    f.stepSeconds(2.75f);
    EXPECT_FALSE(f.ms().heroInGrace()) << "not during the count-down";
    f.step();
    ASSERT_EQ(f.ms().paused, 0);
    EXPECT_TRUE(f.ms().heroInGrace());
    EXPECT_GE(f.heroC().iShield, MainSystem::kGrace);

    SceneBuilder b(f.world);
    ObjectRef farmer = b.object("farmer").add<Farmer>();
    f.obj(farmer).get<Farmer>()->onContactBegin(Contact{f.hero, f.hero});
    EXPECT_TRUE(f.hero.exists()) << "a farmer does not catch the hero in its grace";

    f.stepSeconds(1.5f);
    EXPECT_FALSE(f.ms().heroInGrace());
    f.obj(farmer).get<Farmer>()->onContactBegin(Contact{f.hero, f.hero});
    f.step();
    EXPECT_FALSE(f.hero.exists()) << "after it, the farmer catches as before";
}
