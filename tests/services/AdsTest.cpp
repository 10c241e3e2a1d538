// The ads bridge, the ad manager and the stand-in ad network, driven through the named messages
// and the frames the stand-in delivers its callbacks on.
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "app/Runner.h"
#include "platform/Device.h"
#include "platform/ads/StandInAdNetwork.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/ScreenImage.h"
#include "scene/UIText.h"
#include "services/Example.h"
#include "services/StaticBass.h"
#include "services/ads_go.h"
#include "services/analytics/Analytics.h"

namespace pp {
namespace {

// Stands in for the match controller and the menu controller: records what reaches it.
class AdsRecorder : public ComponentOf<AdsRecorder> {
public:
    static constexpr const char* kName = "AdsRecorder";
    static void messages(MessageTable& t) {
        // The names registered here are the ones the bridge's rewards send, and the same recorder
        // sits on both "_MainSystem" and "GUI", so a message that goes to the wrong object shows
        // up in the wrong list.
        t.on("SetGold", &AdsRecorder::SetGold);
        t.on("GoldEffect", &AdsRecorder::GoldEffect);
        t.on("GetRewardCrowd", &AdsRecorder::GetRewardCrowd);
    }
    // Keeps the messages in arrival order with their argument as text, so one comparison of the
    // list catches a missing, repeated or reordered message.
    std::vector<std::string> got;
    void SetGold(int n) { got.push_back("SetGold " + std::to_string(n)); }
    void GoldEffect() { got.push_back("GoldEffect"); }
    void GetRewardCrowd() { got.push_back("GetRewardCrowd"); }
};

// Seconds from a load request to its answer. Tests step a little past it, usually 0.1 s, so that
// the frame delivering the callback has run.
constexpr float kLatency = 0.5f;
constexpr float kAdLength = 2.0f;

int countEvents(const std::vector<analytics::Event>& events, const std::string& name) {
    int n = 0;
    for (auto& e : events)
        if (e.name == name) ++n;
    return n;
}

// Counts the frames it saw the pointer down in: something under the video.
class PressWatcher : public ComponentOf<PressWatcher> {
public:
    static constexpr const char* kName = "PressWatcher";
    int seen = 0;
    void onUpdate() override { seen += world().input().pointerDown || world().input().pointerHeld; }
};

struct AdsFixture : ::testing::Test {
    test::WorldFixture f;
    app::Runner runner{f.world, f.dt};
    test::LogCapture log;
    // Does not own the network: installNetwork takes the ownership, and this pointer is for
    // reading counts and changing the configuration while the fixture lives.
    ads::StandInAdNetwork* net = nullptr;
    ObjectRef ads, manager, mainSystem, gui, video, play, crowdUp;

    AdsFixture() {
        // Profile, date, splash flag and tapped events live outside the test's world. They are
        // reset here so that counts left by one test don't shift the caps and event counts of the
        // next.
        installProfile(nullptr);
        device::setDate({2025, 3, 12});
        StaticBass::ShowSphAds = 0;
        analytics::clearTapped();
        auto n = std::make_unique<ads::StandInAdNetwork>(ads::StandInConfig{true, kLatency, kAdLength, 1.0f, 2});
        // The pointer has to be taken before the move below, which leaves n empty.
        net = n.get();
        ads::installNetwork(std::move(n));
    }
    ~AdsFixture() override {
        device::clearDate();
        ads::installNetwork(nullptr);
    }

