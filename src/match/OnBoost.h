#pragma once
// A boost pickup: speed for 10 s, a shield for 10 s or a burst of growth for the crowd that
// touches it first; then its burst effect, out of play, and gone once its sound is over.
#include <string>

#include "scene/World.h"

namespace pp {

class Controll;

class OnBoost : public ComponentOf<OnBoost> {
public:
    static constexpr const char* kName = "OnBoost";
    void fields(FieldVisitor& v) override { v("nameBoost", nameBoost)("effect", effect); }

    std::string nameBoost;  // "speedUp", "shield" or "crowd"
    ObjectRef effect;       // burst effect cloned where the boost is taken

    static constexpr float kBoostTime = 10.0f;
    static constexpr int kCrowdGainsPet = 50;
    static constexpr int kCrowdGainsLeader = 25;

    void onTriggerEnter(const Contact& c) override;

private:
    void collect(Controll& leader);
    bool taken_ = false;  // contacts queued in the same physics step must not take it twice
};

}  // namespace pp
