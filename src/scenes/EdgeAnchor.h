#pragma once
// On an interface object that rides with the camera (a child of it): keeps the object as close
// to the top or bottom edge of the screen as it is on a 9:16 phone. A narrower phone sees more
// above and below (the width stays in view), so bars laid out for 9:16 would float inside it.
#include "scene/World.h"

namespace pp::scenes {

class EdgeAnchor : public ComponentOf<EdgeAnchor> {
public:
    static constexpr const char* kName = "EdgeAnchor";
    int edge = 1;  // +1 the top edge, -1 the bottom edge

    void fields(FieldVisitor& v) override { v("edge", edge); }
    void onStart() override { place(); }
    void onLateUpdate() override { place(); }

    // How far toward its edge (camera-space units at depth `depth`) an object moves for a camera
    // of vertical field of view `fovDegrees` on a screen of `screen` pixels.
    static float shift(vec2 screen, float fovDegrees, float depth);

private:
    void place();
    float applied_ = 0;  // the shift in the local position now; moves made by others are kept
};

}  // namespace pp::scenes
