#pragma once
// A gold counter that counts up as the coins flying into it land, instead of jumping ahead of
// them. It sits on the counter's 3D text. Whoever gives gold with a burst of coins tells it how
// much is on its way and in how many coins:
//   if (auto* c = label->get<CoinCounter>()) c->send(gold, coins);
// and each coin calls land() when it reaches the counter (CoinsEffect does). The counter plays
// its object's sound at each landing and bumps its label. Gold still in flight kGiveUp seconds
// after the last news (a coin that never arrived) lands at once, so the counter always ends on the true sum.
#include "base/Saturate.h"
#include "scene/World.h"

namespace pp {

class CoinCounter : public ComponentOf<CoinCounter> {
public:
    static constexpr const char* kName = "CoinCounter";
    void fields(FieldVisitor& v) override {
        v("shown", shown)("landed", landed)("inFlight", inFlight)("coins", coins)("waiting", waiting)("bump", bump);
    }

    int shown = 0;      // the value on the label now
    int landed = 0;     // what has arrived: the shares of landed coins and gold given without coins
    int inFlight = 0;   // gold still on its way
    int coins = 0;      // coins still on their way
    float waiting = 0;  // unscaled seconds since gold was last sent or a coin landed
    float bump = 0;     // the label's bump left, 1 at a landing, easing to 0

    static constexpr float kCountTime = 0.3f;  // the label catches up with what landed in about this
    static constexpr float kGiveUp = 3.0f;
    static constexpr float kBumpTime = 0.2f;
    static constexpr float kBumpScale = 0.25f;  // extra size at a landing

    // Shows `value` at once, with nothing in flight.
    void show(int value);
    // `amount` is on its way in `coinCount` coins; with no coins (or no positive amount) it
    // arrives at once, still counted up on the label.
    void send(int amount, int coinCount);
    // One coin has landed: its share of what is in flight (the last coin brings the rest).
    void land();
    // The value the counter ends on.
    int total() const { return saturatingAdd(landed, inFlight); }

    void onStart() override;
    void onUpdate() override;

private:
    void write();
    vec3 restScale_{1};
    int rollTo_ = 0;   // the value the label is rolling up to
    double rate_ = 0;  // and how fast, per second
};

}  // namespace pp
