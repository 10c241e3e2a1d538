#include "menu/ExitButtonShow.h"
#include "scene/Parked.h"

namespace pp {

void ExitButtonShow::onStart() { gameObject().translate(vec3(kParked, 0, 0), true); }

void ExitButtonShow::onUpdate() {
    timer -= world().time().deltaTime;
    if (timer < 0) {
        gameObject().translate(vec3(-kParked, 0, 0), true);
        enabled = false;  // removal lands at the end of the frame; act only once
        world().destroyComponent(this);
    }
}

}  // namespace pp
