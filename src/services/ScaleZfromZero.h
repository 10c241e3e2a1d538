#pragma once
// Entrance from nothing: grows from zero to a peak, settles at the start scale, then pulses
// like ButtonZ at zoomSpeed. Unscaled time.
#include "scene/World.h"

namespace pp {

class ScaleZfromZero : public ComponentOf<ScaleZfromZero> {
public:
    static constexpr const char* kName = "ScaleZfromZero";
    void fields(FieldVisitor& v) override {
        v("sc", sc)("startSc", startSc)("step", step)("scale", scale)("zoomSpeed", zoomSpeed)("startSpeed", startSpeed)(
            "speed", speed)("trig", trig);
    }

    float sc = 0;          // current scale
    float startSc = 0;     // local x scale at start
    int step = 0;          // 1 shrinking, 0 growing
    float scale = 0;       // peak factor; 1.2 when left at 0
    float zoomSpeed = 0;   // rate of the endless pulse after the entrance
    float startSpeed = 0;  // rate of the entrance; 0.3 when left at 0
    float speed = 0;       // the rate in use
    int trig = 0;          // times the scale fell below startSc

    void onStart() override;
    void onUpdate() override;
};

}  // namespace pp
