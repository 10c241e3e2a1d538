#include "scene/Joystick.h"

#include <algorithm>

#include "scene/World.h"

namespace pp {

void Joystick::onUpdate() {
    auto* k = knob.get();
    if (!k) return;
    const Input& in = world().input();
    vec2 axes(std::clamp(in.horizontal, -1.0f, 1.0f), std::clamp(in.vertical, -1.0f, 1.0f));
    // the knob lives in the base's plane: local x right, local y up on the screen
    k->setLocalPosition(vec3(axes.x * radius, axes.y * radius, k->localPosition().z));
}

}  // namespace pp
