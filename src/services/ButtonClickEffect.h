#pragma once
// The press effect on a pressed button: a quick squeeze, pop and settle of its local scale.
// The press detection ends a running one with StartPos() before attaching a new one:
//   if (auto* e = obj.get<ButtonClickEffect>()) e->StartPos();
//   obj.add<ButtonClickEffect>();
#include "scene/World.h"

namespace pp {

class ButtonClickEffect : public ComponentOf<ButtonClickEffect> {
public:
    static constexpr const char* kName = "ButtonClickEffect";
    void fields(FieldVisitor& v) override {
        v("timer", timer)("speed", speed)("start_x", start_x)("step", step)("startedPos", startedPos)("go", go);
    }

    float timer = 0;     // seconds since the effect began (scaled time)
    float speed = 0;     // scale units per second
    float start_x = 0;   // local x scale when the effect began
    int step = 0;        // 0 growing, 1 shrinking
    vec3 startedPos{0};  // whole local scale when the effect began
    bool go = false;     // the per-frame step acts only while set

    // Restores the starting scale and removes the effect at once.
    void StartPos();

    void onStart() override;
    void onUpdate() override;

private:
    void removeSelf();
};

}  // namespace pp
