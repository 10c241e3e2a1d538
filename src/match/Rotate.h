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
};

}  // namespace pp
