#pragma once
// The result panel's gold: coins rise from the panel's foot into its gold counter, which counts
// up as they land (CoinCounter), so the number never runs ahead of the coins.
#include "scene/World.h"

namespace pp {

class GoldPayout : public ComponentOf<GoldPayout> {
public:
    static constexpr const char* kName = "GoldPayout";
    void fields(FieldVisitor& v) override {
        v("coin", coin)("counter", counter)("maxCoins", maxCoins)("from", from)("spread", spread);
    }

    ObjectRef coin;       // inactive coin template (a CoinsEffect) under the panel
    ObjectRef counter;    // the gold counter's label, with a CoinCounter
    int maxCoins = 8;     // a small payout comes in one coin per gold piece, a big one in this many
    vec3 from{0};         // where the coins start, local to the panel
    float spread = 0.4f;  // the coins start side by side over this width

    // Pays `gold` into the counter: it starts at 0 and counts up coin by coin. Without a counter
    // the label just shows the sum.
    void pay(int gold);
};

}  // namespace pp
