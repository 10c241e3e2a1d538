#include "match/Minion.h"

#include <algorithm>

#include "base/Log.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "scene/Parked.h"
#include "scene/Rigidbody.h"
#include "scene/World.h"

namespace pp {

void Minion::SetHero(ObjectRef leader) {
    Hero = leader;
    // its leader walks through it: the crowd follows without shoving the one it follows
    if (auto* rb = gameObject().get<Rigidbody>()) rb->setOwner(leader);
    if (auto* l = leader.get())
        if (auto* c = l->get<Controll>()) speed = c->speed;
    if (auto* s = shieldEffect.get()) s->setActive(false);
    enabled = true;
    bonusSpeed = 1;
    mainSystem_ = world().find("_MainSystem");
    auto* ms = mainSystem_.get() ? mainSystem_.get()->get<MainSystem>() : nullptr;
    if (ms && ms->Effects.size() >= 2) {
        deathEffect = ms->Effects[0];
        respEffect = ms->Effects[1];
    } else {
        logInfo("no pet effects on \"_MainSystem\"");
    }
}

void Minion::onUpdate() {
    if (Hero.isNone()) return;  // never bound: a leader's template copy
    SceneObject& self = gameObject();
    World& w = self.world();  // this pet's own world, without a look-up per pet
    float dt = w.time().deltaTime;
    SceneObject* leader = w.resolve(Hero);

    // The clock is shared with the tagging below: a pet that has followed for a second goes at
    // once, a younger one after the rest of its second.
    if (!leader) {
        timer += dt;
        if (timer >= 1) {
            if (mainSystem_.exists()) {
                world().send(mainSystem_, "SetPos", self.position() + vec3(0, 0.5f, 0));
                world().send(mainSystem_, "ClonePart", 1);
            }
            DestroyMinion();
        }
        return;
    }

    timerS -= dt;
    if (timerS < 0) {
        timerS = 0.7f;
        auto* c = leader->get<Controll>();
        if (auto* s = shieldEffect.get()) s->setActive(c && c->iShield > 0);
        bonusSpeed = (c && c->iSpeed > 0) ? 1.75f : 1.0f;
    }
    // With speed 5 and dt 0.02 the step is 0.05 forward, 0.0875 boosted, then 2% of the gap to the
    // leader. The clamp keeps a long frame from overshooting the leader.
    vec3 p = self.position() + self.forward() * (speed * 0.5f * dt * bonusSpeed);
    p = glm::mix(p, leader->position(), std::clamp(dt * speed * 0.2f, 0.0f, 1.0f));
    self.setPosition(p);
    self.setRotation(leader->rotation());

    if (timer < 1) {
        timer += dt;
    } else if (!tagged) {
        self.setTag("Minion");
        tagged = true;
    }
}

void Minion::MinionReturn() {
    SceneObject* e = respEffect.get();
    if (!e) return;
    SceneObject& self = gameObject();
    ObjectRef fx = world().clone(respEffect, self.position(), e->rotation(), self.ref());
    if (auto* f = fx.get()) f->setLocalPosition(vec3(0));
}

void Minion::DestroyMinion() {
    SceneObject& self = gameObject();
    if (auto* e = deathEffect.get()) world().clone(deathEffect, self.position(), e->rotation());
    self.setPosition(kParkedUp);
    self.setActive(false);
}

void Minion::minusPet() {
    if (auto* l = Hero.get())
        if (auto* c = l->get<Controll>()) c->MinusPet();
}

// A pet without a shield object can be killed; the answer can trail the leader's shield by up to
// 0.7 s.
bool Minion::CheckKill() {
    SceneObject* s = shieldEffect.get();
    return !(s && s->activeSelf());
}

void Minion::EatFood() {
    SceneObject* l = Hero.get();
    Controll* c = l ? l->get<Controll>() : nullptr;
    if (!c) return;  // a pet without a leader feeds no one
    // Scored before the label lookup, so a missing template costs only the floating text.
    c->SetScore(20);
    SceneObject* templ = world().find("textCountPet").get();
    if (!templ) {
        logInfo("no \"textCountPet\" template for a floating label");
        return;
    }
    ObjectRef label = world().clone(templ->ref(), gameObject().position() + vec3(0, 1.5f, 0), templ->rotation());
    if (label.exists()) world().send(label, "startText", std::string("+1"));
}

}  // namespace pp
