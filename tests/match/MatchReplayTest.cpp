// "See how" plays the lost match again from its tape: the replay's last frame before the loss has
// the hero where the loss left it with the same crowd, the same rival or farmer ends it, and the
// replay changes nothing stored and reports nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "../scene/SceneTestUtil.h"
#include "app/AutoPlayer.h"
#include "app/Runner.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "match/MatchReplay.h"
#include "match/MatchTape.h"
#include "match/SeeHow.h"
#include "platform/ads/AdNetwork.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/SceneBuilder.h"
#include "scene/SpriteRenderer.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

// A seeded match, played until it ends (or `seconds` run out), with the hero as the last frame
// before the end left it; the autoplayer plays unless a fixture steers otherwise.
struct TapedMatch : test::WorldFixture {
    std::ostringstream out;
    app::AutoPlayer player{out};
    app::Runner runner{world, dt};
    vec3 heroAt{0};
    int heroCrowd = 0;
    bool lost = false;

    explicit TapedMatch(int seed) {
        installProfile(std::make_unique<MemoryProfile>());
        profile().setInt(keys::firstStart, 1);
        analytics::clearTapped();
        scenes::registerAll();
        world.setScreenSize({720, 1280});
        world.random().reseed(uint64_t(seed));
    }
    void play(long seconds) {
        for (long i = 0; i < 60L * seconds && !world.find("EndLevel").exists(); ++i) {
            if (auto* hero = world.findComponent<Controll>("Hero")) {
                heroAt = hero->gameObject().position();
                heroCrowd = hero->countPet;
            }
            runner.step();
        }
        lost = !world.find("Hero").exists();
    }
};

// One autoplayed match on a seed.
struct PlayedMatch : TapedMatch {
    explicit PlayedMatch(int seed) : TapedMatch(seed) {
        world.loadSceneNow("game");
        runner.autopilot = [this](World& w) { player(w, runner); };
    }
    void play() { TapedMatch::play(200); }
    MatchTape& tape() { return *world.findComponent<MatchTape>("matchTape"); }
    MainSystem& ms() { return *world.findComponent<MainSystem>("_MainSystem"); }
};

}  // namespace

struct LossCase {
    int seed;
    int ending;  // MainSystem::Ending
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << "seed " << c.seed << " ending " << c.ending; }
class MatchReplayLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(MatchReplayLoss, TheReplaysLastFrameIsTheLossAndItTouchesNothing) {
    PlayedMatch m(GetParam().seed);
    m.play();
    ASSERT_TRUE(m.lost);
    ASSERT_EQ(m.ms().ending, GetParam().ending);
    ASSERT_TRUE(m.tape().over) << "the tape ends with the match";
    const MatchTape::Recording tape = m.tape().recorded;
    std::vector<int> stored;
    for (const std::string& k : MatchTape::intKeys()) stored.push_back(profile().getInt(k));
    const std::string name = profile().getString(keys::Nickname);
    analytics::clearTapped();

    MatchReplay replay(tape);
    replay.playTo(tape.frames.size() - 1);  // up to the frame of the loss
    MatchReplay::State before = replay.state();
    ASSERT_TRUE(before.heroInPlay);
    EXPECT_EQ(before.heroAt, m.heroAt) << "the hero stands where the loss found it";
    EXPECT_EQ(before.heroCrowd, m.heroCrowd);
    EXPECT_FALSE(before.over);
    replay.playTo(tape.frames.size());
    MatchReplay::State after = replay.state();
    EXPECT_FALSE(after.heroInPlay);
    EXPECT_TRUE(after.over);
    EXPECT_EQ(after.ending, m.ms().ending);
    EXPECT_EQ(after.eatenBy, m.ms().eatenBy) << "the same rival";

    EXPECT_EQ(&World::current(), &m.world);
    EXPECT_TRUE(analytics::takeTapped().empty()) << "the replay reports nothing";
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(profile().getInt(MatchTape::intKeys()[i]), stored[i]);
    EXPECT_EQ(profile().getString(keys::Nickname), name);
}

INSTANTIATE_TEST_SUITE_P(MatchReplay, MatchReplayLoss,
                         ::testing::Values(LossCase{10, MainSystem::kFarmer}, LossCase{11, MainSystem::kRival},
                                           LossCase{18, MainSystem::kRival}, LossCase{19, MainSystem::kFarmer}),
                         [](const ::testing::TestParamInfo<LossCase>& i) {
                             return "seed" + std::to_string(i.param.seed);
                         });

