#pragma once
// The same pulse as ButtonZ on scaled time: it stands still while the match is held.
#include "scene/World.h"

namespace pp {

class ButtonZfix : public ComponentOf<ButtonZfix> {
public:
    static constexpr const char* kName = "ButtonZfix";
    void fields(FieldVisitor& v) override { v("sc", sc)("startSc", startSc)("step", step)("scale", scale)("speed", speed); }

    float sc = 0;       // current scale
    float startSc = 0;  // local x scale at start
    int step = 0;       // 1 shrinking, 0 growing
    float scale = 0;    // peak factor; 1.2 when left at 0
    float speed = 0;    // scale units per second; 0.3 when left at 0

    void onStart() override;
    void onUpdate() override;
};

}  // namespace pp
