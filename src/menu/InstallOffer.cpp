#include "menu/InstallOffer.h"

#include "menu/MenuObjects.h"
#include "platform/PageOffer.h"
#include "scene/TextMesh.h"

namespace pp {

using namespace menuui;

namespace {

void showText(std::string_view name, bool shown) {
    ObjectRef o = world().find(name);
    if (!o.exists()) return;
    if (auto* t = o->get<TextMesh>()) t->enabled = shown;
}

}  // namespace

void InstallOffer::onUpdate() {
    timer -= world().time().unscaledDeltaTime;
    if (timer > 0) return;
    timer = 0.5f;
    platform::PageOffer offer = platform::pageOffer();
    setLocal("b_install", offer.installPrompt ? kInstallAt : kHidden);
    showText("installHint", !offer.installPrompt && offer.homeScreenHint);
    showText("storageKept", offer.storageKept == 1);
    showText("storageMayGo", offer.storageKept == 0);
}

}  // namespace pp
