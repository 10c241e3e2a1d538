#pragma once
// On a panel of the match's interface (cloned at the camera or at "GUI") or a hint at the camera:
// a wide screen draws the interface larger and sees less of its height, so what was laid out for
// a 9:16 screen shrinks about the screen's middle until it fits the height again (a panel in the
// lower third stays there, clear of the hero), but no further than its smallest button keeps a
// phone's button height: then it stays that large and moves toward the middle until it fits.
// It never grows. A panel's "face" child (its picture and what is on it) is what moves; a
// hint without one moves itself.
#include "scene/World.h"

namespace pp::scenes {

class PanelFit : public ComponentOf<PanelFit> {
public:
    static constexpr const char* kName = "PanelFit";
    float middle = 0;   // where its face's middle is, up (+) or down (-) from the screen's middle
    float half = 0.5f;  // half its face's height
    float lowest = 0;   // the height of its smallest button (0: none)
    float depth = 2;    // how far in front of the camera the face lies

    void fields(FieldVisitor& v) override { v("middle", middle)("half", half)("lowest", lowest)("depth", depth); }
    void onCreate() override { fit(); }  // a clone is drawn fitted in its first frame
    void onStart() override { fit(); }
    void onLateUpdate() override { fit(); }
    void fit();

    struct Fit {
        float scale = 1;  // of the panel, about the screen's middle
        float lift = 0;   // then toward the middle, in the units of what rides on the camera
    };
    // How a panel fits a screen of `screen` pixels seen by a camera of field `fovDegrees` that
    // scales what rides on it by `cameraScale`.
    Fit fitFor(vec2 screen, float fovDegrees, float cameraScale) const;
    static constexpr float kMargin = 0.95f;  // of the half height the panel may take

private:
    float applied_ = 0;  // the lift in the moved object's local position now
};

}  // namespace pp::scenes