    void buildServices() {
        SceneBuilder b(f.world);
        ads = b.object("ADS").add<ads_go>();
        manager = b.object("AdManager").add<Example>();
    }
    void buildReceivers() {
        SceneBuilder b(f.world);
        mainSystem = b.object("_MainSystem").at({3, 0, 3}).add<AdsRecorder>();
        gui = b.object("GUI").add<AdsRecorder>();
        video = b.object("b_video").at({1, 2, 0});
        play = b.object("b_play");
        crowdUp = b.object("rewardCrowdUp").at({0, 0, 0}).rot({90, 0, 0});
    }
    ads_go& bridge() { return *f.obj(ads).get<ads_go>(); }
    std::string rewardKey() const { return keys::dated(device::shortDateText(), keys::rewardedSuffix); }
    // A player's press at `p`: one frame, played as a run plays it (what covers the game takes
    // the press first).
    void pressAt(vec2 p) {
        f.world.input().pointer = p;
        f.world.input().pointerDown = f.world.input().pointerHeld = true;
        runner.step();
        f.world.input().pointerHeld = false;
    }
    // one full request: the code goes to "ADS", the video plays to its end and closes
    void watch(int code) {
        f.world.send(ads, "ShowRewarded", code);
        f.stepSeconds(kAdLength + 0.2f);
    }
};

using ExampleTest = AdsFixture;
using ads_goTest = AdsFixture;

// ---------------------------------------------------------------- daily caps

TEST_F(ExampleTest, DailyCapStopsThe21stRewardedRequestUntilTheNextDay) {
    buildServices();
    // No frame runs inside this loop, so the load can't complete and nothing is shown; the daily
    // count still rises by one a request, from 0 to 20.
    for (int i = 0; i < 20; ++i) f.world.send(ads, "ShowRewarded", 3);  // no ad loaded yet: counted only
    EXPECT_EQ(profile().getInt(rewardKey()), 20);
    EXPECT_EQ(log.count("激励超过20次"), 0);

    f.stepSeconds(kLatency + 0.1f);
    ASSERT_NE(Example::instance()->rewardAd, nullptr);
    // An ad is ready now, so the cap alone can stop this request. It is refused before it is
    // counted, which leaves the stored value at 20, and the wait of a whole ad length shows that
    // no late reward follows.
    f.world.send(ads, "ShowRewarded", 3);
    f.stepSeconds(kAdLength + 0.2f);
    EXPECT_EQ(log.count("激励超过20次"), 1);
    EXPECT_EQ(profile().getInt(rewardKey()), 20);
    EXPECT_EQ(net->counts().rewardShows, 0);
    EXPECT_EQ(profile().getInt(keys::gold), 0);

    // Nothing clears the old count: the new date leads to a new key that starts at 0. The refused
    // request left the loaded ad unused, so this one shows it at once.
    device::setDate({2025, 3, 13});
    f.world.send(ads, "ShowRewarded", 3);
    EXPECT_EQ(profile().getInt(rewardKey()), 1);
    EXPECT_EQ(net->counts().rewardShows, 1);
}

TEST_F(ExampleTest, FullScreenCapIsFivePerDay) {
    buildServices();
    Example* m = Example::instance();
    ASSERT_NE(m, nullptr);
    // The call both asks and counts. True means the show is within the cap: calls one to five
    // return true and raise the count to 5, the sixth returns false and leaves it there.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(m->isMax_fullS());
    EXPECT_FALSE(m->isMax_fullS());
    EXPECT_EQ(profile().getInt(keys::dated(device::shortDateText(), keys::fullscreenSuffix)), 5);
    EXPECT_EQ(log.count("全屏超过五次"), 1);
}

// ---------------------------------------------------------------- rewards

struct RewardCase {
    // The code is the input; the other fields are what the receivers should look like after the ad
    // has closed. For code 4 they are not compared, because the scene load removes the receivers.
    int code;
    vec3 mainSystemAt;
    std::vector<std::string> mainSystemGot, guiGot;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// RewardCase.
void PrintTo(const RewardCase& c, std::ostream* os) {
    ::pp::test::printFields(os, c.code, c.mainSystemAt, c.mainSystemGot, c.guiGot);
}

class ads_goRewardTest : public AdsFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ads_goRewardTest, PaysTheCodeWhenTheWatchedAdCloses) {
    const RewardCase& c = GetParam();
    // Code 4 loads the scene "game". An empty one is enough here, and the check leaves alone a
    // scene that is already registered under that name.
    if (c.code == 4 && !World::sceneExists("game")) World::registerScene("game", [](SceneBuilder&) {});
    buildServices();
    buildReceivers();
    f.stepSeconds(kLatency + 0.1f);
    // Drops the events of the start-up, so that the count below covers just this one watched ad.
    analytics::clearTapped();

