#include "match/GoAwayCoordinate999.h"

#include "scene/Parked.h"
#include "scene/ParticleEffect.h"

namespace pp {

// Without a GoActive call the object parks after half a second.
void GoAwayCoordinate999::onCreate() { t = 0.5f; }

void GoAwayCoordinate999::GoActive(float ti) {
    t = ti;
    enabled = true;
    if (auto* burst = gameObject().get<ParticleEffect>()) burst->play();
}

void GoAwayCoordinate999::onUpdate() {
    t -= world().time().deltaTime;
    if (t < 0) {
        SceneObject& o = gameObject();
        o.setPosition(kParkedAway);
        o.setParent(ObjectRef{});  // keeps the world position just set
        enabled = false;
    }
}

}  // namespace pp
