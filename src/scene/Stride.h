#pragma once
// How far a walking body is into its stride, measured at the end of each frame from where the
// body has moved on game time. Drawing only reads it, so a frame is drawn the same whether or
// not the frames before it were drawn.
#include "scene/Types.h"

namespace pp {

class Stride {
public:
    Stride() = default;
    // a copy (a clone's body) starts a walk of its own
    Stride(const Stride&) {}
    Stride& operator=(const Stride&) = delete;

    // The body is at `at` at unscaled game time `now`.
    void measure(vec3 at, float now);
    // 0 standing .. 1 walking, eased in and out over a fifth of a second instead of popping.
    float blend() const { return blend_; }

private:
    // A body not measured for this long (inactive) is met afresh when it comes back.
    static constexpr float kForgetSeconds = 2;
    vec3 last_{0};
    float at_ = 0, speed_ = 0, blend_ = 0, blendAt_ = 0, seenAt_ = 0;
    bool known_ = false;
};

}  // namespace pp
