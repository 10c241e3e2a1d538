#pragma once
// A reusable effect object (a leader's kill or new-pet effect): shown for a while after
// GoActive, then parked far out of the level instead of being destroyed.
#include "scene/World.h"

namespace pp {

class GoAwayCoordinate999 : public ComponentOf<GoAwayCoordinate999> {
public:
    static constexpr const char* kName = "GoAwayCoordinate999";
    void fields(FieldVisitor& v) override { v("t", t); }

    float t = 0;  // seconds left before parking

    // Shows the effect for ti seconds (the caller has placed it already), then parks it. Its
    // particle burst starts again at each call: a reused effect bursts every time it shows.
    void GoActive(float ti);

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace pp
