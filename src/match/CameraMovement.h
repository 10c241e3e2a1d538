#pragma once
// The main camera glides after the hero at a fixed offset; its orientation stays as placed.
// On a screen wider than a 9:16 phone (landscape, a tablet) its field of view narrows so the
// hero and its crowd are as large on the screen as on the phone held upright, and it scales what
// rides on it (the interface) so that it is drawn at the screen's interface scale.
#include "scene/World.h"

namespace pp {

class CameraMovement : public ComponentOf<CameraMovement> {
public:
    static constexpr const char* kName = "CameraMovement";
    void fields(FieldVisitor& v) override { v("speed", speed)("hero", hero)("distance", distance); }

    float speed = 0;     // follow rate
    ObjectRef hero;      // "Hero", looked up when first enabled
    float distance = 1;  // times the offset it keeps from the hero (a replay looks from higher up)

    static constexpr vec3 kOffset{0, 18, -15.5f};
    static constexpr float kDesignFov = 60;  // vertical, on a 9:16 phone held upright

    void onStart() override;
    void onLateUpdate() override;

    // The vertical field of view for a screen: the design one up to 9:16, narrower beyond, so
    // that a world unit takes as many pixels as on a 9:16 phone as wide as the screen's short side.
    static float fieldOfViewFor(vec2 screen);
    // Stands back at `times` the offset at once, and follows from there.
    void lookFromAfar(float times);

private:
    void fitLens();
    float ui_ = 1;  // the interface scale the lens was fitted for
};

}  // namespace pp
