#include "match/CameraMovement.h"

#include <algorithm>

#include "base/Log.h"

namespace pp {

void CameraMovement::onStart() {
    hero = world().find("Hero");
    if (!hero.exists()) logError("CameraMovement: no \"Hero\" to follow");
}

void CameraMovement::onLateUpdate() {
    if (!hero.exists()) return;  // the hero is gone: stay put
    SceneObject& cam = gameObject();
    // clamped so a long frame cannot overshoot the target
    float f = std::clamp(world().time().deltaTime * speed, 0.0f, 1.0f);
    cam.setPosition(glm::mix(cam.position(), hero->position() + kOffset, f));
}

}  // namespace pp
