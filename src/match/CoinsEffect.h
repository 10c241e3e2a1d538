#pragma once
// One coin of a gold burst: waits a moment, flies to the gold counter, then vanishes.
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

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace pp
