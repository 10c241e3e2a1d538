// The autoplayer in the real match scene: it flees what is stronger, chases what is weaker, sees
// only what the camera shows, moves its thumb a moment after it saw a thing and holds it between
// decisions, and its chance leaves the game's own draws alone.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

#include "../scene/SceneTestUtil.h"
#include "app/AutoPlayer.h"
#include "app/Runner.h"
#include "match/Controll.h"
#include "profile/ProfileStore.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

namespace pp::app {
namespace {

struct Match : test::WorldFixture {
    std::ostringstream out;
    AutoPlayer player{out};
    Runner runner{world, dt};
    ObjectRef hero, other;

    // walk: make the first tap and let the hero walk for a second
    explicit Match(bool walk = true) {
        installProfile(std::make_unique<MemoryProfile>());
        analytics::clearTapped();
        scenes::registerAll();
        world.setScreenSize({720, 1280});  // a phone held upright
        world.random().reseed(11);
        world.loadSceneNow("game");
        runner.autopilot = [this](World& w) { player(w, runner); };
        hero = world.find("Hero");
        // one bot stays, the others and the farmers leave, so each case shows one thing
        for (ObjectRef l : world.findWithTag("MainMinion"))
            if (l != hero && !other.exists())
                other = l;
            else if (l != hero)
                world.destroy(l);
        for (ObjectRef f : world.findWithTag("Farmer")) world.destroy(f);
        other->setPosition({hero->position().x + 40, 0, hero->position().z - 40});
        if (walk) runner.stepFrames(60);  // the first tap; the hero walks
    }
    Controll& c(ObjectRef r) { return *r->get<Controll>(); }
    vec2 offset() const {
        vec3 d = other->position() - hero->position();
        return {d.x, d.z};
    }
    // Puts the other leader `ahead` units in front of the hero, where the camera shows it.
    void placeAhead(float ahead, float side) {
        vec3 p = hero->position() + vec3(side, 0, ahead);
        other->setPosition(p);
        other->get<Controll>()->StartedGame = false;  // it stands, so only the hero's moves count
    }
    vec2 axes() const { return {world.input().horizontal, world.input().vertical}; }
};

struct CrowdCase {
    const char* what;
    int mine, theirs;
    bool closer;  // the hero goes toward it (else away)
};

TEST(AutoPlayerSteering, FleesStrongerCrowdsAndChasesWeakerOnes) {
    for (CrowdCase k : {CrowdCase{"a bigger crowd", 1, 40, false}, CrowdCase{"an equal crowd", 12, 12, false},
                        CrowdCase{"a much smaller crowd", 40, 3, true}}) {
        Match m;
        m.c(m.hero).countPet = k.mine;
        m.c(m.other).countPet = k.theirs;
        m.placeAhead(5, 1.5f);
        ASSERT_TRUE(m.world.worldToScreen(m.other->position()).y > 0) << k.what;
        float before = glm::length(m.offset());
        m.runner.stepFrames(120);
        if (!m.other.exists()) {  // caught and beaten
            EXPECT_TRUE(k.closer) << k.what;
            continue;
        }
        float after = glm::length(m.offset());
        if (k.closer)
            EXPECT_LT(after, before - 1) << k.what;
        else
            EXPECT_GT(after, before + 2) << k.what;
    }
}

// The joystick axes over the half second after a much smaller crowd is put `ahead` units in front
// of the hero and `side` to its right (none: it stays far off); each run in a world of its own,
// since handles resolve against one.
std::vector<vec2> axesAfterPlacing(std::optional<vec2> place, bool* onScreen = nullptr) {
    Match m;
    m.c(m.hero).countPet = 40;
    m.c(m.other).countPet = 3;
    if (place) m.placeAhead(place->x, place->y);
    vec2 at = m.world.worldToScreen(m.other->position());
    if (onScreen)
        *onScreen = at.x >= 0 && at.x <= m.world.screenSize().x && at.y >= 0 && at.y <= m.world.screenSize().y;
    std::vector<vec2> axes;
    for (int i = 0; i < 30; ++i) {
        m.runner.step();
        axes.push_back(m.axes());
    }
    return axes;
}

TEST(AutoPlayerSteering, IgnoresWhatTheCameraDoesNotShowAndReactsAfterAMoment) {
    bool seenOnScreen = false, unseenOnScreen = true;
    std::vector<vec2> none = axesAfterPlacing(std::nullopt);
    std::vector<vec2> seen = axesAfterPlacing(vec2(4, 0), &seenOnScreen);
    std::vector<vec2> unseen = axesAfterPlacing(vec2(0, -9.5f), &unseenOnScreen);  // just off the screen's side
    ASSERT_TRUE(seenOnScreen);
    ASSERT_FALSE(unseenOnScreen);
    EXPECT_EQ(unseen, none);
    // the thumb moves for it about 0.2 s after it came into view, not sooner
    size_t first = 0;
    while (first < seen.size() && seen[first] == none[first]) ++first;
    EXPECT_GE(first, 9u);   // 0.15 s
    EXPECT_LE(first, 21u);  // 0.35 s
}

// The joystick axes over `frames` frames of an undisturbed match.
std::vector<vec2> axesOver(Match& m, int frames) {
    std::vector<vec2> axes;
    for (int i = 0; i < frames; ++i) {
        m.runner.step();
        axes.push_back(m.axes());
    }
    return axes;
}

TEST(AutoPlayerThumb, HoldsItsThumbBetweenDecisionsAFewTimesASecond) {
    Match m;
    std::vector<vec2> axes = axesOver(m, 300);
    std::vector<int> changes;
    for (size_t i = 1; i < axes.size(); ++i)
        if (axes[i] != axes[i - 1]) changes.push_back(int(i));
    ASSERT_GE(changes.size(), 10u);  // five seconds
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], 14) << "frame " << changes[i];
        EXPECT_LE(changes[i] - changes[i - 1], 28) << "frame " << changes[i];
    }
}

TEST(AutoPlayerThumb, DrawsFromItsOwnChanceSoTheGamesDrawsStayAndASeedReplays) {
    {
        Match m(false);
        Random game = m.world.random();
        for (int i = 0; i < 3; ++i) m.player(m.world, m.runner);  // no frame runs: only the player acts
        for (int i = 0; i < 5; ++i) EXPECT_EQ(m.world.random().range(0, 1 << 30), game.range(0, 1 << 30));
    }
    // the thumb's imprecision comes out the same from the same seed (one world at a time: handles
    // resolve against the current one)
    auto play = [] {
        Match m;
        return axesOver(m, 240);
    };
    std::vector<vec2> first = play();
    EXPECT_EQ(play(), first);
}

}  // namespace
}  // namespace pp::app
