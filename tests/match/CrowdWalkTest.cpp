// A leader's own crowd never slows it: on open ground it walks at its set speed whatever the
// size of the crowd behind it, and a lone pet trails it instead of being shoved ahead.
#include "CrowdFixture.h"

namespace pp::test {
namespace {

TEST(CrowdWalkTest, LeaderKeepsItsSpeedWithAnyCrowd) {
    constexpr float kSpeed = 5.2f;
    struct Case {
        int pets;
        bool boosted;  // a speed boost running
    };
    for (Case c : {Case{1, false}, Case{1, true}, Case{41, false}, Case{151, true}, Case{250, false}}) {
        SCOPED_TRACE(std::to_string(c.pets) + (c.boosted ? " pets, boosted" : " pets"));
        CrowdScene s;
        LeaderSpec spec;
        spec.maxMinions = c.pets + 1;  // a pool of exactly `pets`
        spec.speed = kSpeed;
        s.build({spec});
        ObjectRef hero = s.leaders[0];
        // the match's sizes and weights: a heavy leader, light pets
        hero->get<CircleCollider>()->radius = 0.6f;
        s.petTemplate->get<CircleCollider>()->radius = 0.32f;
        s.petTemplate->get<Rigidbody>()->mass = 0.1f;
        s.world.rebuildBody(*hero.get());
        s.step();
        Controll& h = s.ctl(hero);
        h.CreateMinionUpd = false;
        for (int i = 0; i < c.pets; ++i) h.CreateMinion();
        ASSERT_EQ(s.shownPets(hero), c.pets);
        s.stepSeconds(1);  // standing before the start, the crowd drifts ahead of its leader

        h.StartedGame = true;
        h.iSpeed = c.boosted ? 100.0f : -1.0f;
        s.stepSeconds(1);  // the crowd falls in behind
        const float expected = kSpeed * (c.boosted ? 1.5f : 1.0f);
        ASSERT_FLOAT_EQ(kSpeed * h.speedBonus, expected);
        vec3 from = hero->position();
        s.stepSeconds(1.5f);
        float speed = glm::length(hero->position() - from) / 1.5f;
        EXPECT_NEAR(speed, expected, 0.05f * expected) << "neither held back nor shoved on";
        if (c.pets == 1) {
            ObjectRef pet = h.allMinions[0];
            EXPECT_LT(glm::dot(pet->position() - hero->position(), hero->forward()), 0) << "a lone pet trails";
        }
    }
}

}  // namespace
}  // namespace pp::test
