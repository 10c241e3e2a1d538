// "See how" plays the lost match again from its tape: the replay's last frame before the loss has
// the hero where the loss left it with the same crowd, the same rival or farmer ends it, and the
// replay changes nothing stored and reports nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "../scene/SceneTestUtil.h"
#include "app/AutoPlayer.h"
#include "app/Runner.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "match/MatchReplay.h"
#include "match/MatchTape.h"
#include "match/SeeHow.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

// One autoplayed match on a seed, played until it ends, with the hero as the last frame before
// the loss left it.
struct PlayedMatch : test::WorldFixture {
    std::ostringstream out;
    app::AutoPlayer player{out};
    app::Runner runner{world, dt};
    vec3 heroAt{0};
    int heroCrowd = 0;
    bool lost = false;

    explicit PlayedMatch(int seed) {
        installProfile(std::make_unique<MemoryProfile>());
        profile().setInt(keys::firstStart, 1);
        analytics::clearTapped();
        scenes::registerAll();
        world.setScreenSize({720, 1280});
        world.random().reseed(uint64_t(seed));
        world.loadSceneNow("game");
        runner.autopilot = [this](World& w) { player(w, runner); };
    }
    void play() {
        for (long i = 0; i < 60L * 200 && !world.find("EndLevel").exists(); ++i) {
            if (auto* hero = world.findComponent<Controll>("Hero")) {
                heroAt = hero->gameObject().position();
                heroCrowd = hero->countPet;
            }
            runner.step();
        }
        lost = !world.find("Hero").exists();
    }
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
    int frames = 0;
    while (SeeHow::shown() && frames < 2000) {
        m.runner.step();
        ++frames;
    }
    EXPECT_FALSE(SeeHow::shown());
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
