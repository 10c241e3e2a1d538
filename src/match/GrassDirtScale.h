#pragma once
// On ground patches: a random heading and size, laid flat just above the ground.
#include "scene/World.h"

namespace pp {

class GrassDirtScale : public ComponentOf<GrassDirtScale> {
public:
    static constexpr const char* kName = "GrassDirtScale";

    static constexpr float kHeight = 0.05f;

    void onCreate() override;
};

}  // namespace pp
