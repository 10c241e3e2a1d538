#include "scenes/EdgeAnchor.h"

#include <cmath>

#include "scene/Camera.h"

namespace pp::scenes {

namespace {
constexpr float kDesign = 9.0f / 16.0f;
float halfTan(float fovDegrees) { return std::tan(fovDegrees * 3.14159265f / 360.0f); }
}  // namespace

float EdgeAnchor::shift(vec2 screen, float fovDegrees, float depth) {
    if (!(screen.x > 0) || !(screen.y > 0) || !(depth > 0)) return 0;
    float aspect = screen.x / screen.y;
    if (aspect >= kDesign) return 0;  // 9:16 and wider keep the vertical view
    float half = depth * halfTan(fovDegrees);
    return half * (kDesign / aspect - 1);
}

vec2 EdgeAnchor::wideShift(vec2 screen, float fovDegrees, float depth, vec2 scale) {
    if (!(screen.x > 0) || !(screen.y > 0) || !(depth > 0) || !(scale.x > 0) || !(scale.y > 0)) return vec2(0);
    float aspect = screen.x / screen.y;
    if (aspect <= kDesign) return vec2(0);
    float designHigh = depth * halfTan(kDesignFov);
    float high = depth * halfTan(fovDegrees) / scale.y;  // what the camera sees, in the units of what rides on it
    float wide = depth * halfTan(fovDegrees) * aspect / scale.x;
    return vec2(wide - designHigh * kDesign, high - designHigh);
}

void EdgeAnchor::place() {
    SceneObject& o = gameObject();
    float fov = kDesignFov;
    vec2 scale(1);
    if (SceneObject* cam = o.world().resolve(o.parent())) {
        if (auto* c = cam->get<Camera>()) fov = c->fieldOfView;
        scale = vec2(cam->localScale());
    }
    vec3 p = o.localPosition();
    const vec2 screen = o.world().screenSize();
    const vec2 wide = wideShift(screen, fov, p.z, scale);
    float want = float(edge >= 0 ? 1 : -1) * (wide.y != 0 ? wide.y : shift(screen, fov, p.z));
    float wantSide = float(side) * wide.x;
    if (want == applied_ && wantSide == appliedSide_) return;
    p.y += want - applied_;
    applied_ = want;
    // written as laid out left to right: a mirroring root takes it from there
    if (side != 0 && wantSide != appliedSide_) p.x = builtX_ + wantSide;
    appliedSide_ = wantSide;
    o.setLocalPosition(p);
}

}  // namespace pp::scenes
