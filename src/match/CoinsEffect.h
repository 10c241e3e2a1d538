#pragma once
// One coin of a gold burst: waits a moment, flies to the gold counter, then vanishes. It runs
// on unscaled time, so it also flies over a match held behind its result panel. When it has
// come most of the way it lands: a CoinCounter on the target counts its share, and the coin
// shrinks away instead of covering the number.
#include <string>

#include "scene/World.h"

namespace pp {

class CoinsEffect : public ComponentOf<CoinsEffect> {
public:
    static constexpr const char* kName = "CoinsEffect";
    void fields(FieldVisitor& v) override { v("targetName", targetName)("mainGoldIco", mainGoldIco)("timer", timer); }

    std::string targetName;  // the gold counter's object name
    ObjectRef mainGoldIco;   // that object, looked up at creation
    float timer = 0;         // waiting time left; negative while flying

    static constexpr float kJitter = 0.09f;
    static constexpr float kMaxWait = 0.5f;
    static constexpr float kFlightTime = 1.5f;
    static constexpr float kFlyRate = 4.0f;
    static constexpr float kLandAt = 0.15f;  // lands within this part of the distance it set out from
    static constexpr float kShrinkTime = 0.15f;

    bool landed() const { return landed_; }

    void onCreate() override;
    void onUpdate() override;

private:
    void land();
    float startDistance_ = -1;  // distance to the target when the flight began
    bool landed_ = false;
    float sinceLanded_ = 0;
    vec3 scale_{1};
};

}  // namespace pp
