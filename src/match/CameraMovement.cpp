#include "match/CameraMovement.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/Camera.h"
#include "scene/InterfaceScale.h"

namespace pp {

float CameraMovement::fieldOfViewFor(vec2 screen) {
    constexpr float design = 9.0f / 16.0f;
    if (!(screen.x > 0) || !(screen.y > 0)) return kDesignFov;
    float aspect = screen.x / screen.y;
    if (aspect <= design) return kDesignFov;  // a narrower phone: the renderer keeps its width in view
    float halfTan = std::tan(glm::radians(kDesignFov) / 2) * design / std::min(aspect, 1.0f);
    return glm::degrees(2 * std::atan(halfTan));
}

void CameraMovement::fitLens() {
    auto* cam = gameObject().get<Camera>();
    if (!cam) return;
    vec2 screen = world().screenSize();
    float fov = fieldOfViewFor(screen);
    float ui = interfaceScale(screen);
    if (fov == cam->fieldOfView && ui == ui_) return;
    cam->fieldOfView = fov;
    ui_ = ui;
    // what rides on the camera: as large as the interface is drawn on this screen, whatever the lens
    float across = std::tan(glm::radians(fov) / 2) / std::tan(glm::radians(kDesignFov) / 2) * ui;
    gameObject().setLocalScale(vec3(across, across, 1));
}

void CameraMovement::lookFromAfar(float times) {
    distance = times;
    if (SceneObject* h = hero.get()) gameObject().setPosition(h->position() + kOffset * distance);
}

void CameraMovement::onStart() {
    hero = world().find("Hero");
    if (!hero.exists()) logError("CameraMovement: no \"Hero\" to follow");
    fitLens();
}

void CameraMovement::onLateUpdate() {
    fitLens();
    if (!hero.exists()) return;  // the hero is gone: stay put
    SceneObject& cam = gameObject();
    // clamped so a long frame cannot overshoot the target
    float f = std::clamp(world().time().deltaTime * speed, 0.0f, 1.0f);
    cam.setPosition(glm::mix(cam.position(), hero->position() + kOffset * distance, f));
}

}  // namespace pp
