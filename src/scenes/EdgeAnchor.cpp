#include "scenes/EdgeAnchor.h"

#include <cmath>

#include "scene/Camera.h"

namespace pp::scenes {

float EdgeAnchor::shift(vec2 screen, float fovDegrees, float depth) {
    const float design = 9.0f / 16.0f;
    if (!(screen.x > 0) || !(screen.y > 0) || !(depth > 0)) return 0;
    float aspect = screen.x / screen.y;
    if (aspect >= design) return 0;  // 9:16 and wider keep the vertical view
    float half = depth * std::tan(fovDegrees * 3.14159265f / 360.0f);
    return half * (design / aspect - 1);
}

float EdgeAnchor::sideShift(vec2 screen, float depth) {
    const float design = 9.0f / 16.0f;
    if (!(screen.x > 0) || !(screen.y > 0) || !(depth > 0)) return 0;
    float aspect = screen.x / screen.y;
    if (aspect <= design) return 0;
    return depth * std::tan(kDesignFov * 3.14159265f / 360.0f) * (aspect - design);
}

void EdgeAnchor::place() {
    SceneObject& o = gameObject();
    float fov = 60;
    if (SceneObject* cam = o.world().resolve(o.parent()))
        if (auto* c = cam->get<Camera>()) fov = c->fieldOfView;
    vec3 p = o.localPosition();
    float want = float(edge >= 0 ? 1 : -1) * shift(o.world().screenSize(), fov, p.z);
    float wantSide = float(side) * sideShift(o.world().screenSize(), p.z);
    if (want == applied_ && wantSide == appliedSide_) return;
    p.y += want - applied_;
    applied_ = want;
    // written as laid out left to right: a mirroring root takes it from there
    if (side != 0 && wantSide != appliedSide_) p.x = builtX_ + wantSide;
    appliedSide_ = wantSide;
    o.setLocalPosition(p);
}

}  // namespace pp::scenes
