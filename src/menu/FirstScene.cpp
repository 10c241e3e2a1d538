/*
 * Counts a start-up delay down frame by frame and then asks for the menu scene; the profile's
 * first-start mark decides the delay.
 */
#include "menu/FirstScene.h"

#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "services/analytics/Analytics.h"

namespace pp {

void FirstScene::onStart() {
    analytics::report("firstScene");
    timer = profile().getInt(keys::firstStart) != 0 ? 1.5f : 2.5f;
}

void FirstScene::onUpdate() {
    timer -= world().time().deltaTime;
    if (timer < 0) {
        world().loadScene("menu");
        timer = 9999;  // ask for the load once
    }
}

}  // namespace pp
