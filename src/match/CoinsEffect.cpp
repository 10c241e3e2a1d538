#include "match/CoinsEffect.h"

#include <algorithm>

#include "base/Log.h"

namespace pp {

void CoinsEffect::onCreate() {
    mainGoldIco = world().find(targetName);
    if (!mainGoldIco.exists()) logError("CoinsEffect: no \"" + targetName + "\" to fly to");
    float x = world().random().range(-kJitter, kJitter);
    float y = world().random().range(-kJitter, kJitter);
    gameObject().translate(vec3(x, y, 0), true);
    timer = world().random().range(0.0f, kMaxWait);
}

void CoinsEffect::onUpdate() {
    float dt = world().time().deltaTime;
    timer -= dt;
    if (timer < 0 && mainGoldIco.exists()) {
        SceneObject& o = gameObject();
        float f = std::clamp(dt * kFlyRate, 0.0f, 1.0f);
        o.setPosition(glm::mix(o.position(), mainGoldIco->position(), f));
    }
    if (timer < -kFlightTime) world().destroy(object());
}

}  // namespace pp
