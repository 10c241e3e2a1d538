#pragma once
// The main camera glides after the hero at a fixed offset; its orientation stays as placed.
#include "scene/World.h"

namespace pp {

class CameraMovement : public ComponentOf<CameraMovement> {
public:
    static constexpr const char* kName = "CameraMovement";
    void fields(FieldVisitor& v) override { v("speed", speed)("hero", hero); }

    float speed = 0;  // follow rate
    ObjectRef hero;   // "Hero", looked up when first enabled

    static constexpr vec3 kOffset{0, 18, -15.5f};

    void onStart() override;
    void onLateUpdate() override;
};

}  // namespace pp
