/*
 * Runs one leader's pets through a stepped world and checks what they copy from the leader, when
 * they can be touched, how they follow and what they leave behind when hidden or orphaned. The
 * fixture builds the leader and runs a few steps; a test then changes the leader's fields,
 * advances time and reads the pets back. Pets are hidden by deactivation and shown again, so the
 * tests tell an inactive pet from a destroyed one.
 */
#include "CrowdFixture.h"

namespace pp::test {
namespace {

// A hero with a few shown pets (refill done).
class MinionTest : public CrowdFixture {
protected:
    void SetUp() override {
        profile().setInt(keys::skill2, 2);  // three pets
        LeaderSpec s;
        s.speed = 4;
        s.staticBody = true;
        build({s});
        step(5);
    }
    Controll& hero() { return ctl(leaders[0]); }
    // Collects the active pets in the order of allMinions. The list is a snapshot, so it is taken
    // anew after steps that may show or hide pets.
    std::vector<Minion*> shown() {
        std::vector<Minion*> out;
        for (ObjectRef p : hero().allMinions)
            if (p->activeSelf()) out.push_back(p->get<Minion>());
        return out;
    }
};

TEST_F(MinionTest, SetHeroBindsLeaderSpeedAndEffects) {
    ASSERT_EQ(shown().size(), 3u);
    for (ObjectRef p : hero().allMinions) {
        Minion* m = p->get<Minion>();
        EXPECT_EQ(m->Hero, leaders[0]);
        EXPECT_FLOAT_EQ(m->speed, 4);
        EXPECT_EQ(m->deathEffect, deathFx);
        EXPECT_EQ(m->respEffect, respFx);
        EXPECT_FLOAT_EQ(m->bonusSpeed, 1);
        EXPECT_TRUE(m->enabled);
    }
}

TEST_F(MinionTest, UntouchableDuringFirstSecond) {
    for (Minion* m : shown()) EXPECT_FALSE(m->gameObject().compareTag("Minion"));
    // The steps in SetUp have already used a little of the second, so this wait ends just short of
    // it and the next 0.2 s crosses it.
    stepSeconds(0.9f);
    for (Minion* m : shown()) {
        EXPECT_FALSE(m->gameObject().compareTag("Minion"));
        EXPECT_FALSE(m->tagged);
    }
    stepSeconds(0.2f);
    for (Minion* m : shown()) {
        EXPECT_TRUE(m->gameObject().compareTag("Minion"));
        EXPECT_TRUE(m->tagged);
    }
}

TEST_F(MinionTest, TagSurvivesHidingAndShowingAgain) {
    stepSeconds(1.2f);
    Minion* m = shown()[0];
    m->DestroyMinion();
    EXPECT_FALSE(m->gameObject().activeSelf());
    hero().numMinion = 0;
    for (int i = 0; i < 5; ++i) hero().CreateMinion();
    EXPECT_TRUE(m->gameObject().activeSelf());
    // No step runs between showing and this check, so the tag is the old one and not earned by a
    // new waiting second.
    EXPECT_TRUE(m->gameObject().compareTag("Minion"));
}

TEST_F(MinionTest, MirrorsLeaderBoostsWithinSevenTenths) {
    hero().iSpeed = 10;
    hero().iShield = 10;
    // Slightly more than 0.7 s, so each pet has looked at its leader once, whatever the phase of
    // its timer.
    stepSeconds(0.72f);
    for (Minion* m : shown()) {
        EXPECT_FLOAT_EQ(m->bonusSpeed, 1.75f);
        EXPECT_TRUE(m->shieldEffect->activeSelf());
        EXPECT_FALSE(m->CheckKill());
    }
    hero().iSpeed = -1;
    hero().iShield = -1;
    stepSeconds(0.72f);
    for (Minion* m : shown()) {
        EXPECT_FLOAT_EQ(m->bonusSpeed, 1.0f);
        EXPECT_FALSE(m->shieldEffect->activeSelf());
        EXPECT_TRUE(m->CheckKill());
    }
}

TEST_F(MinionTest, FollowsAndFacesItsLeader) {
    leaders[0]->setPosition({10, 0, 0});
    leaders[0]->setEulerAngles({0, 90, 0});
    Minion* m = shown()[0];
    // Measured after the leader has moved, so only the pet's own movement can shrink it.
    float before = glm::distance(m->gameObject().position(), leaders[0]->position());
    step(30);
    float after = glm::distance(m->gameObject().position(), leaders[0]->position());
    EXPECT_LT(after, before);
    EXPECT_NEAR(yawDegrees(m->gameObject().rotation()), 90, 0.01f);
}

TEST_F(MinionTest, OrphansPuffAndParkAfterGraceTime) {
    stepSeconds(1.2f);  // the first three are tagged
    hero().SetScore(20);
    hero().SetScore(20);
    hero().SetScore(20);  // a fourth, newer pet
    std::vector<Minion*> pets = shown();
    ASSERT_EQ(pets.size(), 4u);
    // References are kept because exists() can tell a hidden pet from a destroyed one, which a raw
    // component pointer cannot.
    std::vector<ObjectRef> refs;
    for (Minion* m : pets) refs.push_back(m->object());
    world.destroy(leaders[0]);
    step(2);
    int parked = 0;
    for (ObjectRef r : refs) {
        ASSERT_TRUE(r.exists());
        if (!r->activeSelf()) {
            ++parked;
            EXPECT_EQ(r->position(), vec3(0, 999, 0));
        }
    }
    EXPECT_EQ(parked, 3);
    EXPECT_EQ(probe().puffs.size(), 3u);
    // The fourth pet was younger than a second when the leader went, so it parks only once that
    // second is over: 3 + 1 = 4 puffs.
    stepSeconds(1.1f);
    for (ObjectRef r : refs) {
        ASSERT_TRUE(r.exists());
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->position(), vec3(0, 999, 0));
    }
    EXPECT_EQ(probe().puffs.size(), 4u);
}

TEST_F(MinionTest, EatFoodGivesLeaderOneGainAndLabel) {
    Minion* m = shown()[0];
    m->EatFood();
    EXPECT_EQ(hero().scoreAll, 50);
    EXPECT_EQ(LabelProbe::shown(), std::vector<std::string>{"+1"});
}

TEST_F(MinionTest, MinusPetCountsForLeader) {
    int before = hero().countPet;
    shown()[0]->minusPet();
    EXPECT_EQ(hero().countPet, before - 1);
}

TEST_F(MinionTest, ReturnAndDestroyCloneTheirEffects) {
    Minion* m = shown()[0];
    size_t kids = m->gameObject().children().size();
    m->MinionReturn();
    ASSERT_EQ(m->gameObject().children().size(), kids + 1);
    ObjectRef fx = m->gameObject().children().back();
    EXPECT_EQ(fx->name(), "respFx");
    EXPECT_EQ(fx->localPosition(), vec3(0));
    // The second effect is counted in the world. A rise of exactly one also shows that the pet
    // itself was hidden, not destroyed.
    size_t before = world.objectCount();
    m->DestroyMinion();
    EXPECT_EQ(world.objectCount(), before + 1);
    EXPECT_FALSE(m->gameObject().activeSelf());
}

TEST(MinionUnboundTest, NeverBoundPetStaysStill) {
    // A pet that never had a leader is no orphan: it must neither puff nor park.
    CrowdScene s;
    s.build({});
    vec3 p = s.petTemplate->position();
    s.stepSeconds(2);
    EXPECT_TRUE(s.petTemplate->activeSelf());
    EXPECT_EQ(s.petTemplate->position(), p);
    EXPECT_TRUE(s.probe().puffs.empty());
}

}  // namespace
}  // namespace pp::test
