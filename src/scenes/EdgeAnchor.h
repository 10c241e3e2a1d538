#pragma once
// On an interface object that rides with the camera (below it), or on a page the main camera
// looks at (then with `edge` 0, and a `side`): keeps the object as close
// to the top or bottom edge of the screen as it is on a 9:16 phone. A narrower phone sees more
// above and below (the width stays in view), so bars laid out for 9:16 would float inside it.
// With a `side`, it also keeps its distance from the left or right edge on a wider screen
// (landscape, a tablet), which shows more to the sides: a corner's part stays in its corner. A
// wide screen draws the interface larger (the camera scales what rides on it), and the edges
// come nearer in its units: the object moves with them.
#include "scene/World.h"

namespace pp::scenes {

class EdgeAnchor : public ComponentOf<EdgeAnchor> {
public:
    static constexpr const char* kName = "EdgeAnchor";
    int edge = 1;  // +1 the top edge, -1 the bottom edge, 0 keeps its height
    int side = 0;  // +1 the right edge, -1 the left edge, 0 stays in the middle (as laid out left to right)
    // A bar this wide (its own units, laid out for 9:16) that reaches from edge to edge: on a
    // wider screen it stretches across as far as the screen's sides (0: keeps its width).
    float stretch = 0;
    // On a screen turned on its side, where a menu page is laid out across: how far it moves
    // from its upright place (as laid out left to right).
    vec2 across{0};

    void fields(FieldVisitor& v) override { v("edge", edge)("side", side)("stretch", stretch)("across", across); }
    void onCreate() override { builtX_ = gameObject().localPosition().x; }
    void onStart() override { place(); }
    void onLateUpdate() override { place(); }

    // How far toward its edge (camera-space units at depth `depth`) an object moves for a camera
    // of vertical field of view `fovDegrees` on a screen of `screen` pixels.
    static float shift(vec2 screen, float fovDegrees, float depth);
    // How far toward its side (x) and its edge (y) an object moves on a screen wider than 9:16
    // (landscape, a tablet), in the units of what rides on a camera of field `fovDegrees` scaled
    // by `scale`: it keeps the distance to them it has on a 9:16 screen at the design field, at
    // the size the interface is drawn there.
    static vec2 wideShift(vec2 screen, float fovDegrees, float depth, vec2 scale);
    static constexpr float kDesignFov = 60;

private:
    void place();
    SceneObject* viewer(bool& riding) const;
    float applied_ = 0;  // the shift in the local position now; moves made by others are kept
    float appliedSide_ = 0;
    float builtX_ = 0;  // the place as laid out left to right (a mirrored layout mirrors what is written)
    float stretched_ = 1;
};

}  // namespace pp::scenes
