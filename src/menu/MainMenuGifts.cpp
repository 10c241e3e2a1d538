// The daily gift and the weekly gift ladder.
#include "menu/MainMenu.h"

#include "base/Log.h"
#include "menu/MenuObjects.h"
#include "menu/MenuSession.h"
#include "menu/WeekReward.h"
#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "services/analytics/Analytics.h"

namespace pp {

using namespace menuui;

// Stores today as giftDay, the value DailyRewardDestroy compares when it decides whether to remove
// the button.
void MainMenu::dailyGift(ObjectRef pressed) {
    ProfileBatch batch(profile());
    profile().setInt(keys::giftDay, device::dayOfMonth());
    SetGold(7000);
    // The position is read before the button is destroyed, so the burst can still appear where it
    // stood.
    vec3 at = pressed->position();
    world().destroy(pressed);
    cloneEffect(goldEffect, at);
}

// Moves the ladder on, hands out the gift of this step and starts its reveal, after which
// revealStep returns to the home page.
void MainMenu::weeklyStep(ObjectRef pressed, int step) {
    ProfileBatch batch(profile());  // the step taken, its gift and the day it was taken
    int weekDay = WeekReward::currentStep();
    // The ladder advances from WeekReward's current step, not from the button's number; step 7
    // starts it over at 1.
    profile().setInt(keys::weekDay, step < 7 ? weekDay + 1 : 1);

    const std::string name = pressed->name();
    pressed->setTag("Untagged");  // taken: the reveal leaves it on screen a moment longer
    switch (step) {
        case 1:
            giveSkin(world().random().range(5, 8), name);
            break;
        case 2:
            SetGold(2000);
            GoldEffect();
            revealGold(2000);
            break;
        case 3:
            giveSkin(world().random().range(1, skinCount() - 1), name);
            break;
        case 4:
            SetGold(5000);
            GoldEffect();
            revealGold(5000);
            break;
        case 5:
            SetGold(7000);
            GoldEffect();
            revealGold(7000);
            break;
        case 6:
            giveSkin(world().random().range(1, 44), name);
            break;
        case 7:
            SetGold(70000);
            // Two bursts double the coins that flushGold sends with the 70000; the amount itself
            // is added once.
            GoldEffect();
            GoldEffect();
            revealGold(70000);
            break;
        default:
            break;
    }
    // the home page follows once the gift has been seen
    if (revealTimer <= 0) placeCamera(0);
    // With today stored here, onCreate does not open the gift page again until the day of the
    // month differs.
    profile().setInt(keys::newDay, device::dayOfMonth());
}

// The gift becomes the browsed skin, not the worn one: curSkin is left alone. openSkinPage then
// starts at m, as long as returnBrowseIndex has not reset the field.
void MainMenu::giveSkin(int m, const std::string& buttonName) {
    profile().setInt(keys::showSkin, m);
    showSkin = m;
    profile().setInt(keys::composed(keys::skin, m), 1);  // an owned skin simply stays owned
    MenuSession::get().markNew(m);
    revealSkin(m);
    ObjectRef gui = need("GUI");
    if (gui.exists() && skinEffect.exists()) {
        quat rot = goldEffect.exists() ? goldEffect->rotation() : skinEffect->rotation();
        world().clone(skinEffect, gui->position(), rot);
    } else if (!skinEffect.exists()) {
        logError("MainMenu: an effect template is not set");
    }
    analytics::report("skin_unlock", {{"skin_type", std::string("hero")},
                                      {"skin_name", m},
                                      {"skin_rarity", std::string("common")},
                                      {"unlock_type", "weekly_reward_" + buttonName}});
}

}  // namespace pp
