#include "services/ButtonClickEffect.h"

namespace pp {

void ButtonClickEffect::onStart() {
    SceneObject& o = gameObject();
    go = true;
    startedPos = o.localScale();
    start_x = startedPos.x;
    o.setLocalScale(startedPos * 0.8f);
    speed = 1.5f;
}

void ButtonClickEffect::onUpdate() {
    if (!go) return;
    SceneObject& o = gameObject();
    float x = o.localScale().x;
    float d = world().time().deltaTime;
    timer += d;
    if (step == 0) {
        float nx = x + d * speed;
        o.setLocalScale(vec3(nx));
        if (nx > start_x * 1.1f) {
            o.setLocalScale(vec3(start_x * 1.1f));
            step = 1;
        }
    } else {
        float nx = x - d * speed;
        o.setLocalScale(vec3(nx));
        if (nx < start_x) {
            o.setLocalScale(vec3(start_x));
            removeSelf();
        }
    }
}

void ButtonClickEffect::StartPos() {
    // A press before the first-enable step has nothing to restore yet.
    if (go) gameObject().setLocalScale(startedPos);
    removeSelf();
}

void ButtonClickEffect::removeSelf() {
    // Removal takes effect at the end of the frame: stop acting now so a fresh effect attached
    // in the same frame starts from the restored scale.
    go = false;
    enabled = false;
    world().destroyComponent(this);
}

}  // namespace pp
