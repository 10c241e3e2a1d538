/*
 * Eases the object's x scale towards the last score's target.
 */
#include "match/Shkala.h"

#include <algorithm>

namespace pp {

void Shkala::SetScore(int s) {
    timer = 0;
    fixS = float(s) / 100.0f;
}

void Shkala::onUpdate() {
    if (!(timer < kEaseTime)) return;
    float dt = world().time().deltaTime;
    timer += dt;
    SceneObject& o = gameObject();
    // A 0.02 s frame closes 0.2 of the remaining gap; the clamp keeps frames over 0.1 s from
    // overshooting.
    float f = std::clamp(dt * kEaseRate, 0.0f, 1.0f);
    o.setLocalScale(glm::mix(o.localScale(), vec3(fixS, 1, 1), f));
}

}  // namespace pp
