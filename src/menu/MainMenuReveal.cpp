// The reveal of what a weekly gift gave, shown on the gift page until its time runs out.
#include "menu/MainMenu.h"

#include "menu/MenuObjects.h"
#include "scene/PartHelpers.h"
#include "services/SkinCollector.h"

namespace pp {

using namespace menuui;

namespace {
// The reveal takes the ladder's place while it shows.
void showReveal(bool shown) {
    ObjectRef reveal = world().find("giftReveal");
    if (!reveal.exists()) return;
    reveal->setLocalPosition(shown ? kShown : kHidden);
    if (ObjectRef ladder = world().find("ladder"); ladder.exists()) ladder->setLocalPosition(shown ? kHidden : kShown);
}
}  // namespace

void MainMenu::revealSkin(int m) {
    ObjectRef reveal = world().find("giftReveal");
    if (!reveal.exists()) return;  // a scene without one moves on at once
    ObjectRef place = world().find("revealPlace");
    destroyChildren(place);
    auto* collector = world().findComponent<SkinCollector>("SkinCollector");
    // a gift past the catalogue's end shows no model: the title still says what happened
    if (place.exists() && collector && m >= 0 && m < int(collector->skins.size()))
        if (ObjectRef templ = collector->skins[size_t(m)]; templ.exists()) {
            ObjectRef c = world().clone(templ, place->position(), place->rotation(), place);
            if (c.exists()) c->setLocalScale(c->localScale() * 0.66f);
        }
    switchCaption(reveal, "skinTitle", "goldTitle");
    setDrawn(world().find("revealGold"), false);
    setDrawn(world().find("revealStand"), true);
    showReveal(true);
    revealTimer = kRevealTime;
}

void MainMenu::revealGold(int amount) {
    ObjectRef reveal = world().find("giftReveal");
    if (!reveal.exists()) return;
    destroyChildren(world().find("revealPlace"));
    switchCaption(reveal, "goldTitle", "skinTitle");
    setDrawn(world().find("revealStand"), false);
    setDrawn(world().find("revealGold"), true);
    if (ObjectRef amountLabel = world().find("revealAmount"); amountLabel.exists())
        setText(amountLabel, "+" + std::to_string(amount));
    showReveal(true);
    revealTimer = kRevealTime;
}

void MainMenu::revealStep() {
    if (revealTimer <= 0) return;
    revealTimer -= world().time().deltaTime;
    if (revealTimer <= 0) endReveal();
}

void MainMenu::endReveal() {
    revealTimer = 0;
    showReveal(false);
    destroyChildren(world().find("revealPlace"));
    // unless the player has gone elsewhere meanwhile
    ObjectRef cam = world().mainCamera();
    if (cam.exists() && cam->position().x == 400) placeCamera(0);
}

}  // namespace pp
