/*
 * Casts a ray through the held pointer and acts on the name of the object it hits, provided that
 * object is tagged "Button".
 */
#include "match/ButtonsAfterLevel.h"

#include <string>

namespace pp {

void ButtonsAfterLevel::onUpdate() {
    if (!world().input().pointerHeld) return;
    RaycastHit hit = world().raycast(world().screenRay(world().input().pointer), 1000);
    SceneObject* pressed = hit.hit ? hit.object.get() : nullptr;
    if (!pressed || !pressed->compareTag("Button")) return;

    const std::string name = pressed->name();
    if (name == "b_getit") world().send(world().find("ADS"), "ShowRewarded", 1);
    if (name == "b_toMainMenu") {
        // Time scale outlives the button press, so normal speed is restored before the menu loads,
        // in case the match was held.
        world().time().timeScale = 1;
        world().send(world().find("ADS"), "ShowInterstitial", std::string("to_main_menu"));
        world().loadScene("menu");
    }
    if (name == "b_receivex2") {
        world().time().timeScale = 1;
        world().send(world().find("ADS"), "ShowRewarded", 2);
    }
}

}  // namespace pp
