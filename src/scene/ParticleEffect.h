#pragma once
#include "scene/Component.h"

namespace pp {

// A particle effect; drawing reads `effect` and whether it plays.
class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    static constexpr const char* kName = "ParticleEffect";
    std::string effect;
    Color color;
    bool playing = true;
    int playCount = 0;
    void play() { playing = true; ++playCount; }
    void stop() { playing = false; }
    void fields(FieldVisitor& v) override { v("effect", effect)("color", color)("playing", playing); }
};

}  // namespace pp
