/*
 * Swaps the object's tag from Untagged to Button after the delay, then disables and destroys
 * itself.
 */
#include "services/ButtonActiveTimer.h"

namespace pp {

void ButtonActiveTimer::onCreate() { gameObject().setTag("Untagged"); }

void ButtonActiveTimer::onUpdate() {
    timer += world().time().deltaTime;
    if (timer > 0.6f) {
        gameObject().setTag("Button");
        enabled = false;
        world().destroyComponent(this);
    }
}

}  // namespace pp