// "See how" shows the lost match's last six seconds at half speed in a world of its own, with
// the rival marked, then gives the screen back; the match behind it is left as it was. After a
// match that ran out of time there is nothing to show.
TEST(SeeHow, ShowsTheEndAtHalfSpeedThenGivesTheScreenBack) {
    PlayedMatch m(18);
    m.play();
    ASSERT_TRUE(m.lost);
    m.runner.autopilot = nullptr;  // the player watches
    m.runner.step();               // the result panel settles (it reports the place once)
    const long gold = profile().getInt(keys::gold);
    analytics::clearTapped();
    ASSERT_TRUE(SeeHow::start(m.world));
    World* replay = SeeHow::shown();
    ASSERT_NE(replay, nullptr);
    // (a handle resolves in the world that is current: the replay's objects are looked at in it)
    EXPECT_NE(replay->resolve(replay->find("seeHowMark")), nullptr) << "the rival is marked";
    EXPECT_NE(replay->resolve(replay->find("Hero")), nullptr) << "six seconds before the loss";
    // it says it is a replay the whole time it shows, and the match's pause button is not drawn
    auto captioned = [&] {
        World* shown = SeeHow::shown();
        SceneObject* c = shown ? shown->resolve(shown->find("replayCaption")) : nullptr;
        return c && c->activeInHierarchy();
    };
    auto* pause = replay->findComponent<SpriteRenderer>("b_pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->enabled);
    int frames = 0, uncaptioned = 0;
    while (SeeHow::shown() && frames < 2000) {
        uncaptioned += !captioned();
        m.runner.step();
        ++frames;
    }
    EXPECT_EQ(uncaptioned, 0);
    EXPECT_FALSE(SeeHow::shown());
    EXPECT_FALSE(m.world.find("replayCaption").exists()) << "the match never had it";
    const int shown = int(SeeHow::kSeconds * 60) * SeeHow::kSlowdown + SeeHow::kHoldFrames;
    EXPECT_NEAR(frames, shown, 4);
    EXPECT_TRUE(m.world.find("EndLevel").exists()) << "back to the result panel";
    EXPECT_EQ(profile().getInt(keys::gold), gold);
    for (const auto& e : analytics::takeTapped()) ADD_FAILURE() << "reported " << e.name;

    ASSERT_TRUE(SeeHow::start(m.world));
    m.world.input().pointerDown = true;  // a press ends it at once
    m.runner.step();
    EXPECT_FALSE(SeeHow::shown());

    PlayedMatch won(1);
    won.play();
    ASSERT_FALSE(won.lost);
    EXPECT_FALSE(SeeHow::start(won.world));
    EXPECT_EQ(SeeHow::shown(), nullptr);
}

// The result panel of a lost match plays the tape ahead, a slice a frame, so that a press on "See
// how" finds the replay at the shown part and shows it in the press's frame; "Menu" drops it, and
// a match that ran out of time plays nothing ahead.
TEST(SeeHow, TheResultPanelPlaysTheEndAheadOfThePress) {
    PlayedMatch m(18);
    m.play();
    ASSERT_TRUE(m.lost);
    m.runner.autopilot = nullptr;
    SeeHow::Progress p;
    m.runner.step();
    ASSERT_TRUE(SeeHow::progress(p));
    EXPECT_FALSE(p.shown);
    EXPECT_GT(p.played, 0u) << "played ahead from the panel's first frames";
    for (int i = 0; i < 600 && SeeHow::progress(p) && p.played < p.first; ++i) m.runner.step();
    ASSERT_EQ(p.played, p.first) << "ahead, up to the shown part and no further";
    EXPECT_EQ(p.end - p.first, 360u);
    EXPECT_EQ(SeeHow::shown(), nullptr) << "nothing shows before the press";
    auto heightOf = [](World& w, const char* name) {
        ObjectRef o = w.find(name);
        return o.exists() ? o->localPosition().y : 1e9f;
    };
    EXPECT_FLOAT_EQ(heightOf(m.world, "b_seeHow"), -0.4f) << "a lost match's panel offers it under x2";
    EXPECT_FLOAT_EQ(heightOf(m.world, "b_toMainMenu"), -0.62f) << "and Menu under it";

    auto press = [&](const char* name) {
        ObjectRef b = m.world.find(name);
        ASSERT_TRUE(b.exists()) << name;
        m.world.input().pointer = m.world.worldToScreen(b->position());
        m.world.input().pointerDown = m.world.input().pointerHeld = true;
        m.runner.step();
        m.world.input().pointerHeld = false;
    };
    press("b_seeHow");
    ASSERT_NE(SeeHow::shown(), nullptr) << "shown in the press's frame";
    ASSERT_TRUE(SeeHow::progress(p));
    EXPECT_EQ(p.played, p.first);
    while (SeeHow::shown()) m.runner.step();
    EXPECT_TRUE(m.world.find("EndLevel").exists());
    m.runner.step();
    ASSERT_TRUE(SeeHow::progress(p)) << "back on the panel, ready for another look";
    press("b_toMainMenu");
    EXPECT_FALSE(SeeHow::progress(p)) << "gone with its match";

    PlayedMatch won(1);
    won.play();
    ASSERT_FALSE(won.lost);
    won.runner.autopilot = nullptr;
    for (int i = 0; i < 5; ++i) won.runner.step();
    EXPECT_FALSE(SeeHow::progress(p));
    EXPECT_GT(heightOf(won.world, "b_seeHow"), 100.0f) << "parked out of view";
    EXPECT_FLOAT_EQ(heightOf(won.world, "b_toMainMenu"), -0.4f) << "Menu takes its place: no hole under x2";
}

namespace {

// A match from the start-up screen, with the ads bridge and the stand-in ad network, in which the
// player takes the offers (the half-time crowd, extra time) and watches each video to its end;
// otherwise the autoplayer plays.
struct PaidMatch : TapedMatch {
    int offerFrames = 0;
    bool letGo = false;

    explicit PaidMatch(int seed) : TapedMatch(seed) {
        ads::installNetwork(nullptr);
        world.loadSceneNow("startup");
        for (int i = 0; i < 600 && !world.find("GUI").exists(); ++i) runner.step();  // the bridge, a video loaded
        world.loadSceneNow("game");
        runner.autopilot = [this](World& w) { pilot(w); };
    }
    ~PaidMatch() {
        ads::installNetwork(nullptr);
        installProfile(nullptr);
    }
    void pilot(World& w) {
        Input& in = w.input();
        if (letGo) {
            in.pointerHeld = false;
            in.pointerUp = true;
            letGo = false;
            return;
        }
        if (w.find("adVideo").exists()) return;  // watched to its end
        const char* take = w.find("ExtraTime").exists()         ? "b_getit"
                           : w.find("rewardCrowdGame").exists() ? "b_crowd"
                                                                : nullptr;
        if (!take) {
            offerFrames = 0;
            return player(w, runner);
        }
        ObjectRef b = w.find(take);
        if (++offerFrames < 90 || !b.exists()) return;  // its buttons take a moment to become pressable
        in.pointer = w.worldToScreen(b->position());
        in.pointerDown = in.pointerHeld = true;
        letGo = true;
        offerFrames = 0;
    }
    void play() { TapedMatch::play(400); }
};

}  // namespace

// A match reached from the start-up screen, in which rewarded videos paid (the half-time crowd,
// extra time), replays exact: the frame before the end has the hero where it was with the same
// crowd, the match ends the same way (the same rival), and the replay stores nothing and reports
// nothing.
struct PaidCase {
    int seed;
    bool extraTime;  // besides the crowd, extra time was paid
    int ending;      // MainSystem::Ending
};
void PrintTo(const PaidCase& c, std::ostream* os) { *os << "seed " << c.seed; }
class MatchReplayPaid : public ::testing::TestWithParam<PaidCase> {};

TEST_P(MatchReplayPaid, WhatTheVideosPaidReplaysExact) {
    const PaidCase c = GetParam();
    PaidMatch m(c.seed);
    m.play();
    auto* tape = m.world.findComponent<MatchTape>("matchTape");
    auto* ms = m.world.findComponent<MainSystem>("_MainSystem");
    ASSERT_TRUE(tape && ms && tape->over);
    ASSERT_EQ(ms->ending, c.ending);
    const MatchTape::Recording rec = tape->recorded;
    ASSERT_EQ(rec.payments.size(), c.extraTime ? 2u : 1u);
    EXPECT_EQ(rec.payments[0].what, MatchTape::Paid::crowd);
    if (c.extraTime) {
        EXPECT_EQ(rec.payments[1].what, MatchTape::Paid::extraTime);
    }
    const std::string stored = profile().getString(keys::Nickname);
    std::vector<int> ints;
    for (const std::string& k : MatchTape::intKeys()) ints.push_back(profile().getInt(k));
    analytics::clearTapped();

    MatchReplay replay(rec);
    replay.playTo(rec.frames.size() - 1);
    MatchReplay::State before = replay.state();
    ASSERT_TRUE(before.heroInPlay);
    EXPECT_EQ(before.heroAt, m.heroAt);
    EXPECT_EQ(before.heroCrowd, m.heroCrowd);
    replay.playTo(rec.frames.size());
    MatchReplay::State after = replay.state();
    EXPECT_TRUE(after.over);
    EXPECT_EQ(after.heroInPlay, !m.lost);
    EXPECT_EQ(after.ending, ms->ending);
    EXPECT_EQ(after.eatenBy, ms->eatenBy);

    EXPECT_TRUE(analytics::takeTapped().empty()) << "the replay reports nothing";
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(profile().getInt(MatchTape::intKeys()[i]), ints[i]);
    EXPECT_EQ(profile().getString(keys::Nickname), stored);
}

INSTANTIATE_TEST_SUITE_P(MatchReplay, MatchReplayPaid,
                         ::testing::Values(PaidCase{3, false, MainSystem::kRival},
                                           PaidCase{2, true, MainSystem::kTime}),
                         [](const ::testing::TestParamInfo<PaidCase>& i) {
                             return "seed" + std::to_string(i.param.seed);
                         });
