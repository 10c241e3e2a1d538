#include "match/ButtonsAfterLevel.h"

#include <string>

#include "services/Rewards.h"
#include "services/ads_go.h"

namespace pp {

void ButtonsAfterLevel::onUpdate() {
    if (!world().input().pointerHeld) return;
    RaycastHit hit = world().raycast(world().screenRay(world().input().pointer), 1000);
    SceneObject* pressed = hit.hit ? hit.object.get() : nullptr;
    if (!pressed || !pressed->compareTag("Button")) return;

    const std::string name = pressed->name();
    if (name == "b_getit") ads_go::requestRewarded(reward::kExtraTime);
    if (name == "b_toMainMenu") {
        world().time().timeScale = 1;
        ads_go::requestInterstitial("to_main_menu");
        world().loadScene("menu");
    }
    if (name == "b_receivex2") {
        world().time().timeScale = 1;
        ads_go::requestRewarded(reward::kDoubleGold);
    }
}

}  // namespace pp
