// Every way the match rewards or costs the player's crowd shows a burst where it happens and
// plays its sound; rivals among themselves get the burst and stay silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../scene/SceneTestUtil.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "match/Minion.h"
#include "match/OnBoost.h"
#include "match/OnFood.h"
#include "profile/ProfileStore.h"
#include "scene/AudioSource.h"
#include "scene/PartHelpers.h"
#include "scene/ParticleEffect.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

// Loads the match scene with a fixed random seed, calls the contact handlers directly, and
// compares how many bursts were shown and how often sounds played before and after. The fixture
// keeps the hero and two rivals and hands out pets, food and boosts on demand, while a table of
// cases names an event, its burst and the sounds it should raise. Each case builds its own
// fixture, so crowd sizes and counts from one event can't leak into the next. No frame is stepped
// between the event and the second count, so only what the handler does at once is seen.
struct Feedback : test::WorldFixture {
    ObjectRef hero, rival, otherRival;
    Feedback() {
        installProfile(std::make_unique<MemoryProfile>());
        analytics::clearTapped();
        scenes::registerAll();
        world.random().reseed(2);
        world.loadSceneNow("game");
        step(2);
        hero = world.find("Hero");
        std::vector<ObjectRef> rivals;
        for (ObjectRef l : world.findWithTag("MainMinion"))
            if (l != hero) rivals.push_back(l);
        // at() throws when fewer than two leaders besides the hero are tagged, so a finished
        // fixture has both.
        rival = rivals.at(0);
        otherRival = rivals.at(1);
    }
    Controll& c(ObjectRef leader) { return *leader->get<Controll>(); }
    // A pet of `leader` in play and past its first second, beside it.
    ObjectRef pet(ObjectRef leader) {
        // Slot 0 is taken on each call, so asking twice for the same leader gives the same pet; a
        // test that needs two picks the other slot itself.
        ObjectRef p = c(leader).allMinions.at(0);
        p->setActive(true);
        p->setTag("Minion");
        p->setPosition(leader->position() + vec3(1, 0, 0));
        return p;
    }
    // Goes straight to the leader's handler, so no frame has to pass for the contact to be
    // noticed.
    void touch(ObjectRef leader, ObjectRef other) { c(leader).onContactBegin(Contact{other, other}); }
    // A food item of the field (the garden beds in view have stocked theirs).
    OnFood* food() {
        OnFood* found = nullptr;
        // The walk can't be stopped early, so `!found` keeps the first active item. The result is
        // null when there is none.
        world.forEachObject([&](const SceneObject& o) {
            if (!found && o.activeInHierarchy())
                if (auto* f = const_cast<SceneObject&>(o).get<OnFood>()) found = f;
        });
        return found;
    }
    // A boost of kind `i` lying on the field, named so its sound can be found.
    OnBoost* boost(int i) {
        const auto& kinds = world.find("_MainSystem")->get<MainSystem>()->bootsTemplates;
        // An index outside the template list throws here. The quaternion is given w first, so 1,
        // 0, 0, 0 is no rotation.
        ObjectRef b = world.clone(kinds.at(size_t(i)), vec3(30, 0, 30), quat(1, 0, 0, 0));
        b->setName("boostUnderTest");
        return b->get<OnBoost>();
    }
    int bursts(const std::string& name) {
        // The kill effect is one shared object played again and again, so its plays are counted.
        // Other bursts are counted as active objects of that name.
        if (name == "killEffect") return world.find(name)->get<ParticleEffect>()->playCount;
        int n = 0;
        world.forEachObject([&](const SceneObject& o) { n += o.activeInHierarchy() && o.name() == name; });
        return n;
    }
    // Every sound a reward may play, by its object's name.
    std::map<std::string, int> sounds() {
        // Objects that are absent or have no audio source get no entry, so a missing name is
        // different from a count of 0.
        std::map<std::string, int> out;
        for (const char* name : {"petEaten", "petLost", "ouch", "DefeatSound", "Main Camera", "boostUnderTest"})
            if (AudioSource* a = soundOf(world.find(name).get())) out[name] = a->playCount;
        // Leaders are keyed by their own object name, which is how "Hero" can appear among the
        // expected sounds.
        for (ObjectRef l : {hero, rival, otherRival})
            if (AudioSource* a = l.exists() ? l->get<AudioSource>() : nullptr) out[l->name()] = a->playCount;
        return out;
    }
};

}  // namespace

