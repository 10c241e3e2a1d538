#include "scenes/MenuLens.h"

#include <algorithm>
#include <cmath>

#include "menu/MainMenu.h"
#include "scene/Camera.h"
#include "scene/InterfaceScale.h"

namespace pp::scenes {

namespace {
// The height a 9:16 screen shows of the pages at the design field: all the upright layout takes.
const float kUprightHeight = 2 * halfViewTan(MenuLens::kDesignFov) * -MainMenu::kCameraZ;
}  // namespace

float MenuLens::scaleFor(vec2 screen) {
    if (!laidAcross(screen)) return 1;
    const float aspect = screen.x / screen.y;
    const float fits = std::min(kUprightHeight / kAcross.y, kUprightHeight * aspect / kAcross.x);
    return std::max(1.0f, std::min(interfaceScale(screen), fits));
}

void MenuLens::fit() {
    auto* cam = gameObject().get<Camera>();
    if (!cam) return;
    const float k = scaleFor(world().screenSize());
    const float fov = k == 1 ? kDesignFov : 2 * std::atan(halfViewTan(kDesignFov) / k) * 360.0f / 6.2831853f;
    if (cam->fieldOfView != fov) cam->fieldOfView = fov;
}

}  // namespace pp::scenes
