#pragma once
// A bar whose width eases towards the last score given (score / 100) for a few seconds.
#include "scene/World.h"

namespace pp {

class Shkala : public ComponentOf<Shkala> {
public:
    static constexpr const char* kName = "Shkala";
    void fields(FieldVisitor& v) override { v("fixS", fixS)("timer", timer); }

    float fixS = 0;   // target width factor
    float timer = 0;  // seconds since the last SetScore; eases while below kEaseTime

    static constexpr float kEaseTime = 3.0f;
    static constexpr float kEaseRate = 10.0f;

    void SetScore(int s);
    void onUpdate() override;
};

}  // namespace pp
