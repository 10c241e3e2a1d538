#pragma once
// Holds a new button back: untagged (so presses miss it) until 0.6 s of scaled time have passed.
#include "scene/World.h"

namespace pp {

class ButtonActiveTimer : public ComponentOf<ButtonActiveTimer> {
public:
    static constexpr const char* kName = "ButtonActiveTimer";
    void fields(FieldVisitor& v) override { v("timer", timer); }

    float timer = 0;  // seconds since creation (scaled time)

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace pp
