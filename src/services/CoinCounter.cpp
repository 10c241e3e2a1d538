/*
 * Keeps three sums apart: gold in flight, gold landed and the number on the label. send() and
 * land() move gold towards landed, and onUpdate rolls shown up to it. A drop is shown without
 * rolling.
 */
#include "services/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "scene/PartHelpers.h"

namespace pp {

void CoinCounter::show(int value) {
    shown = landed = value;
    inFlight = 0;
    coins = 0;
    write();
}

void CoinCounter::send(int amount, int coinCount) {
    waiting = 0;
    if (amount <= 0 || coinCount <= 0) {
        landed = saturatingAdd(landed, amount);
        if (amount < 0) shown = std::min(shown, landed);  // spending shows at once
        write();
        return;
    }
    inFlight = saturatingAdd(inFlight, amount);
    coins = saturatingAdd(coins, coinCount);
}

void CoinCounter::land() {
    if (coins <= 0) return;                                    // a coin nobody announced brings nothing
    // Each share is taken from what is left, so rounding evens out: 10 gold in 3 coins lands as 3,
    // 4 and 3. The 64-bit sum cannot overflow.
    int share = int((int64_t(inFlight) + coins / 2) / coins);  // even shares, rounded
    --coins;
    waiting = 0;
    inFlight -= share;
    landed = saturatingAdd(landed, share);
    bump = 1;
    if (auto* a = gameObject().get<AudioSource>()) a->play();
}

void CoinCounter::onStart() { restScale_ = gameObject().localScale(); }

void CoinCounter::onUpdate() {
    float dt = world().time().unscaledDeltaTime;
    if (coins > 0 || inFlight != 0) {
        waiting += dt;
        if (waiting > kGiveUp) {
            landed = saturatingAdd(landed, inFlight);
            inFlight = 0;
            coins = 0;
        }
    }
    if (shown < landed) {
        // rolls up evenly, whatever the sum, and catches up in about kCountTime
        if (landed != rollTo_) {
            // The rate is set once per target; recomputing it each frame would slow the roll as
            // the gap shrinks.
            rollTo_ = landed;
            rate_ = double(int64_t(landed) - shown) / kCountTime;
        }
        // At least 1 per frame, so a small gap still closes.
        int64_t step = std::max<int64_t>(1, int64_t(std::ceil(rate_ * dt)));
        shown = int(std::min<int64_t>(int64_t(shown) + step, landed));
        write();
    } else if (shown > landed) {
        shown = landed;
        write();
    }
    if (bump > 0) {
        bump = std::max(0.0f, bump - dt / kBumpTime);
        gameObject().setLocalScale(restScale_ * (1 + kBumpScale * bump));
    }
}

void CoinCounter::write() { setText(object(), std::to_string(shown)); }

}  // namespace pp
