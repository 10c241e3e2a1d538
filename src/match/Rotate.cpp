/*
 * Turns the object every frame by rotRate times the frame time, rebuilding the quaternion only
 * when that product changes.
 */
#include "match/Rotate.h"

namespace pp {

void Rotate::onUpdate() {
    vec3 angles = rotRate * world().time().deltaTime;
    if (!sameBits(angles, stepAngles_)) {
        stepAngles_ = angles;
        stepTurn_ = eulerDegrees(angles);
    }
    SceneObject& o = gameObject();
    o.setLocalRotation(o.localRotation() * stepTurn_);
}

}  // namespace pp
