// The upgrade page: level labels and buying a level.
#include "menu/MainMenu.h"

#include "base/Log.h"
#include "base/Saturate.h"
#include "menu/MenuObjects.h"
#include "menu/UpgradePrice.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "profile/UpgradeLevels.h"
#include "scene/TextMesh.h"

namespace pp {

using namespace menuui;

void MainMenu::refreshLevelLabels() {
    ProfileStore& p = profile();
    setText("t_lvl1", std::to_string(upgradeLevel(p, keys::skill1)));
    setText("t_lvl2", std::to_string(upgradeLevel(p, keys::skill2)));
    setText("t_lvl3", std::to_string(upgradeLevel(p, keys::skill3) * 3) + "%");
    setText("t_lvl4", "+" + std::to_string(upgradeLevel(p, keys::skill4) * 5));
}

// Each buy button says whether the gold reaches its next level: "Upgrade", or "Need N more" on
// a muted button (a press still clicks and does nothing, as before).
void MainMenu::showUpgradeButtons() {
    const char* buttons[] = {"b_speed", "b_pets", "b_chance2pets", "b_bonusPets"};
    for (int k = 1; k <= 4; ++k) {
        ObjectRef b = world().find(buttons[k - 1]);
        if (!b.exists()) continue;
        int level = upgradeLevel(profile(), keys::composed(keys::skill, k));
        showAffordable(b, "caption", UpgradePrice::shownPrice(level));
    }
    upgradesShownFor_ = profile().getInt(keys::gold);
}

void MainMenu::SkillSet(int skill) {
    std::string key = keys::composed(keys::skill, skill);
    profile().setInt(key, saturatingAdd(upgradeLevel(profile(), key), 1));
    refreshLevelLabels();
}

void MainMenu::buyUpgrade(ObjectRef button, int k) {
    int64_t price = 999999;  // a button without a price label
    ObjectRef label;         // the last child named "T_COST" counts
    for (ObjectRef c : button->children())
        if (c.exists() && c->name() == "T_COST") label = c;
    if (label.exists()) {
        auto* t = label->get<TextMesh>();
        if (!t || !parseInt(t->text, price)) {
            logError("MainMenu: the price label of \"" + button->name() + "\" does not hold a price");
            return;
        }
    }
    // a saturated price stands for more than the profile can hold: never payable
    if (price < 0 || price >= UpgradePrice::kOutOfReach || profile().getInt(keys::gold) < price) return;
    ProfileBatch batch(profile());  // the gold paid and the level bought
    SetGold(-int(price));
    SkillSet(k);
    if (label.exists()) world().send(label, "Start");
    cloneEffect(buyEffect, button->position());
}

}  // namespace pp
