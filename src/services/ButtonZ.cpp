/*
 * Moves a scale back and forth between two turning points, one step per frame. The turn flips only
 * after sc has passed a limit, and sc is not clamped, so it overshoots by up to one step.
 */
#include "services/ButtonZ.h"

namespace pp {

namespace pulse {
bool advance(SceneObject& o, float& sc, float startSc, int& step, float peak, float d) {
    if (step == 1) {
        sc -= d;
        o.setLocalScale(vec3(sc, sc, 1));
        if (sc < startSc) {
            step = 0;
            return true;
        }
    } else {
        sc += d;
        o.setLocalScale(vec3(sc, sc, 1));
        if (sc > startSc * peak) step = 1;
    }
    return false;
}
}  // namespace pulse

void ButtonZ::onStart() {
    sc = startSc = gameObject().localScale().x;
    if (speed == 0) speed = 0.3f;
    if (scale == 0) scale = 1.2f;
    step = 1;
}

void ButtonZ::onUpdate() {
    pulse::advance(gameObject(), sc, startSc, step, scale, world().time().unscaledDeltaTime * speed);
}

}  // namespace pp
