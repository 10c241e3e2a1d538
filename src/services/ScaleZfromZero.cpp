/*
 * Drives the growth through pulse::advance; its second true return switches speed from the
 * entrance rate to zoomSpeed.
 */
#include "services/ScaleZfromZero.h"

#include "services/ButtonZ.h"

namespace pp {

void ScaleZfromZero::onStart() {
    SceneObject& o = gameObject();
    sc = startSc = o.localScale().x;
    speed = startSpeed != 0 ? startSpeed : 0.3f;
    if (scale == 0) scale = 1.2f;
    step = 1;
    // Set only after startSc has taken the object's own scale.
    sc = 0.01f;
    o.setLocalScale(vec3(0));
}

void ScaleZfromZero::onUpdate() {
    float d = world().time().unscaledDeltaTime * speed;
    if (pulse::advance(gameObject(), sc, startSc, step, scale, d)) {
        ++trig;
        if (trig >= 2) speed = zoomSpeed;
    }
}

}  // namespace pp