TEST(RewardFeedback, EveryRewardBurstsAndSoundsWhereThePlayerIsInIt) {
    struct Case {
        const char* event;
        std::function<void(Feedback&)> happen;
        const char* burst;               // the effect object that shows
        std::vector<std::string> heard;  // the sounds that play; every other reward sound stays quiet
    };
    const Case cases[] = {
        {"the hero eats a rival's pet",
         [](Feedback& f) { f.touch(f.hero, f.pet(f.rival)); },
         "killEffect",
         {"petEaten"}},
        {"a rival eats one of the hero's pets",
         [](Feedback& f) { f.touch(f.rival, f.pet(f.hero)); },
         "killEffect",
         {"petLost"}},
        {"a rival eats another rival's pet",
         [](Feedback& f) { f.touch(f.rival, f.pet(f.otherRival)); },
         "killEffect",
         {}},
        {"the hero beats a rival",
         [](Feedback& f) {
             // Crowds of 40 and 3 are far enough apart to make the touching leader the plain
             // winner.
             f.c(f.hero).countPet = 40;
             f.c(f.rival).countPet = 3;
             f.touch(f.hero, f.rival);
         },
         "killEffect",
         {"Hero"}},
        {"a rival beats the hero",
         [](Feedback& f) {
             f.c(f.rival).countPet = 40;
             f.c(f.hero).countPet = 3;
             // Set by hand so that the outcome doesn't hinge on the shield value the scene left on
             // the loser.
             f.c(f.hero).iShield = -1;
             f.touch(f.rival, f.hero);
         },
         "killEffect",
         {"ouch", "DefeatSound"}},
        {"a rival beats a rival",
         [](Feedback& f) {
             f.c(f.rival).countPet = 40;
             f.c(f.otherRival).countPet = 3;
             f.c(f.otherRival).iShield = -1;
             f.touch(f.rival, f.otherRival);
         },
         "killEffect",
         {}},
        {"the hero eats food",
         [](Feedback& f) {
             f.food()->onTriggerEnter(Contact{f.hero, f.hero});
         },
         "foodBurst",
         {"Main Camera"}},
        {"a hero's pet eats food",
         [](Feedback& f) {
             // The second contact field is empty for pets, so the handler has only the pet to tell
             // whose crowd is eating.
             f.food()->onTriggerEnter(Contact{f.pet(f.hero), {}});
         },
         "foodBurst",
         {"Main Camera"}},
        {"a rival's pet eats food",
         [](Feedback& f) {
             f.food()->onTriggerEnter(Contact{f.pet(f.rival), {}});
         },
         "foodBurst",
         {"Main Camera"}},
        {"the hero takes a speed boost",
         [](Feedback& f) {
             f.boost(0)->onTriggerEnter(Contact{f.hero, f.hero});
         },
         "boostBurst",
         {"boostUnderTest"}},
        {"a hero's pet takes a shield",
         [](Feedback& f) {
             f.boost(1)->onTriggerEnter(Contact{f.pet(f.hero), {}});
         },
         "boostBurst",
         {"boostUnderTest"}},
        {"the hero takes a crowd boost",
         [](Feedback& f) {
             f.boost(2)->onTriggerEnter(Contact{f.hero, f.hero});
         },
         "boostBurst",
         {"boostUnderTest"}},
        {"a rival takes a speed boost",
         [](Feedback& f) {
             f.boost(0)->onTriggerEnter(Contact{f.rival, f.rival});
         },
         "boostBurst",
         {}},
        {"a rival's pet takes a crowd boost",
         [](Feedback& f) {
             f.boost(2)->onTriggerEnter(Contact{f.pet(f.rival), {}});
         },
         "boostBurst",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Feedback f;
        ASSERT_TRUE(f.rival.exists() && f.otherRival.exists());
        // The food cases dereference this result unchecked, so a null has to end the test here.
        ASSERT_NE(f.food(), nullptr);
        int burstsBefore = f.bursts(c.burst);
        auto before = f.sounds();  // a boost made by the event counts from nothing
        c.happen(f);
        // Exactly one more, so an event that bursts twice fails too.
        EXPECT_EQ(f.bursts(c.burst), burstsBefore + 1);
        auto after = f.sounds();
        // The loop below sees only names present in `after`; without this check an expected sound
        // with no source would pass unnoticed.
        for (const std::string& name : c.heard) EXPECT_TRUE(after.count(name)) << name << " is in the scene";
        // A name new in `after` reads as 0 from `before`. When a rival takes a speed boost,
        // boostUnderTest must therefore still be at 0 plays, and when the hero takes it, above 0.
        for (auto& [name, plays] : after) {
            bool wanted = std::find(c.heard.begin(), c.heard.end(), name) != c.heard.end();
            if (wanted)
                EXPECT_GT(plays, before[name]) << name << " plays";
            else
                EXPECT_EQ(plays, before[name]) << name << " stays quiet";
        }
    }
}

// The shared kill effect is reused: a second kill soon after the first bursts again.
TEST(RewardFeedback, TheReusedKillEffectBurstsAtEveryKill) {
    Feedback f;
    int before = f.bursts("killEffect");
    f.touch(f.hero, f.pet(f.rival));
    f.step(10);
    // Slot 0 was the pet already eaten, so the second kill needs another one.
    ObjectRef second = f.c(f.rival).allMinions.at(1);
    second->setActive(true);
    second->setTag("Minion");
    // Read before the touch, since the eaten pet need not stay where it was.
    vec3 at = second->position();
    f.touch(f.hero, second);
    EXPECT_EQ(f.bursts("killEffect"), before + 2);
    // The shared effect must have moved to the second pet, half a unit above it, and not merely
    // replayed at the first kill's place.
    EXPECT_LT(glm::distance(f.world.find("killEffect")->position(), at + vec3(0, 0.5f, 0)), 0.01f);
}
