/*
 * Gives the counter the total and the coin count, then clones that many coins in a row centred on
 * `from`; with no CoinCounter it only writes the number.
 */
#include "match/GoldPayout.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "scene/PartHelpers.h"
#include "services/CoinCounter.h"

namespace pp {

void GoldPayout::pay(int gold) {
    SceneObject* label = counter.get();
    CoinCounter* c = label ? label->get<CoinCounter>() : nullptr;
    if (!c) {
        if (!setText(counter, std::to_string(gold))) logError("GoldPayout: no gold counter");
        return;
    }
    // Negative gold gives no coins; gold 3 with maxCoins 10 gives 3.
    int n = coin.exists() ? std::min(std::max(gold, 0), std::max(maxCoins, 0)) : 0;
    c->show(0);
    c->send(gold, n);
    SceneObject& panel = gameObject();
    for (int i = 0; i < n; ++i) {
        // Three coins with spread 100 get x = -50, 0 and 50; a lone coin would divide by zero.
        float x = n > 1 ? spread * (float(i) / float(n - 1) - 0.5f) : 0;
        ObjectRef one = world().clone(coin, panel.position(), coin->rotation(), object());
        if (SceneObject* o = one.get()) {
            o->setLocalPosition(from + vec3(x, 0, 0));
            o->setActive(true);  // its flight starts now
        }
    }
}

}  // namespace pp
