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
    float lifetime = 0;  // a one-shot effect removes its object after this many seconds; 0 keeps it
    float age = 0;
    void play() {
        playing = true;
        ++playCount;
    }
    void stop() { playing = false; }
    void onUpdate() override;
    void fields(FieldVisitor& v) override {
        v("effect", effect)("color", color)("playing", playing)("playCount", playCount)("lifetime", lifetime)("age",
                                                                                                              age);
    }
};

}  // namespace pp
