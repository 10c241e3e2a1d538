// The whole loop: the start-up screen hands over to the menu with the kept service objects,
// "b_play" leads through the crowd-bonus offer into a match, and the result panel brings the
// menu back with the new gold and best crowd. In-process on the real scenes, and end to end
// through the executable (a console script, and the autoplayer).
#include <gtest/gtest.h>

#include "../app/ExecutableRun.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "menu/FirstScene.h"
#include "menu/MainMenu.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdNetwork.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/TextMesh.h"
#include "scenes/Scenes.h"
#include "services/Example.h"
#include "services/ads_go.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

namespace fs = std::filesystem;

struct Loop : test::WorldFixture {
    Loop() {
        installProfile(std::make_unique<MemoryProfile>());
        ads::installNetwork(nullptr);
        device::setDate({2025, 3, 5});
        device::setLanguage("en");
        web::setHeadless(true);
        analytics::clearTapped();
        setLogSink([](const std::string&) {});
        scenes::registerAll();
        world.random().reseed(7);
    }
    ~Loop() {
        device::clearDate();
        device::clearLanguage();
        setLogSink(nullptr);
    }
    ObjectRef find(const std::string& name) const { return world.find(name); }
    std::string text(const std::string& name) { return find(name)->get<TextMesh>()->text; }
    // Steps until the object shows up; false after the limit.
    bool until(const std::string& name, float seconds) {
        for (int i = 0; i < int(seconds / dt) && !find(name).exists(); ++i) step();
        return find(name).exists();
    }
    void press(const std::string& name) {
        ObjectRef o = find(name);
        ASSERT_TRUE(o.exists()) << name;
        Input& in = world.input();
        in.pointer = world.worldToScreen(o->position());
        in.pointerDown = in.pointerHeld = true;
        step();
        in.pointerDown = in.pointerHeld = false;
        in.pointerUp = true;
        step();
        in.pointerUp = false;
    }
    std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (auto& e : analytics::takeTapped()) names.push_back(e.name);
        return names;
    }
};

size_t indexOf(const std::vector<std::string>& v, const std::string& s) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == s) return i;
    return v.size();
}

// ---------------------------------------------------------------- start-up

struct DelayCase {
    int firstStart;
    float delay;
};

TEST(StartupScene, LoadsTheMenuAfterItsDelay) {
    for (DelayCase c : {DelayCase{0, 2.5f}, DelayCase{1, 1.5f}}) {
        Loop f;
        profile().setInt(keys::firstStart, c.firstStart);
        f.world.loadSceneNow(scenes::kStartup);
        ASSERT_TRUE(f.world.findComponent<FirstScene>("startScreen"));
        EXPECT_TRUE(f.world.mainCamera().exists());
        f.stepSeconds(c.delay - 0.1f);
        EXPECT_FALSE(f.find("GUI").exists()) << c.delay;
        f.stepSeconds(0.2f);
        EXPECT_TRUE(f.world.findComponent<MainMenu>("GUI")) << c.delay;
        EXPECT_FALSE(f.find("startScreen").exists());
    }
}

TEST(StartupScene, ServiceObjectsAreKeptAndExistOnce) {
    Loop f;
    f.world.loadSceneNow(scenes::kStartup);
    ASSERT_TRUE(f.until("GUI", 5));
    f.step();
    auto* bridge = f.world.findComponent<ads_go>("ADS");
    ASSERT_TRUE(bridge);
    EXPECT_TRUE(bridge->rewardReady);
    EXPECT_EQ(bridge->redirectToScene, "");
    Example* manager = Example::instance();
    ASSERT_TRUE(manager);
    auto digits = [](const std::string& s, size_t n, bool hex) {
        if (s.size() != n) return false;
        for (char ch : s)
            if (!(std::isdigit(static_cast<unsigned char>(ch)) || (hex && ch >= 'a' && ch <= 'f'))) return false;
        return true;
    };
    EXPECT_TRUE(digits(manager->splashSlotId, 9, false)) << manager->splashSlotId;
    EXPECT_TRUE(digits(manager->rewardSlotId, 9, false)) << manager->rewardSlotId;
    EXPECT_TRUE(digits(manager->appKey, 24, true));
    EXPECT_FALSE(manager->channel.empty());
    EXPECT_EQ(manager->userId, "user123");
    EXPECT_EQ(manager->mediaExtra, "media_extra");

    // a trip to the match and back leaves both where they were
    f.world.loadScene("game");
    f.step();
    f.world.loadScene("menu");
    f.step(2);
    EXPECT_EQ(f.world.findComponent<ads_go>("ADS"), bridge);
    EXPECT_EQ(Example::instance(), manager);
    int bridges = 0;
    for (ObjectRef r : f.world.findWithTag("Untagged"))
        if (r->get<ads_go>()) ++bridges;
    EXPECT_EQ(bridges, 1);
    std::vector<std::string> events = f.eventNames();
    EXPECT_LT(indexOf(events, "firstScene"), events.size());
}

// ---------------------------------------------------------------- the loop in-process

struct RoundCase {
    const char* offer;  // how the crowd-bonus offer is settled
    int crowdBonus;
    const char* ending;  // how the result panel is left
    int goldShares;      // match rewards paid: 1, or 2 for the doubled reward
};
void PrintTo(const RoundCase& c, std::ostream* os) {
    ::pp::test::printFields(os, c.offer, c.crowdBonus, c.ending, c.goldShares);
}

class GameLoopRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(GameLoopRound, MenuToMatchAndBackWithTheNewGoldAndBestCrowd) {
    const RoundCase& c = GetParam();
    Loop f;
    f.world.loadSceneNow(scenes::kStartup);
    ASSERT_TRUE(f.until("GUI", 5));
    f.stepSeconds(2);  // buttons are live and the offer may be declined

