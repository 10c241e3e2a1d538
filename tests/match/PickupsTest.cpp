/*
 * Checks what a leader or its pet gains by touching a boost or a piece of food, in a world with
 * one of each. touch() moves the taker onto the pickup and runs physics, so the contact arrives
 * the way it does in play; other tests call onTriggerEnter themselves to deliver contacts with no
 * step in between. Gains land on the leader's Controll even when the pet is the taker. Labels and
 * bursts are clones that share their template's tag, so the helpers count by tag and leave the
 * template out.
 */
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "match/Controll.h"
#include "match/Minion.h"
#include "match/OnBoost.h"
#include "match/OnFood.h"
#include "scene/AudioSource.h"
#include "scene/Camera.h"
#include "scene/CircleCollider.h"
#include "scene/Rigidbody.h"

using namespace pp;

namespace {

// Stand-in for the floating label template: records what it is told to show.
struct LabelProbe : ComponentOf<LabelProbe> {
    static constexpr const char* kName = "LabelProbe";
    // Registers startText under its name, so the text can arrive as a message from a sender that
    // doesn't know this type.
    static void messages(MessageTable& t) { t.on("startText", &LabelProbe::startText); }
    std::string shown;
    void startText(std::string s) { shown = std::move(s); }
};

// A leader with one pet, the camera's eating sound and the label template.
struct PickupFixture : test::WorldFixture {
    ObjectRef cam, label, leader, pet, burst;
    // The bot flag changes only the leader's name and its bot field. The pet has no leader until
    // bindPet() is called.
    explicit PickupFixture(bool bot = false) {
        SceneBuilder b(world);
        cam = addMainCamera({0, 20, -10});
        obj(cam).add<AudioSource>();
        // Turned by 180 degrees so that a clone which failed to copy the template's rotation would
        // be noticed.
        label = b.object("textCountPet").tag("Label").at({0, -50, 0}).rot({0, 180, 0}).add<LabelProbe>();
        burst = b.object("burst").tag("Burst").at({0, -60, 0});
        // Leader and pet stand 10 units to either side of x = 0, where the pickups are placed, so
        // nothing is taken before touch().
        leader = b.object(bot ? "3Bot" : "Hero")
                     .tag("MainMinion")
                     .at({-10, 0, 0})
                     .add<Controll>([bot](Controll& c) {
                         c.clonned = true;  // no pool or skins: only the fields pickups touch
                         c.bot = bot;
                     })
                     .add<CircleCollider>()
                     .add<Rigidbody>();
        pet = b.object("HeroMinion")
                  .tag("Minion")
                  .at({10, 0, 0})
                  .add<Minion>([](Minion& m) { m.enabled = false; })  // stays where the test puts it
                  .add<CircleCollider>()
                  .add<Rigidbody>([](Rigidbody& r) { r.mass = 0.1f; });
    }
    void bindPet() { obj(pet).get<Minion>()->Hero = leader; }
    Controll& L() { return *obj(leader).get<Controll>(); }
    ObjectRef boost(const std::string& kind, vec3 at = {0, 0, 5}) {
        SceneBuilder b(world);
        return b.object("boost")
            .at(at)
            .add<OnBoost>([&](OnBoost& o) {
                o.nameBoost = kind;
                o.effect = burst;
            })
            .add<CircleCollider>([](CircleCollider& c) { c.isTrigger = true; })
            .add<AudioSource>();
    }
    ObjectRef food(vec3 at = {0, 0, -5}) {
        SceneBuilder b(world);
        return b.object("food").tag("Food").at(at).add<OnFood>().add<CircleCollider>(
            [](CircleCollider& c) { c.isTrigger = true; });
    }
    // The taker stays where the pickup was. A test that needs a second enter contact has to move
    // it away and step first.
    void touch(ObjectRef who, ObjectRef what) {
        who->setPosition(what->position());
        step(3);  // at least one physics step
    }
    std::vector<ObjectRef> labels() {
        auto all = world.findWithTag("Label");
        std::vector<ObjectRef> out;
        for (auto& o : all)
            if (o != label) out.push_back(o);
        return out;
    }
    // The template carries the tag too and is subtracted. It must stay alive, because 0 - 1 would
    // wrap around in size_t.
    size_t bursts() { return world.findWithTag("Burst").size() - 1; }
    int eatingSounds() { return obj(cam).get<AudioSource>()->playCount; }
};

// ---------------------------------------------------------------- boosts

struct BoostCase {
    const char* kind;
    bool byPet;
    float speedAfter;   // < 0: none running
    float shieldAfter;  // < 0: none running
};
// gtest finds PrintTo by the namespace of its argument, so it has to stay next to the struct.
void PrintTo(const BoostCase& c, std::ostream* os) {
    ::pp::test::printFields(os, c.kind, c.byPet, c.speedAfter, c.shieldAfter);
}
class OnBoostKinds : public ::testing::TestWithParam<BoostCase> {};

TEST_P(OnBoostKinds, PetTakingMakesSpeedAndShieldExclusiveLeaderTakingAdds) {
    const BoostCase& k = GetParam();
    PickupFixture f;
    f.bindPet();
    // Both timers start at 5, so the three possible results differ: restarted gives 10, untouched
    // stays near 5 and switched off is negative.
    f.L().iSpeed = 5;
    f.L().iShield = 5;
    ObjectRef b = f.boost(k.kind);
    f.touch(k.byPet ? f.pet : f.leader, b);
    // Timers keep running during the steps of touch(), so a running one is compared with a
    // tolerance and a stopped one by its sign alone.
    if (k.speedAfter < 0)
        EXPECT_LT(f.L().iSpeed, 0);
    else
        EXPECT_NEAR(f.L().iSpeed, k.speedAfter, 0.1f);
    if (k.shieldAfter < 0)
        EXPECT_LT(f.L().iShield, 0);
    else
        EXPECT_NEAR(f.L().iShield, k.shieldAfter, 0.1f);
}
INSTANTIATE_TEST_SUITE_P(OnBoostTest, OnBoostKinds,
                         ::testing::Values(BoostCase{"speedUp", true, 10, -1}, BoostCase{"shield", true, -1, 10},
                                           BoostCase{"speedUp", false, 10, 5}, BoostCase{"shield", false, 5, 10}),
                         ::pp::test::CaseName());

struct CrowdCase {
    bool byPet;
    int gains;
};
void PrintTo(const CrowdCase& c, std::ostream* os) { ::pp::test::printFields(os, c.byPet, c.gains); }
class OnBoostCrowd : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(OnBoostCrowd, CrowdBoostIsFiftyGainsByAPetTwentyFiveByTheLeader) {
    PickupFixture f;
    f.bindPet();
    ObjectRef b = f.boost("crowd");
    f.touch(GetParam().byPet ? f.pet : f.leader, b);
    // One gain is worth 50 points: the pet's 50 gains make 2500, the leader's 25 make 1250.
    EXPECT_EQ(f.L().scoreAll, 50 * GetParam().gains);
}
INSTANTIATE_TEST_SUITE_P(OnBoostTest, OnBoostCrowd, ::testing::Values(CrowdCase{true, 50}, CrowdCase{false, 25}),
                         ::pp::test::CaseName());

TEST(OnBoostTest, TakenBoostBurstsLeavesPlayAndIsGoneAfterTwoSeconds) {
    PickupFixture f;
    ObjectRef b = f.boost("shield", {0, 0, 5});
    f.touch(f.leader, b);
    EXPECT_EQ(f.bursts(), 1u);
    // The template was created first, so the clone is expected at the back of the list.
    ObjectRef fx = f.world.findWithTag("Burst").back();
    // The burst appears where the boost was taken, so its place must be read before the boost is
    // moved down out of play.
    EXPECT_EQ(fx->position(), vec3(0, 0, 5));
    ASSERT_TRUE(b.exists());
    EXPECT_NEAR(b->position().y, -999, 1e-3f);
    EXPECT_EQ(f.obj(b).get<AudioSource>()->playCount, 1);  // the hero's crowd hears it
    // The two seconds count from the touch: 1.8 s stays short of them and another 0.3 s goes past.
    f.stepSeconds(1.8f);
    EXPECT_TRUE(b.exists());  // its sound can finish
    f.stepSeconds(0.3f);
    EXPECT_FALSE(b.exists());
}

TEST(OnBoostTest, BotCrowdGetsTheEffectAndBurstButNoSound) {
    PickupFixture f(true);
    f.bindPet();
    ObjectRef b = f.boost("speedUp");
    f.touch(f.pet, b);
    EXPECT_NEAR(f.L().iSpeed, 10, 0.1f);
    EXPECT_EQ(f.bursts(), 1u);
    EXPECT_NEAR(b->position().y, -999, 1e-3f);
    EXPECT_EQ(f.obj(b).get<AudioSource>()->playCount, 0);
}

TEST(OnBoostTest, SecondSpeedBoostRestartsAtTenNotAdded) {
    PickupFixture f;
    f.touch(f.leader, f.boost("speedUp", {0, 0, 5}));
    // After 4 s the timer has fallen from 10 to about 6. Adding the second boost would give 16,
    // restarting gives 10.
    f.stepSeconds(4);
    EXPECT_NEAR(f.L().iSpeed, 6, 0.1f);
    f.touch(f.leader, f.boost("speedUp", {0, 0, 9}));
    EXPECT_NEAR(f.L().iSpeed, 10, 0.1f);
}

TEST(OnBoostTest, UnknownKindStillBurstsAndLeavesButGivesNothing) {
    PickupFixture f;
    // Negative timers mean that nothing is running, so any boost given by mistake would show as a
    // positive value.
    f.L().iSpeed = -1;
    f.L().iShield = -1;
    ObjectRef b = f.boost("SpeedUp");  // case matters
    f.touch(f.leader, b);
    EXPECT_LT(f.L().iSpeed, 0);
    EXPECT_LT(f.L().iShield, 0);
    EXPECT_EQ(f.L().scoreAll, 0);
    EXPECT_EQ(f.bursts(), 1u);
    EXPECT_NEAR(b->position().y, -999, 1e-3f);
    EXPECT_EQ(f.obj(b).get<AudioSource>()->playCount, 1);
}

TEST(OnBoostTest, IgnoredByOtherTagsAndByPetsWithoutALeader) {
    PickupFixture f;
    ObjectRef b = f.boost("crowd");
    // First refusal: the pet has a leader but the wrong tag. The second one below has the right
    // tag but no leader.
    f.pet->setTag("Untagged");
    f.bindPet();
    f.touch(f.pet, b);
    f.pet->setTag("Minion");
    f.obj(f.pet).get<Minion>()->Hero = ObjectRef{};
    // The pet still stands in the boost from the first touch. It has to leave and step, or the
    // next touch would continue the old contact and raise no enter event.
    f.pet->setPosition({10, 0, 0});
    f.step(3);
    f.touch(f.pet, b);
    EXPECT_EQ(f.L().scoreAll, 0);
    EXPECT_EQ(f.bursts(), 0u);
    EXPECT_EQ(b->position(), vec3(0, 0, 5));
}

TEST(OnBoostTest, TakenOnlyOnceWhenTwoTouchInTheSameStep) {
    PickupFixture f;
    f.bindPet();
    ObjectRef b = f.boost("crowd");
    auto* o = f.obj(b).get<OnBoost>();
    // Both contacts arrive with no step between them, so the boost must remember by itself that it
    // is taken. The pet comes first and gives 50 gains; counting the leader as well would make 75,
    // or 3750 points.
    o->onTriggerEnter(Contact{f.pet, f.pet});
    o->onTriggerEnter(Contact{f.leader, f.leader});
    EXPECT_EQ(f.L().scoreAll, 50 * 50);
    EXPECT_EQ(f.bursts(), 1u);
    EXPECT_EQ(f.obj(b).get<AudioSource>()->playCount, 1);
}

// ---------------------------------------------------------------- food

TEST(OnFoodTest, PetEatingShowsTwoLabelsAndOneEatingSound) {
    PickupFixture f;
    f.bindPet();
    ObjectRef fd = f.food({0, 0, -5});
    f.touch(f.pet, fd);
    EXPECT_FALSE(fd.exists());
    EXPECT_EQ(f.L().scoreAll, 50);
    auto ls = f.labels();
    // One label comes from the pet's own EatFood and one from the food, yet the score rises by a
    // single gain of 50.
    ASSERT_EQ(ls.size(), 2u);
    bool overFood = false;
    for (auto& l : ls) {
        EXPECT_EQ(f.obj(l).get<LabelProbe>()->shown, "+1");
        // The food's own label floats 1.5 units above the spot where the food lay.
        if (glm::distance(l->position(), vec3(0, 1.5f, -5)) < 1e-3f) {
            overFood = true;
            EXPECT_NEAR(yawDegrees(l->rotation()), yawDegrees(f.label->rotation()), 1e-3f);
        }
    }
    EXPECT_TRUE(overFood);
    EXPECT_EQ(f.eatingSounds(), 1);
}

TEST(OnFoodTest, LeaderEatingShowsOneLabel) {
    PickupFixture f;
    ObjectRef fd = f.food();
    f.touch(f.leader, fd);
    EXPECT_FALSE(fd.exists());
    EXPECT_EQ(f.L().scoreAll, 50);
    EXPECT_EQ(f.labels().size(), 1u);
    EXPECT_EQ(f.eatingSounds(), 1);
}

TEST(OnFoodTest, IgnoredByOtherTagsAndByPetsWithoutALeader) {
    PickupFixture f;
    ObjectRef fd = f.food();
    auto* o = f.obj(fd).get<OnFood>();
    // Any tag other than that of a leader or pet would do here; the food's own tag is one of them.
    f.pet->setTag("Food");
    f.bindPet();
    o->onTriggerEnter(Contact{f.pet, f.pet});
    f.pet->setTag("Minion");
    f.obj(f.pet).get<Minion>()->Hero = ObjectRef{};
    o->onTriggerEnter(Contact{f.pet, f.pet});
    // A contact with no object on either side must be ignored as well.
    o->onTriggerEnter(Contact{ObjectRef{}, ObjectRef{}});
    // Gives a pending removal the chance to happen before the food is checked.
    f.step();
    EXPECT_TRUE(fd.exists());
    EXPECT_EQ(f.L().scoreAll, 0);
    EXPECT_EQ(f.eatingSounds(), 0);
}

TEST(OnFoodTest, EatenOnlyOnceWhenTwoTouchInTheSameStep) {
    PickupFixture f;
    f.bindPet();
    ObjectRef fd = f.food();
    auto* o = f.obj(fd).get<OnFood>();
    // The component is used again right after this call, so eating must not free the food at once.
    // The second contact finds it already eaten.
    o->onTriggerEnter(Contact{f.leader, f.leader});
    o->onTriggerEnter(Contact{f.pet, f.pet});
    EXPECT_EQ(f.L().scoreAll, 50);
    EXPECT_EQ(f.eatingSounds(), 1);
}

TEST(OnFoodTest, MissingLabelTemplateAndSoundOnlyLog) {
    PickupFixture f;
    f.world.destroy(f.label);
    f.world.destroyComponent(f.obj(f.cam).get<AudioSource>());
    // Lets the removals take effect, so that the food looks for a label and a sound that are
    // really gone.
    f.step();
    ObjectRef fd = f.food();
    // Capture starts after the set-up, so the counts below belong to this one contact. The gain
    // must arrive although both extras are missing.
    test::LogCapture log;
    f.obj(fd).get<OnFood>()->onTriggerEnter(Contact{f.leader, f.leader});
    EXPECT_EQ(f.L().scoreAll, 50);
    EXPECT_EQ(log.count("textCountPet"), 1);
    EXPECT_EQ(log.count("eating sound"), 1);
}

}  // namespace