    f.world.send(ads, "ShowRewarded", c.code);
    // The request stores the code and shows the ad within the send itself. The reward comes later
    // from the close callback, which pays the stored code and sets it back to 0.
    EXPECT_EQ(bridge().paramReward, c.code);
    EXPECT_EQ(net->counts().rewardShows, 1);
    f.stepSeconds(kAdLength + 0.2f);

    EXPECT_EQ(log.count("rewardVideoAd close"), 1);
    EXPECT_EQ(bridge().paramReward, 0);
    auto events = analytics::takeTapped();
    EXPECT_EQ(countEvents(events, "jiliwancheng"), 1);
    // The objects built above are gone after the scene load, so this case checks the profile and
    // the scene name and returns before anything reads them. The bridge itself survives the load,
    // as the read of paramReward above shows.
    if (c.code == 4) {
        EXPECT_EQ(profile().getInt(keys::crowdBonus), 20);
        EXPECT_EQ(profile().getInt(keys::weeklyStart), 1);
        EXPECT_EQ(f.world.sceneName(), "game");
        EXPECT_FALSE(play.exists());
        EXPECT_FALSE(crowdUp.exists());  // the menu went with the scene load
        return;
    }
    EXPECT_EQ(profile().getInt(keys::crowdBonus), 0);
    EXPECT_TRUE(play.exists());
    EXPECT_EQ(f.obj(mainSystem).position(), c.mainSystemAt);
    EXPECT_EQ(f.obj(mainSystem).get<AdsRecorder>()->got, c.mainSystemGot);
    EXPECT_EQ(f.obj(gui).get<AdsRecorder>()->got, c.guiGot);
    // Code 3 parks the video button far away at (0, 9999, 9999); the other codes leave it where it
    // was built.
    EXPECT_EQ(f.obj(video).position(), c.code == 3 ? vec3(0, 9999, 9999) : vec3(1, 2, 0));
    // the next ad is loading already
    f.stepSeconds(kLatency + 0.1f);
    EXPECT_NE(Example::instance()->rewardAd, nullptr);
}

// Codes 1 and 2 set the height of "_MainSystem" to 1 and 5, code 3 pays 5000 gold through "GUI",
// and code 5 sends its message to "_MainSystem". Each row also states that the other receiver gets
// nothing.
INSTANTIATE_TEST_SUITE_P(Codes, ads_goRewardTest,
                         ::testing::Values(RewardCase{1, {0, 1, 0}, {}, {}}, RewardCase{2, {0, 5, 0}, {}, {}},
                                           RewardCase{3, {3, 0, 3}, {}, {"SetGold 5000", "GoldEffect"}},
                                           RewardCase{4, {3, 0, 3}, {}, {}},
                                           RewardCase{5, {3, 0, 3}, {"GetRewardCrowd"}, {}}),
                         ::pp::test::CaseName());

TEST_F(ads_goTest, RewardCodeFourMovesTheOfferUpItsOwnAxisAndRemovesPlay) {
    buildServices();
    buildReceivers();
    f.world.keep(play);  // both outlive the scene load, so what the reward did to them stays visible
    f.world.keep(crowdUp);
    // Worked out before the reward runs, since afterwards the object has already moved. The up
    // axis has length 1, so the move is 999 units.
    vec3 expected = f.obj(crowdUp).position() + 999.0f * f.obj(crowdUp).up();
    // Setting the code and sending the callback by hand skips the ad. What is paid follows
    // paramReward, here 4; the 3 sent with the message does not select it.
    bridge().paramReward = 4;
    f.world.send(ads, "HandleRewardBasedVideoRewarded", 3);
    f.step();
    EXPECT_FALSE(play.exists());
    ASSERT_TRUE(crowdUp.exists());
    // Near 999 neighbouring floats are about 0.00006 apart and the rotation adds rounding of its
    // own, so an exact comparison would be too strict.
    EXPECT_NEAR(glm::distance(f.obj(crowdUp).position(), expected), 0.0f, 1e-2f);
}

TEST_F(ads_goTest, PaysTheCodeRememberedLast) {
    buildServices();
    buildReceivers();
    f.stepSeconds(kLatency + 0.1f);
    f.world.send(ads, "ShowRewarded", 3);
    // The second request overwrites the stored code while the video of the first goes on. One
    // close then pays one reward: code 2's height of 5, and none of code 3's gold.
    f.world.send(ads, "ShowRewarded", 2);  // while the first video plays
    EXPECT_EQ(bridge().paramReward, 2);
    f.stepSeconds(kAdLength + 0.2f);
    EXPECT_EQ(f.obj(mainSystem).position(), vec3(0, 5, 0));
    EXPECT_TRUE(f.obj(gui).get<AdsRecorder>()->got.empty());
}

TEST_F(ads_goTest, WithoutALoadedAdShowsAndPaysNothingAndKeepsTheCode) {
    // Has to be set before the manager is built, so that its first load is already answered with a
    // failure.
    net->config().fill = false;
    buildServices();
    buildReceivers();
    f.stepSeconds(kLatency + 0.1f);
    EXPECT_EQ(log.count("OnRewardError: no fill"), 1);
    watch(3);
    EXPECT_EQ(log.count("请先加载广告"), 1);
    // The code is stored before the manager looks for an ad, and nothing was paid that would clear
    // it.
    EXPECT_EQ(bridge().paramReward, 3);
    EXPECT_TRUE(f.obj(gui).get<AdsRecorder>()->got.empty());
    EXPECT_EQ(profile().getInt(rewardKey()), 1);  // counted all the same
}

TEST_F(ads_goTest, CodeZeroAndMissingReceiversPayNothingAndDoNotCrash) {
    buildServices();
    f.world.send(ads, "HandleRewardBasedVideoRewarded", 3);
    // Code 4 is left out because it loads a scene. Codes 1, 2 and 5 look for "_MainSystem", which
    // gives at least three log lines, and code 3 alone looks for "GUI", which gives exactly one.
    for (int code : {1, 2, 3, 5}) {
        bridge().paramReward = code;
        f.world.send(ads, "HandleRewardBasedVideoRewarded", 3);
        EXPECT_EQ(bridge().paramReward, 0);
    }
    f.step();
    EXPECT_GE(log.count("found no \"_MainSystem\""), 3);
    EXPECT_EQ(log.count("found no \"GUI\""), 1);
}

TEST_F(ads_goTest, AcceptsBannerAndInterstitialMessagesAndTheyChangeNothing) {
    buildServices();
    buildReceivers();
    f.stepSeconds(kLatency + 0.2f);
    // With a rewarded ad marked ready and a code stored, a banner or interstitial message that
    // wrongly started a show or a payment would have something to work on.
    bridge().HandleRewardBasedVideoLoaded();  // a rewarded ad is waiting
    bridge().paramReward = 2;
    analytics::takeTapped();
    // Folds everything a message could change into one string: bridge fields, network counts, both
    // daily counts, received messages, positions and the number of log lines. New state that these
    // messages might touch has to be added here to be covered.
    auto state = [&] {
        const auto& n = net->counts();
        std::string s = std::to_string(bridge().rewardReady) + " " + std::to_string(bridge().paramReward) + " " +
                        bridge().redirectToScene + " " + std::to_string(bridge().loads);
        for (int c :
             {n.loadersCreated, n.permissionRequests, n.splashLoads, n.rewardLoads, n.rewardShows, n.splashShows})
            s += " " + std::to_string(c);
        s += " " + std::to_string(net->playback().showing);
        s += " " + std::to_string(profile().getInt(rewardKey()));
        s += " " + std::to_string(profile().getInt(keys::dated(device::shortDateText(), keys::fullscreenSuffix)));
        for (ObjectRef r : {mainSystem, gui}) s += " " + std::to_string(f.obj(r).get<AdsRecorder>()->got.size());
        for (ObjectRef o : {mainSystem, video, play, crowdUp}) {
            vec3 p = f.obj(o).position();
            s += " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
        }
        return s + " " + std::to_string(log.lines.size());
    };
    const std::string before = state();
    EXPECT_TRUE(bridge().rewardReady);
    // A true result means a handler took the message, which tells accepting it and doing nothing
    // apart from not knowing it.
    EXPECT_TRUE(f.world.send(ads, "ShowInterstitial", std::string("half_time")));
    EXPECT_TRUE(f.world.send(ads, "ShowInterstitial", std::string("to_main_menu")));
    EXPECT_TRUE(f.world.send(ads, "ShowBanner"));
    EXPECT_TRUE(f.world.send(ads, "HideBanner"));
    EXPECT_EQ(state(), before);
    // The comparison above covers immediate effects. This frame gives anything queued a chance to
    // run before the last checks.
    f.step();
    EXPECT_TRUE(analytics::takeTapped().empty());
    EXPECT_FALSE(net->playback().showing);
    EXPECT_EQ(f.obj(mainSystem).get<AdsRecorder>()->got.size(), 0u);
}

// ---------------------------------------------------------------- the video on screen

// A video closed before its end pays nothing (as real ad networks do); the card counts its seconds down.
TEST_F(ExampleTest, ClosePressEndsTheVideoEarlyAndPaysNothingAndTheTapGoesNoFurther) {
    ObjectRef under = f.world.create("under");  // made before the ad manager: it updates first
    auto& watcher = f.obj(under).add<PressWatcher>();
    buildServices();
    buildReceivers();
    f.stepSeconds(kLatency + 0.1f);
    f.world.send(ads, "ShowRewarded", 2);
    f.step(3);
    ObjectRef overlay = f.world.find("adVideo");
    ASSERT_TRUE(overlay.exists());
    EXPECT_EQ(f.obj(overlay).get<UIText>()->text, "Video ad 2 s");

    ASSERT_TRUE(f.world.find("adClose").exists());
    pressAt({100, 600});  // beside the close button: swallowed, the video goes on
    EXPECT_EQ(watcher.seen, 0) << "the press reached what the video covers";
    EXPECT_TRUE(f.world.find("adVideo").exists());
    pressAt({f.world.screenSize().x - 10, 10});  // the close button, top right
    EXPECT_EQ(watcher.seen, 0);
    f.step();
    EXPECT_EQ(f.obj(mainSystem).position(), vec3(3, 0, 3));  // not moved to the reward's height
    EXPECT_EQ(log.count("rewarded video complete"), 0);
    EXPECT_EQ(log.count("closed before its end; no reward"), 1);
    f.step();
    EXPECT_FALSE(f.world.find("adVideo").exists());
}

// The close button is drawn where a press closes the video, on any screen (a small one keeps
// a finger-sized button).
TEST_F(ExampleTest, TheCloseButtonIsDrawnWhereItsPressCloses) {
    buildServices();
    buildReceivers();
    f.stepSeconds(kLatency + 0.1f);
    for (vec2 screen : {vec2(720, 1280), vec2(1280, 720), vec2(240, 320)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        f.world.setScreenSize(screen);
        f.world.send(ads, "ShowRewarded", 2);
        f.step(3);
        ObjectRef close = f.world.find("adClose");
        ASSERT_TRUE(close.exists());
        const auto& drawn = *f.obj(close).get<ScreenImage>();
        float side = Example::closeButtonSide(screen);
        EXPECT_GE(side, 48);
        EXPECT_EQ(drawn.center, vec2(screen.x - side / 2, side / 2));
        EXPECT_EQ(drawn.size, vec2(side));
        vec2 corner = drawn.center + vec2(-drawn.size.x, drawn.size.y) / 2.0f;  // the inner, bottom-left one
        for (vec2 beside : {corner + vec2(-1, 0), corner + vec2(0, 1)}) {
            pressAt(beside);
            EXPECT_TRUE(f.world.find("adVideo").exists()) << "a press beside the button";
        }
        pressAt(corner + vec2(1, -1));
        f.stepSeconds(0.2f);
        EXPECT_FALSE(f.world.find("adVideo").exists()) << "a press just inside the button";
        f.stepSeconds(kLatency + 0.1f);  // the next ad loads
    }
}

// ---------------------------------------------------------------- single instances

TEST_F(ExampleTest, SecondManagerRemovesItselfAndTheFirstKeepsItsAd) {
    buildServices();
    f.stepSeconds(kLatency + 0.1f);
    Example* first = Example::instance();
    ASSERT_NE(first, nullptr);
    auto firstAd = first->rewardAd;
    ASSERT_NE(firstAd, nullptr);

    ObjectRef second;
    {
        SceneBuilder b(f.world);
        second = b.object("AdManager2").add<Example>();
    }
    // The second copy notices the first while it is being created, but its object goes away on the
    // next frame.
    EXPECT_EQ(log.count("this copy removes itself"), 1);
    f.step();
    EXPECT_FALSE(second.exists());
    EXPECT_TRUE(f.obj(manager).kept());
    EXPECT_EQ(Example::instance(), first);

    auto events = analytics::takeTapped();
    // Both copies report this event and both request a rewarded ad, while the splash is loaded by
    // the first alone.
    EXPECT_EQ(countEvents(events, "kaipingwancheng"), 2);
    EXPECT_EQ(net->counts().splashLoads, 1);
    EXPECT_EQ(net->counts().rewardLoads, 2);
    f.stepSeconds(kLatency + 0.1f);  // the removed copy's ad arrives with nobody to take it
    // The late ad must not replace the one the first manager already holds.
    EXPECT_EQ(Example::instance()->rewardAd, firstAd);
}

TEST_F(ExampleTest, DestroyedManagerUnregisters) {
    buildServices();
    ASSERT_NE(Example::instance(), nullptr);
    f.world.destroy(manager);
    f.step();
    // An instance pointer left behind would point at a destroyed component, and the next request
    // would go through it.
    EXPECT_EQ(Example::instance(), nullptr);
    f.world.send(ads, "ShowRewarded", 3);
    EXPECT_EQ(log.count("no ad manager"), 1);
    EXPECT_EQ(bridge().paramReward, 3);
}

TEST_F(ExampleTest, SplashShowsOncePerRun) {
    buildServices();
    f.stepSeconds(kLatency + 0.1f);
    // The flag is static and outlives the manager, which is why the fixture sets it back to 0.
    EXPECT_EQ(StaticBass::ShowSphAds, 1);
    EXPECT_EQ(net->counts().splashShows, 1);
    EXPECT_NE(Example::instance()->splashAd, nullptr);
    f.stepSeconds(1.1f);
    EXPECT_EQ(log.count("splash ad removed"), 1);  // timed out
}

TEST_F(ads_goTest, StaysSingleAcrossSceneLoads) {
    // Both scenes bring their own "ADS" with the same tag, so a copy that failed to remove itself
    // would be found by the tag search.
    World::registerScene("adsTestSceneA", [](SceneBuilder& b) { b.object("ADS").tag("adsProbe").add<ads_go>(); });
    World::registerScene("adsTestSceneB", [](SceneBuilder& b) { b.object("ADS").tag("adsProbe").add<ads_go>(); });
    f.world.loadSceneNow("adsTestSceneA");
    f.step();
    ObjectRef first = f.world.find("ADS");
    ASSERT_TRUE(first.exists());
    // The code serves as a mark: a freshly built bridge would not have 4 stored.
    f.world.send(first, "ShowRewarded", 4);  // no manager: only remembered

    f.world.loadSceneNow("adsTestSceneB");
    f.step(2);
    auto all = f.world.findWithTag("adsProbe");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(f.world.find("ADS"), first);
    EXPECT_EQ(f.obj(first).get<ads_go>()->paramReward, 4);
}

TEST_F(ads_goTest, LoadsTheRedirectSceneOnItsFirstFrameOnly) {
    World::registerScene("adsTestRedirect", [](SceneBuilder& b) { b.object("marker"); });
    {
        SceneBuilder b(f.world);
        // The function sets the target before the component's first frame, which is when it is
        // read.
        ads = b.object("ADS").add<ads_go>([](ads_go& a) { a.redirectToScene = "adsTestRedirect"; });
    }
    f.step();
    EXPECT_EQ(f.world.sceneName(), "adsTestRedirect");
    EXPECT_EQ(bridge().loads, 1);
    // Scene loads are counted because loading the same scene again would leave its name unchanged.
    int loadsBefore = f.world.sceneLoadCount();
    f.step(3);
    EXPECT_EQ(f.world.sceneLoadCount(), loadsBefore);
}

}  // namespace
}  // namespace pp