    f.press("b_play");
    f.stepSeconds(0.3f);
    EXPECT_EQ(f.find("rewardCrowdUp")->localPosition(), vec3(0)) << "an ad is ready: the offer shows";
    EXPECT_FALSE(f.find("_MainSystem").exists());

    f.press(c.offer);
    ASSERT_TRUE(f.until("_MainSystem", 10)) << "the match starts after " << c.offer;
    EXPECT_EQ(profile().getInt(keys::crowdBonus), c.crowdBonus);
    EXPECT_EQ(profile().getInt(keys::weeklyStart), 1);
    f.step();
    auto* hero = f.world.findComponent<Controll>("Hero");
    ASSERT_TRUE(hero);
    EXPECT_GE(hero->countPet, 1 + c.crowdBonus);

    // the match ends with a known score and crowd
    f.stepSeconds(1);
    hero->scoreAll = 400;
    hero->countPet = 37;
    f.find("_MainSystem")->send("GameFinished");
    ASSERT_TRUE(f.until("EndLevel", 1));
    f.step();
    EXPECT_EQ(f.world.findComponent<MainSystem>("_MainSystem")->receiveGold, 100);

    f.press(c.ending);
    ASSERT_TRUE(f.until("t_coins", 10)) << "the menu comes back after " << c.ending;
    f.step();
    int gold = 3950 + 100 * c.goldShares;
    EXPECT_EQ(profile().getInt(keys::gold), gold);
    // the counter starts at the gold seen before the match, and the reward (doubled or not)
    // arrives in coins that fly into it
    EXPECT_EQ(f.text("t_coins"), "3950");
    f.stepSeconds(0.5f);
    EXPECT_NE(f.text("t_coins"), std::to_string(gold)) << "counted before the coins landed";
    f.stepSeconds(3.5f);
    EXPECT_EQ(f.text("t_coins"), std::to_string(gold));
    EXPECT_EQ(f.text("t_score"), "37");
    EXPECT_EQ(profile().getInt(keys::numLvlPlayer), 1);

    std::vector<std::string> events = f.eventNames();
    size_t first = indexOf(events, "firstScene"), start = indexOf(events, "level_start"),
           finish = indexOf(events, "level_finish");
    EXPECT_LT(first, start);
    EXPECT_LT(start, finish);
    EXPECT_LT(finish, events.size());
}

INSTANTIATE_TEST_SUITE_P(GameLoop, GameLoopRound,
                         ::testing::Values(RoundCase{"b_nocrowd", 0, "b_toMainMenu", 1},
                                           RoundCase{"b_crowd", 20, "b_receivex2", 2}),
                         [](const ::testing::TestParamInfo<RoundCase>& i) {
                             return std::string(i.param.offer) + "_then_" + i.param.ending;
                         });

// ---------------------------------------------------------------- the executable

using test::Outcome;

class GameLoopExecutable : public test::ExecutableRun {
protected:
    Outcome run(const std::string& args) { return ExecutableRun::run("--seed 1 " + args); }
};

// "KEY=VALUE" answers of the console, by key.
std::string answer(const std::string& out, const std::string& key) {
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
    return {};
}

TEST_F(GameLoopExecutable, ConsoleScriptPlaysStartupMenuMatchMenu) {
    // a seed whose scripted hero is still there at the result (the script cannot steer by sight)
    Outcome r = ExecutableRun::run(std::string("--seed 25 --script '") + PAWPARADE_SOURCE_DIR +
                                   "/tests/app/GameLoopScript.txt'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(std::stoi(answer(r.out, "gold")), 3950) << r.out;
    EXPECT_EQ(answer(r.out, "numLvlPlayer"), "1");
    // The record of a fresh profile is the hero's crowd at the end of its first match, and this
    // seeded hero ends with pets, so a match end that forgot the record would show here.
    size_t at = r.out.find("{\"name\":\"Hero\"");
    ASSERT_NE(at, std::string::npos) << r.out;
    nlohmann::json hero = nlohmann::json::parse(r.out.substr(at, r.out.find('\n', at) - at));
    int crowd = hero["components"]["Controll"]["countPet"];
    EXPECT_GT(crowd, 0) << "the seeded hero lost every pet: the record cannot be told from none";
    EXPECT_EQ(answer(r.out, "maxPet"), std::to_string(crowd)) << r.out;

    std::vector<std::string> events;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] == '{') events.push_back(nlohmann::json::parse(l)["name"]);
    size_t first = indexOf(events, "firstScene"), start = indexOf(events, "level_start"),
           finish = indexOf(events, "level_finish");
    EXPECT_LT(first, start) << r.out;
    EXPECT_LT(start, finish) << r.out;
    EXPECT_LT(finish, events.size()) << r.out;
}

TEST_F(GameLoopExecutable, AutoplayPlaysOneRoundAndEndsByItself) {
    Outcome r = run("--autoplay");
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("result place=\\S+ gold=(\\d+) crowd=(\\d+) time=(\\d+)")))
        << r.out;
    int earned = std::stoi(m[1].str());

    // the profile it left behind: one match, the gold paid, the menu visited twice
    std::ofstream(dir / "ask.txt") << "profile get numLvlPlayer\nprofile get gold\nprofile get ratetik\n";
    Outcome after = run("--script '" + (dir / "ask.txt").string() + "'");
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(answer(after.out, "numLvlPlayer"), "1");
    EXPECT_EQ(answer(after.out, "gold"), std::to_string(3950 + earned));
    EXPECT_EQ(answer(after.out, "ratetik"), "2");
}

}  // namespace
