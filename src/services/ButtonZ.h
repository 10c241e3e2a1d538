#pragma once
// Endless pulse of a button's x and y scale between its start scale and a peak, on unscaled
// time so it keeps breathing while the match is held.
#include "scene/World.h"

namespace pp {

class ButtonZ : public ComponentOf<ButtonZ> {
public:
    static constexpr const char* kName = "ButtonZ";
    void fields(FieldVisitor& v) override {
        v("sc", sc)("startSc", startSc)("step", step)("scale", scale)("speed", speed);
    }

    float sc = 0;       // current scale
    float startSc = 0;  // local x scale at start
    int step = 0;       // 1 shrinking, 0 growing
    float scale = 0;    // peak factor; 1.2 when left at 0
    float speed = 0;    // scale units per second; 0.3 when left at 0

    void onStart() override;
    void onUpdate() override;
};

namespace pulse {
// One pulse step shared by the pulsing effects: moves sc by d towards the current turn and
// writes (sc, sc, 1). Returns true when the shrinking turn fell below startSc.
bool advance(SceneObject& o, float& sc, float startSc, int& step, float peak, float d);
}  // namespace pulse

}  // namespace pp
