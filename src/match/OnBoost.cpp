#include "match/OnBoost.h"

#include "base/Log.h"
#include "match/Controll.h"
#include "match/Minion.h"
#include "scene/AudioSource.h"
#include "scene/Parked.h"

namespace pp {

void OnBoost::onTriggerEnter(const Contact& c) {
    if (taken_) return;
    SceneObject* other = c.other.get();
    if (!other) return;
    Controll* leader = nullptr;
    if (other->compareTag("Minion")) {
        auto* pet = other->get<Minion>();
        SceneObject* hero = pet ? pet->Hero.get() : nullptr;
        leader = hero ? hero->get<Controll>() : nullptr;
        if (!leader) return;  // a pet without a leader collects nothing; the boost stays
        // taken by a pet, speed and shield end each other
        if (nameBoost == "speedUp") {
            leader->iShield = -1;
            leader->iSpeed = kBoostTime;
        } else if (nameBoost == "shield") {
            leader->iSpeed = -1;
            leader->iShield = kBoostTime;
        } else if (nameBoost == "crowd") {
            // Growth is paid as repeated SetScore(20) calls: 50 for a pet's touch, 25 when the
            // leader itself takes it.
            for (int i = 0; i < kCrowdGainsPet; ++i) leader->SetScore(20);
        }
    } else if (other->compareTag("MainMinion")) {
        leader = other->get<Controll>();
        if (!leader) {
            logError("leader \"" + other->name() + "\" has no Controll");
            return;
        }
        // taken by the leader itself, a boost adds to what is running
        if (nameBoost == "speedUp") {
            leader->iSpeed = kBoostTime;
        } else if (nameBoost == "shield") {
            leader->iShield = kBoostTime;
        } else if (nameBoost == "crowd") {
            for (int i = 0; i < kCrowdGainsLeader; ++i) leader->SetScore(20);
        }
    } else {
        return;
    }
    // A nameBoost that matches none of the three grants nothing, yet the boost is still used up
    // here.
    collect(*leader);
}

void OnBoost::collect(Controll& leader) {
    taken_ = true;
    SceneObject& self = gameObject();
    if (effect.exists())
        world().clone(effect, self.position(), self.rotation());
    else
        logError("boost \"" + self.name() + "\" has no effect");
    self.translate(-kParkedUp, true);
    world().destroy(object(), 2.0f);  // its sound can finish first
    if (!leader.bot) {
        if (auto* sound = self.get<AudioSource>())
            sound->play();
        else
            logError("boost \"" + self.name() + "\" has no sound");
    }
}

}  // namespace pp
