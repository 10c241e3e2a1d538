#pragma once
#include "scene/Component.h"

namespace pp {

// A perspective camera; the one on the active object tagged "MainCamera" is the main camera.
class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kName = "Camera";
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.55f, 0.78f, 0.45f, 1};
    void fields(FieldVisitor& v) override {
        v("fieldOfView", fieldOfView)("nearClip", nearClip)("farClip", farClip)("background", background);
    }
};

}  // namespace pp
