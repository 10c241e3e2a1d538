#include "scenes/PanelFit.h"

#include <algorithm>
#include <cmath>

#include "scene/Camera.h"
#include "scene/InterfaceScale.h"

namespace pp::scenes {

PanelFit::Fit PanelFit::fitFor(vec2 screen, float fovDegrees, float cameraScale) const {
    const float reach = std::abs(middle) + half;
    // a screen as narrow as 9:16 or narrower sees all of the height the panel was laid out in
    if (!(screen.x > 0) || !(screen.y > 0) || screen.x * 16 <= screen.y * 9) return {};
    if (!(reach > 0) || !(depth > 0) || !(cameraScale > 0)) return {};
    const float high = depth * halfViewTan(fovDegrees) / cameraScale;
    if (!(high > 0)) return {};
    const float room = kMargin * high;
    float f = room / reach;
    if (lowest > 0) {  // a phone's button height, in these units
        const float button = kMinButtonShare * interfaceColumn(screen) * 2 * high / screen.y;
        f = std::max(f, button / lowest);
    }
    f = std::min({1.0f, f, room / std::max(half, 1e-6f)});
    const float over = f * reach - room;
    return {f, over > 0 ? (middle < 0 ? over : -over) : 0};
}

void PanelFit::fit() {
    SceneObject& o = gameObject();
    World& w = o.world();
    SceneObject* cam = w.resolve(o.parent());
    while (cam && !cam->get<Camera>()) cam = w.resolve(cam->parent());
    if (!cam) return;
    Fit fit = fitFor(w.screenSize(), cam->get<Camera>()->fieldOfView, cam->localScale().y);
    vec3 scale(fit.scale, fit.scale, o.localScale().z);
    if (o.localScale() != scale) o.setLocalScale(scale);
    // the face moves in the panel's own (scaled) units; a hint moves in its holder's, and keeps
    // to the scaled place of its middle too
    ObjectRef face = o.findChild("face");
    SceneObject& moved = face.exists() ? *face.get() : o;
    float want = face.exists() ? fit.lift / fit.scale : middle * (fit.scale - 1) + fit.lift;
    if (want == applied_) return;
    vec3 p = moved.localPosition();
    p.y += want - applied_;
    applied_ = want;
    moved.setLocalPosition(p);
}

}  // namespace pp::scenes
