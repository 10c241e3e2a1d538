#pragma once
// The on-screen joystick: each frame it places its knob at the base plus the input axes times
// `radius`, so game code reads the knob-minus-base offset as a player's thumb would set it.
#include "scene/Component.h"

namespace pp {

class Joystick : public ComponentOf<Joystick> {
public:
    static constexpr const char* kName = "Joystick";
    ObjectRef knob;
    float radius = 0.5f;
    void fields(FieldVisitor& v) override { v("knob", knob)("radius", radius); }
    void onUpdate() override;
};

}  // namespace pp
