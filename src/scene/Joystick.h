#pragma once
// The floating on-screen joystick. Its base appears where the pointer goes down (unless the
// press lands on an object with a blocking tag, a button) and keeps to that screen point; the knob follows the pointer
// within `radius`; the input axes are the knob's offset over the radius, zero inside the dead zone, and return to zero
// on release, when the base hides again. Held direction keys win over the pointer. Without a drag or keys the knob
// shows the axes as they are (set by a script). The reach is a circle on the screen. Base and knob lie in the world's
// x-y plane, so the knob-minus-base offset is the thumb's offset on the screen (x right, y up) over the reach; seen
// through the tilted camera the knob's up-and-down swing looks a little shorter.
#include "scene/Component.h"
#include "scene/Types.h"

namespace pp {

class Joystick : public ComponentOf<Joystick> {
public:
    static constexpr const char* kName = "Joystick";
    ObjectRef knob;
    // What a player sees, optional: a rim and a knob face turned to the camera, so they look
    // round through a tilted camera (base and knob themselves stay in the x-y plane)
    ObjectRef rim, knobFace;
    float radius = 0.5f;         // world units of the knob's reach
    float deadZone = 0.15f;      // fraction of the radius that still reads as centred
    float screenRadius = 0.08f;  // the reach on the screen, as a fraction of its height (held upright)
    // A press on an object with one of these tags is that object's: no joystick appears.
    std::vector<std::string> blockingTags;
    void fields(FieldVisitor& v) override {
        v("knob", knob)("rim", rim)("knobFace", knobFace)("radius", radius)("deadZone", deadZone)(
            "screenRadius", screenRadius)("blockingTags", blockingTags);
    }
    void onUpdate() override;
    void onLateUpdate() override;

    bool dragging() const { return dragging_; }

private:
    bool pressOnButton(vec2 screen) const;
    void placeBase();
    float reachOnScreen() const;  // pixels

    bool dragging_ = false;  // the pointer went down off the buttons and is held
    bool driving_ = false;   // this drag (or held keys) owns the axes
    bool keys_ = false;
    bool homeKnown_ = false;
    vec3 home_{0};           // where the base waits while hidden
    vec2 downAt_{0};         // screen point of the press
    float depth_ = 4;        // distance of the base along the press's ray
    vec2 shown_{0};          // the knob's offset over the reach
    float reachPixels_ = 1;  // the knob's reach on the screen
};

}  // namespace pp
