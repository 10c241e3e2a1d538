#pragma once
// On every bot: switches the bot's crowd out of play while it is far from the hero and back in
// when it comes near, and creates the bot's pointer arrow.
#include "scene/World.h"

namespace pp {

class Bot : public ComponentOf<Bot> {
public:
    static constexpr const char* kName = "Bot";
    void fields(FieldVisitor& v) override { v("timer", timer)("Hero", Hero)("Arrow", Arrow)("activ", activ); }

    float timer = 0;     // start-up delay clock
    ObjectRef Hero;      // "Hero", looked up at creation
    ObjectRef Arrow;     // pointer arrow template; each child of its root carries an ArrowGUI
    bool activ = false;  // the crowd is switched in

    static constexpr float kStartDelay = 2.3f;
    static constexpr float kSwitchOut = 26.0f;  // farther: pets out of play, tag cleared
    static constexpr float kSwitchIn = 24.0f;   // nearer: tagged again, pool refilled

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace pp
