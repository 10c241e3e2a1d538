#include "profile/UpgradeLevels.h"

#include <algorithm>
#include <string>

#include "base/Log.h"

namespace pp {

int upgradeLevel(ProfileStore& store, std::string_view key) {
    int stored = store.getInt(key);
    int level = std::clamp(stored, 0, kHighestUpgradeLevel);
    if (level == stored) return level;
    // once for each stored value: every leader of a match reads the same levels
    std::string what = "\"" + std::string(key) + "\" " + std::to_string(stored);
    if (store.firstNotice(what))
        logInfo("profile: stored " + what + " is no level the shop sells; read as " + std::to_string(level));
    return level;
}

}  // namespace pp
