#pragma once
// On a pointer arrow (a child of the arrow root, which rides on the main camera): turns towards
// its bot, hides while the bot is on the screen, gives the bot its crowd colour and goes
// with the bot. It also says what is coming: the bot's crowd in a badge at its tip, a pulsing
// red while the bot could eat the hero's pets or beat it, and arrows pointing the same way
// spread into a fan instead of lying on top of each other.
#include <vector>

#include "scene/Parked.h"
#include "scene/World.h"

namespace pp {

class ArrowGUI : public ComponentOf<ArrowGUI> {
public:
    static constexpr const char* kName = "ArrowGUI";
    void fields(FieldVisitor& v) override {
        v("Hero", Hero)("Bot", Bot)("metka", metka)("sprite", sprite)("timer", timer)("badge", badge)("threat", threat)(
            "shownCount", shownCount)("aim", aim)("shownAngle", shownAngle);
    }

    ObjectRef Hero;    // "Hero"
    ObjectRef Bot;     // the bot pointed at; set by the bot when it clones the arrow
    ObjectRef metka;   // direction marker, moved onto the hero
    ObjectRef sprite;  // the arrow's sprite
    float timer = 0;   // start-up delay clock
    ObjectRef badge;   // at the arrow's tip: its 3D text "count" shows the bot's crowd (set on the template)

    bool threat = false;   // the bot is bigger than the hero or shielded
    int shownCount = -1;   // the crowd the badge shows
    float aim = 0;         // the bearing to the bot on the screen, degrees
    float shownAngle = 0;  // the bearing drawn, after the fan
    bool shown() const;    // pointing, not hidden while the bot is on the screen

    static constexpr float kStartDelay = 2.2f;
    static constexpr vec3 kHidden = kParkedUp;
    static constexpr float kFanGap = 14;         // degrees kept between neighbouring arrows
    static constexpr float kPulsePerSecond = 2;  // the red's beat

    // Set-up waits for the first enable: the bot sets `Bot` only after the clone exists.
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

    // The drawn bearings for arrows aiming at `aims` (degrees): arrows closer than `gap` spread
    // evenly about their mean, each group as tight as the gap allows; the order is kept.
    static std::vector<float> fan(const std::vector<float>& aims, float gap);
    // Whether a crowd of `count` (shielded or not) threatens a hero with `heroCount`.
    static bool threatens(int count, bool shielded, int heroCount) { return shielded || count > heroCount; }

private:
    ObjectRef root() const;
    bool onScreen(vec3 at) const;
    void showDanger();
    void turnTo(float bearing);
    void keepWorldSize();
    void fanUnder(SceneObject& cam, long frame);
    Color crowdColor_{1, 1, 1, 0.82f};
    // The fan is worked out once a frame, by the first shown arrow to get there, for every arrow
    // under the camera: the frame it was worked out for, and this arrow's bearing in it.
    long fannedFrame_ = -1;
    bool fanned_ = false;  // two or more arrows were shown, and this one among them
    float fanAngle_ = 0;
    bool turned_ = false;  // turned to `turnedTo_` (arrow and badge) by turnTo
    float turnedTo_ = 0;
};

}  // namespace pp
