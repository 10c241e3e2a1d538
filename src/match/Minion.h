#pragma once
// A pet of a leader's pool: follows its leader, mirrors the leader's boosts, becomes a target
// ("Minion") after a second in play, eats food for its leader. Hidden and parked, never destroyed.
#include "scene/Component.h"
#include "scene/Types.h"

namespace pp {

class Minion : public ComponentOf<Minion> {
public:
    static constexpr const char* kName = "Minion";

    ObjectRef Hero;          // the pet's leader
    ObjectRef body;          // body mesh (wears the leader's skin)
    ObjectRef backpack;      // second mesh
    ObjectRef shieldEffect;  // shield visual
    ObjectRef deathEffect;   // cloned when the pet is taken out
    ObjectRef respEffect;    // cloned when the pet is shown
    float speed = 0;         // base speed (the leader's)
    float timer = 0;         // time in play up to 1; grace time of an orphan
    float timerS = 0;        // time to the next look at the leader's boosts
    bool tagged = false;     // tagged "Minion" already
    float bonusSpeed = 1;    // 1.75 during the leader's speed boost

    void fields(FieldVisitor& v) override {
        v("Hero", Hero)("body", body)("backpack", backpack)("shieldEffect", shieldEffect)("deathEffect", deathEffect)(
            "respEffect", respEffect)("speed", speed)("timer", timer)("timerS", timerS)("tagged", tagged)("bonusSpeed",
                                                                                                          bonusSpeed);
    }

    void onUpdate() override;

    void SetHero(ObjectRef leader);
    void MinionReturn();
    void DestroyMinion();
    void minusPet();
    bool CheckKill();
    void EatFood();

private:
    ObjectRef mainSystem_;  // "_MainSystem", found once in SetHero
};

}  // namespace pp
