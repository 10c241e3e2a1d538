/*
 * Turns a stored upgrade level into a price and writes it, capped to 32 bits, into the label's
 * text.
 */
#include "menu/UpgradePrice.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "profile/ProfileStore.h"
#include "profile/UpgradeLevels.h"
#include "scene/TextMesh.h"

namespace pp {

int64_t UpgradePrice::price(int level) {
    constexpr int64_t kBase = 1200;
    if (level <= 1) return kBase;
    int doublings = level - 1;
    // 1200 < 2^11, so up to 51 doublings stay below 2^62
    if (doublings > 51) return std::numeric_limits<int64_t>::max();
    // Level 3 means two doublings: 1200 << 2 = 4800.
    return kBase << doublings;
}

int UpgradePrice::shownPrice(int level) {
    // The cap comes before the narrowing to int: level 21 gives 1258291200, but level 22 would
    // give 2516582400 and becomes 2147483647.
    return int(std::min<int64_t>(price(level), std::numeric_limits<int32_t>::max()));
}

void UpgradePrice::Start() {
    auto* text = gameObject().get<TextMesh>();
    if (!text) {
        logError("UpgradePrice: \"" + gameObject().name() + "\" has no 3D text to write the price to");
        return;
    }
    text->text = std::to_string(shownPrice(upgradeLevel(profile(), prefsName)));
}

}  // namespace pp
