#pragma once
// On a pointer arrow (a child of the arrow root, which rides on the main camera): turns towards
// its bot, hides while the bot is on the screen, gives the bot its crowd colour and goes
// with the bot.
#include "scene/World.h"

namespace pp {

class ArrowGUI : public ComponentOf<ArrowGUI> {
public:
    static constexpr const char* kName = "ArrowGUI";
    void fields(FieldVisitor& v) override {
        v("Hero", Hero)("Bot", Bot)("metka", metka)("sprite", sprite)("timer", timer);
    }

    ObjectRef Hero;    // "Hero"
    ObjectRef Bot;     // the bot pointed at; set by the bot when it clones the arrow
    ObjectRef metka;   // direction marker, moved onto the hero
    ObjectRef sprite;  // the arrow's sprite
    float timer = 0;   // start-up delay clock

    static constexpr float kStartDelay = 2.2f;
    static constexpr vec3 kHidden{0, 999, 0};

    // Set-up waits for the first enable: the bot sets `Bot` only after the clone exists.
    void onStart() override;
    void onUpdate() override;

private:
    ObjectRef root() const;
    bool onScreen(vec3 at) const;
};

}  // namespace pp
