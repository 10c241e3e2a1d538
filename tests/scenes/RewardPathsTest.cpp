// The rewarded videos of a match through the real scenes, as a player meets them: the half-time
// crowd offer (b_crowd: a watched video brings 20 pets), the extra-time offer (b_getit: a watched
// video brings 60 s more and counts a continue), and the doubled reward (b_receivex2) with the
// video closed early, which pays nothing more. The console presses what is drawn, the video's
// close button included; only the clock is moved on, to reach each moment.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/Runner.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "platform/ads/AdNetwork.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/World.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

struct RealMatch {
    World world;
    app::Runner runner{world, 1.0f / 60};
    std::ostringstream out, err;
    app::Console console{runner, out, err};
    int line = 0;

    RealMatch() {
        world.makeCurrent();
        installProfile(std::make_unique<MemoryProfile>());
        ads::installNetwork(nullptr);
        analytics::clearTapped();
        scenes::registerAll();
        world.setScreenSize({720, 1280});
        world.random().reseed(2);
        world.loadSceneNow("startup");
        run("until GUI 10");  // the start-up screen made the ads bridge and loaded a video
        run("load game");
        run("seconds 1");
        run("tap 360 1100");  // the first tap
    }
    ~RealMatch() {
        ads::installNetwork(nullptr);
        installProfile(nullptr);
    }
    void run(const std::string& l) { EXPECT_TRUE(console.execute(l, ++line)) << l << "\n" << err.str(); }
    MainSystem& ms() { return *world.findComponent<MainSystem>("_MainSystem"); }
    Controll& hero() { return *world.findComponent<Controll>("Hero"); }
    bool shown(const char* name) { return world.find(name).exists(); }

    // To the half-time offer, settled with `button` (b_crowd watches its video to the end).
    void halfTime(const char* button) {
        ms().gameTimer = ms().halfTime + 0.1f;
        run("until tapToContinue 5");
        run("seconds 1");
        run("tap 360 1100");
        run("until rewardCrowdGame 5");
        run("seconds 2");  // its buttons take a moment to become pressable
        run(std::string("press ") + button);
    }
};

}  // namespace

TEST(RewardPaths, HalfTimeCrowdVideoBringsTwentyPets) {
    RealMatch m;
    int before = m.hero().countPet;
    m.halfTime("b_crowd");
    EXPECT_TRUE(m.shown("adVideo")) << "the video plays";
    m.run("seconds 7");
    EXPECT_FALSE(m.shown("adVideo"));
    EXPECT_EQ(m.ms().stepGame, MainSystem::kSecondHalf) << "the second half runs";
    EXPECT_FALSE(m.shown("rewardCrowdGame"));
    EXPECT_GE(m.hero().countPet, before + 20);
    EXPECT_EQ(m.world.time().timeScale, 1);
}

TEST(RewardPaths, ExtraTimeVideoBringsSixtySecondsAndACountedContinue) {
    RealMatch m;
    m.halfTime("b_nocrowd");
    m.run("seconds 3");  // a new video loads meanwhile
    m.ms().gameTimer = 0.1f;
    m.run("until ExtraTime 5");
    ASSERT_TRUE(m.shown("ExtraTime")) << m.err.str();
    m.run("seconds 1");
    m.run("press b_getit");
    EXPECT_TRUE(m.shown("adVideo"));
    m.run("seconds 7");
    EXPECT_FALSE(m.shown("adVideo"));
    EXPECT_EQ(m.ms().continues, 1);
    EXPECT_EQ(m.ms().stepGame, MainSystem::kInExtraTime);
    // a minute more, counting since the video ended
    EXPECT_LE(m.ms().gameTimer, m.ms().halfTime);
    EXPECT_GT(m.ms().gameTimer, m.ms().halfTime - 7);
    EXPECT_FALSE(m.shown("ExtraTime"));
    EXPECT_FALSE(m.shown("EndLevel"));
}

TEST(RewardPaths, DoubledRewardVideoClosedEarlyPaysNothingMore) {
    RealMatch m;
    m.halfTime("b_nocrowd");
    m.hero().scoreAll = 4000;
    m.ms().GameFinished();
    m.run("until EndLevel 5");
    m.run("seconds 3");  // the result panel's buttons, and a video loaded
    const int paid = profile().getInt(keys::gold);
    ASSERT_GT(paid, 0);
    m.run("press b_receivex2");
    ASSERT_TRUE(m.shown("adVideo"));
    m.run("seconds 1");
    m.run("press adClose");  // the player closes the video before its end
    m.run("seconds 2");
    EXPECT_FALSE(m.shown("adVideo"));
    EXPECT_EQ(profile().getInt(keys::gold), paid) << "no doubled reward for a video closed early";
    EXPECT_TRUE(m.shown("EndLevel")) << "the result panel stays";
    m.run("press b_toMainMenu");
    m.run("until GUI 10");
    EXPECT_EQ(profile().getInt(keys::gold), paid);
}
