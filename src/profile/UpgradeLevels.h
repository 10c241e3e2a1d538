#pragma once
// Upgrade levels as the game uses them. A level costs 1200 doubled (level - 1) times, so the last
// one gold can pay for is level 22 (level 21 costs 1258291200; level 22's price is more than the
// profile's gold can hold). A stored level outside 0..22 was never bought: it is read as the
// nearest of those, with one log line per key, so no speed, crowd or award grows past what the
// shop sells.
#include <string_view>

#include "profile/ProfileStore.h"

namespace pp {

inline constexpr int kHighestUpgradeLevel = 22;

// The level stored under `key` ("skill1".."skill4"), held to 0..kHighestUpgradeLevel.
int upgradeLevel(ProfileStore& store, std::string_view key);

}  // namespace pp
