#pragma once
// Base of the colliders: an object with any collider gets one planar physics body.
#include "scene/Component.h"

namespace pp {

class Collider : public Component {
public:
    bool isTrigger = false;
    vec3 center{0};  // offset in the object's own axes
};

}  // namespace pp
