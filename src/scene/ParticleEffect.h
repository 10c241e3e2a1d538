#pragma once
#include "scene/Component.h"

namespace pp {

// A particle effect; drawing reads `effect`, whether it plays and since when.
class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    static constexpr const char* kName = "ParticleEffect";
    std::string effect;
    Color color;
    bool playing = true;
    int playCount = 0;
    float lifetime = 0;  // a one-shot effect removes its object after this many seconds; 0 keeps it
    float age = 0;
    void play();
    void stop() { playing = false; }
    // Unscaled game time the current play began at: when the effect was made playing, played,
    // or found playing again after a stop. No part of the game's state (not a field).
    float startedAt() const { return startedAt_; }
    void onCreate() override;
    void onUpdate() override;
    void fields(FieldVisitor& v) override {
        v("effect", effect)("color", color)("playing", playing)("playCount", playCount)("lifetime", lifetime)("age",
                                                                                                              age);
    }

private:
    void begin();
    float startedAt_ = 0;
    bool wasPlaying_ = false;
};

}  // namespace pp
