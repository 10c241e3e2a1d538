#pragma once
// On scenery: a random diagonal heading, and removal once it is more than 40 units from the
// hero, tested every 5 s from a random start so that objects check in different frames.
#include "scene/World.h"

namespace pp {

class DestroyFar : public ComponentOf<DestroyFar> {
public:
    static constexpr const char* kName = "DestroyFar";
    void fields(FieldVisitor& v) override { v("timer", timer)("hero", hero); }

    float timer = 0;  // seconds since the last distance check
    ObjectRef hero;   // the named object "Hero"

    static constexpr float kCheckEvery = 5.0f;
    static constexpr float kFarDistance = 40.0f;

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace pp
