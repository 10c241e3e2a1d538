#include "scene/Joystick.h"

#include <algorithm>
#include <cmath>

#include "scene/InterfaceScale.h"
#include "scene/SceneObject.h"
#include "scene/World.h"

namespace pp {

namespace {
bool finite(vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

bool Joystick::pressOnButton(vec2 screen) const {
    RaycastHit hit = world().raycast(world().screenRay(screen), 1000);
    SceneObject* o = hit.hit ? hit.object.get() : nullptr;
    return o && std::any_of(blockingTags.begin(), blockingTags.end(),
                            [o](const std::string& tag) { return o->compareTag(tag); });
}

// A screen turned on its side keeps the reach the same screen held upright gives.
float Joystick::reachOnScreen() const {
    vec2 screen = world().screenSize();
    return screenRadius * screen.y * interfaceScale(screen);
}

// Puts the base on the press's ray, at the depth where the knob's reach along x looks
// `screenRadius` of the screen high, so the knob's rim matches the thumb's reach sideways.
void Joystick::placeBase() {
    World& w = world();
    Ray ray = w.screenRay(downAt_);
    float wanted = reachOnScreen();
    vec3 at = ray.origin + ray.direction * depth_;
    vec2 c = w.worldToScreen(at);
    float r = glm::length(w.worldToScreen(at + vec3(radius, 0, 0)) - c);
    if (r > 0 && wanted > 0 && std::isfinite(r)) depth_ = std::clamp(depth_ * r / wanted, 0.5f, 50.0f);
    gameObject().setPosition(ray.origin + ray.direction * depth_);
}

void Joystick::onUpdate() {
    World& w = world();
    Input& in = w.input();
    SceneObject& base = gameObject();
    if (!homeKnown_) {
        home_ = base.position();
        homeKnown_ = true;
    }
    bool camera = w.mainCamera().exists();

    if (in.pointerDown && !dragging_ && camera && finite(in.pointer) && !pressOnButton(in.pointer)) {
        dragging_ = true;
        downAt_ = in.pointer;
    }
    if (dragging_ && (!in.pointerHeld || in.pointerUp || !camera)) {
        dragging_ = false;
        base.setPosition(home_);
        if (driving_ && !keys_) in.horizontal = in.vertical = 0;
        driving_ = false;
    }

    vec2 stick(0);
    if (dragging_) {
        float wanted = reachOnScreen();
        reachPixels_ = wanted > 1 ? wanted : 1;
        vec2 off = finite(in.pointer) ? in.pointer - downAt_ : vec2(0);
        stick = vec2(off.x, -off.y) / reachPixels_;  // screen y grows downward
        float len = glm::length(stick);
        if (len > 1) stick /= len;
        if (len >= deadZone) driving_ = true;
        if (driving_) {
            in.horizontal = len >= deadZone ? stick.x : 0;
            in.vertical = len >= deadZone ? stick.y : 0;
        }
    }

    vec2 keys(std::clamp(in.keyAxes.x, -1.0f, 1.0f), std::clamp(in.keyAxes.y, -1.0f, 1.0f));
    if (!finite(keys)) keys = vec2(0);
    if (keys != vec2(0)) {
        keys /= std::max(1.0f, glm::length(keys));  // a diagonal is no faster than a straight line
        keys_ = true;
        in.horizontal = keys.x;
        in.vertical = keys.y;
    } else if (keys_) {
        keys_ = false;
        if (!driving_) in.horizontal = in.vertical = 0;
    }

    shown_ = keys_       ? keys
             : dragging_ ? stick
                         : vec2(std::clamp(in.horizontal, -1.0f, 1.0f), std::clamp(in.vertical, -1.0f, 1.0f));
    if (!finite(shown_)) shown_ = vec2(0);
    // the knob lives in the base's plane: local x right, local y up on the screen; set now, so
    // a leader reading knob minus base later in this frame steers by this frame's input
    if (SceneObject* k = knob.get())
        k->setLocalPosition(vec3(shown_.x * radius, shown_.y * radius, k->localPosition().z));
}

// Late, after the camera has followed the hero: the base keeps to the press's screen point.
void Joystick::onLateUpdate() {
    ObjectRef cam = world().mainCamera();
    if (!cam.exists()) return;
    if (dragging_) placeBase();
    // the faces turn to the camera; the knob's face sits where the knob's offset points in
    // the camera's own plane, so it stays inside the round rim
    quat facing = cam->rotation();
    vec3 base = gameObject().position();
    if (SceneObject* r = rim.get()) {
        r->setRotation(facing);
        r->setPosition(base);
    }
    if (SceneObject* f = knobFace.get()) {
        f->setRotation(facing);
        f->setPosition(base + facing * vec3(shown_.x * radius, shown_.y * radius, -0.01f));
    }
}

}  // namespace pp
