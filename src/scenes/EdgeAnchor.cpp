#include "scenes/EdgeAnchor.h"

#include "scene/Camera.h"
#include "scene/InterfaceScale.h"
#include "scenes/ReadingOrder.h"

namespace pp::scenes {

namespace {
constexpr float kDesign = 9.0f / 16.0f;
}  // namespace

float EdgeAnchor::shift(vec2 screen, float fovDegrees, float depth) {
    if (!(screen.x > 0) || !(screen.y > 0) || !(depth > 0)) return 0;
    float aspect = screen.x / screen.y;
    if (aspect >= kDesign) return 0;  // 9:16 and wider keep the vertical view
    float half = depth * halfViewTan(fovDegrees);
    return half * (kDesign / aspect - 1);
}

vec2 EdgeAnchor::wideShift(vec2 screen, float fovDegrees, float depth, vec2 scale) {
    if (!(screen.x > 0) || !(screen.y > 0) || !(depth > 0) || !(scale.x > 0) || !(scale.y > 0)) return vec2(0);
    float aspect = screen.x / screen.y;
    if (aspect <= kDesign) return vec2(0);
    float designHigh = depth * halfViewTan(kDesignFov);
    float high = depth * halfViewTan(fovDegrees) / scale.y;  // what the camera sees, in the units of what rides on it
    float wide = depth * halfViewTan(fovDegrees) * aspect / scale.x;
    return vec2(wide - designHigh * kDesign, high - designHigh);
}

// The camera the object rides on (its nearest holder with one), or else the main camera.
SceneObject* EdgeAnchor::viewer(bool& riding) const {
    World& w = gameObject().world();
    for (SceneObject* o = w.resolve(gameObject().parent()); o; o = w.resolve(o->parent()))
        if (o->get<Camera>()) return riding = true, o;
    riding = false;
    SceneObject* cam = w.resolve(w.mainCamera());
    return cam && cam->get<Camera>() ? cam : nullptr;
}

void EdgeAnchor::place() {
    SceneObject& o = gameObject();
    float fov = kDesignFov;
    vec2 scale(1);
    vec3 p = o.localPosition();
    float depth = p.z;
    bool riding = false;
    if (SceneObject* cam = viewer(riding)) {
        fov = cam->get<Camera>()->fieldOfView;
        if (riding) scale = vec2(cam->localScale());
        // how far in front of the camera, along its view
        if (!riding || cam->ref() != o.parent()) depth = glm::dot(o.position() - cam->position(), cam->forward());
    }
    const vec2 screen = o.world().screenSize();
    const vec2 wide = wideShift(screen, fov, depth, scale);
    const vec2 moved = laidAcross(screen) ? across : vec2(0);
    float want = edge == 0 ? 0 : float(edge > 0 ? 1 : -1) * (wide.y != 0 ? wide.y : shift(screen, fov, depth));
    want += moved.y;
    float wantSide = float(side) * wide.x + moved.x;
    float wantStretch = stretch && wide.x > 0 ? 1 + 2 * wide.x / stretch : 1;
    if (wantStretch != stretched_) {
        vec3 s = o.localScale();
        o.setLocalScale(vec3(s.x * wantStretch / stretched_, s.y, s.z));
        stretched_ = wantStretch;
    }
    if (want == applied_ && wantSide == appliedSide_) return;
    if (want != applied_) {
        p.y += want - applied_;
        applied_ = want;
        o.setLocalPosition(p);
    }
    // written as laid out left to right: a mirroring root takes it from there
    if ((side != 0 || across.x != 0) && wantSide != appliedSide_) ReadingOrder::placeLeftToRight(o, builtX_ + wantSide);
    appliedSide_ = wantSide;
}

}  // namespace pp::scenes
