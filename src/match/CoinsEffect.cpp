/*
 * Flies one coin to the gold counter, driven by a timer that falls through zero. onCreate()
 * scatters the coin and draws its wait; onUpdate() flies it, shrinks it after landing and destroys
 * it at the end of the flight time. land() runs at most once per coin, guarded by landed_.
 */
#include "match/CoinsEffect.h"

#include <algorithm>

#include "base/Log.h"
#include "services/CoinCounter.h"

namespace pp {

void CoinsEffect::onCreate() {
    mainGoldIco = world().find(targetName);
    if (!mainGoldIco.exists()) logError("CoinsEffect: no \"" + targetName + "\" to fly to");
    float x = world().random().range(-kJitter, kJitter);
    float y = world().random().range(-kJitter, kJitter);
    gameObject().translate(vec3(x, y, 0), true);
    timer = world().random().range(0.0f, kMaxWait);
    scale_ = gameObject().localScale();
}

void CoinsEffect::onUpdate() {
    float dt = world().time().unscaledDeltaTime;
    timer -= dt;
    SceneObject& o = gameObject();
    if (timer < 0 && mainGoldIco.exists()) {
        vec3 to = mainGoldIco->position();
        // Measured once, on the first flying frame; a coin that sets out from 10 units away lands
        // within 1.5.
        if (startDistance_ < 0) startDistance_ = glm::distance(o.position(), to);
        // Covers a share of the remaining way, 8% for a 0.02 s frame; the clamp stops a long frame
        // from overshooting.
        float f = std::clamp(dt * kFlyRate, 0.0f, 1.0f);
        o.setPosition(glm::mix(o.position(), to, f));
        if (!landed_ && glm::distance(o.position(), to) <= kLandAt * startDistance_) land();
    }
    if (landed_) {
        // gone into the counter over the next few frames
        sinceLanded_ += dt;
        o.setLocalScale(scale_ * std::max(0.0f, 1 - sinceLanded_ / kShrinkTime));
    }
    if (timer < -kFlightTime) {
        if (!landed_ && mainGoldIco.exists()) land();  // the last moment: its share still arrives
        world().destroy(object());
    }
}

void CoinsEffect::land() {
    landed_ = true;
    if (auto* counter = mainGoldIco.exists() ? mainGoldIco->get<CoinCounter>() : nullptr) counter->land();
}

}  // namespace pp
