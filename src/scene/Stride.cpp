#include "scene/Stride.h"

#include <algorithm>

namespace pp {

void Stride::measure(vec3 at, float now) {
    if (seenAt_ + kForgetSeconds < now) {
        last_ = vec3(0);
        at_ = speed_ = blend_ = blendAt_ = 0;
        known_ = false;
    }
    seenAt_ = now;
    const float dt = now - at_;
    if (!known_ || dt > 0.5f || dt < 0) {
        speed_ = 0;
    } else if (dt > 1e-4f) {
        glm::vec2 d(at.x - last_.x, at.z - last_.z);
        speed_ = glm::length(d) / dt;
    }
    if (!known_ || dt > 1e-4f || dt < 0) {
        last_ = at;
        at_ = now;
        known_ = true;
    }
    const bool walking = speed_ > 0.5f;
    const float step = std::clamp(now - blendAt_, 0.0f, 0.1f) * 5;
    blendAt_ = now;
    blend_ = walking ? std::min(1.0f, blend_ + step) : std::max(0.0f, blend_ - step);
}

}  // namespace pp
