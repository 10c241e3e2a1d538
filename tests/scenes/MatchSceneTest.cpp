// The real match scene plays: every named object the match needs exists and a seeded run moves.
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "profile/ProfileStore.h"
#include "scene/TextMesh.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {
struct MatchScene : test::WorldFixture {
    MatchScene() {
        installProfile(std::make_unique<MemoryProfile>());
        analytics::clearTapped();
        scenes::registerAll();
        world.random().reseed(2);  // a seed whose circling hero lives to the result
        world.loadSceneNow("game");
    }
};
}  // namespace

TEST(MatchSceneContent, NamedObjectsAndLeadersStart) {
    MatchScene f;
    f.step(2);
    for (const char* name : {"_MainSystem", "Hero", "GUI", "SkinCollector", "t_timer", "tutorial", "textCountPet",
                             "killEffect", "newPetEffect", "wohoo", "ouch", "DefeatSound", "Music", "numHero",
                             "gradkaEmpty (0)", "gradkaEmpty (23)", "voice11"})
        EXPECT_TRUE(f.world.find(name).exists()) << name;
    EXPECT_FALSE(f.world.find("extraTime").exists() && f.world.find("extraTime")->position().y < 1000);
    EXPECT_EQ(f.world.findWithTag("ItemRespawn").size(), 34u);
    EXPECT_EQ(f.world.findWithTag("MainMinion").size(), 10u);
    EXPECT_EQ(profile().getInt("numLvlPlayer"), 1);
    auto* hero = f.world.find("Hero")->get<Controll>();
    EXPECT_EQ(hero->countPet, 1);  // no upgrades, no bonus: one pet
    vec3 start = f.world.find("Hero")->position();
    f.step(60);
    EXPECT_LT(glm::length(f.world.find("Hero")->position() - start), 1.0f);  // stands until the first tap
    f.world.input().pointerDown = f.world.input().pointerHeld = true;
    f.world.input().pointer = {360, 900};
    f.step();
    f.world.input() = Input{};
    f.world.input().horizontal = 1;
    f.step(120);
    EXPECT_GT(f.world.find("Hero")->position().x, start.x + 5);
}

TEST(MatchSceneContent, PlaysToTheResultPanel) {
    MatchScene f;
    f.world.input().pointerDown = f.world.input().pointerHeld = true;
    f.step();
    f.world.input() = Input{};
    int frames = 0;
    while (!f.world.find("EndLevel").exists() && frames < 60 * 200) {
        // a steady circle keeps the hero moving; taps settle the half-time hold
        float t = float(frames) / 60.0f;
        f.world.input().horizontal = std::cos(t * 0.5f);
        f.world.input().vertical = std::sin(t * 0.5f);
        bool tap = frames % 30 == 0;
        f.world.input().pointerDown = f.world.input().pointerHeld = tap;
        if (auto no = f.world.find("b_nocrowd"); no.exists() && no->tag() == "Button") {
            f.world.input().pointer = f.world.worldToScreen(no->position());
        } else {
            f.world.input().pointer = {40, 1240};
        }
        f.step();
        ++frames;
    }
    ASSERT_TRUE(f.world.find("EndLevel").exists());
    EXPECT_GT(profile().getInt("gold"), 0);
    EXPECT_EQ(profile().getInt("numLvlPlayer"), 1);
}
