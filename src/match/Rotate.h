#pragma once
// Spins its object at a constant rate about its own axes.
#include "scene/World.h"

namespace pp {

class Rotate : public ComponentOf<Rotate> {
public:
    static constexpr const char* kName = "Rotate";
    void fields(FieldVisitor& v) override { v("rotRate", rotRate); }

    vec3 rotRate{0};  // degrees per second about own x, y, z

    void onUpdate() override;

private:
    // the turn of the last step and the angles it came from: steps of one length repeat it
    vec3 stepAngles_{0};
    quat stepTurn_ = eulerDegrees(stepAngles_);
};

}  // namespace pp
