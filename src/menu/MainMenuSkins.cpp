// The skin page: browsing, selecting and buying skins, and the worn skin on the home page.
#include "menu/MainMenu.h"

#include <cstdint>

#include "base/Log.h"
#include "menu/MenuObjects.h"
#include "menu/MenuSession.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/TextMesh.h"
#include "services/SkinCollector.h"
#include "services/analytics/Analytics.h"

namespace pp {

using namespace menuui;

// Prices rise in tiers by index: skin 0 is free, 4 costs 30000, 5 costs 50000, 10 and above cost
// 100000.
int MainMenu::skinPrice(int i) {
    if (i <= 0) return 0;
    if (i <= 4) return 30000;
    if (i <= 9) return 50000;
    return 100000;
}

// A missing catalogue counts as 0 skins, so a caller that finds an index in range also knows that
// the collector exists.
int MainMenu::skinCount() const {
    auto* c = world().findComponent<SkinCollector>("SkinCollector");
    if (!c) {
        logError("MainMenu: no \"SkinCollector\" with the skin catalogue");
        return 0;
    }
    return int(c->skins.size());
}

// Stepping past either end lands on the other: with 45 skins, 44 plus 1 gives 0, and 0 minus 1
// gives 44. This is not a modulo, so a stored index far beyond the end also becomes 0. A shift of
// 0 redraws the current skin.
void MainMenu::SkinShow(int skn) {
    // wide sum: a stored index at the edge of the int range must not overflow
    int64_t index = int64_t(showSkin) + skn;
    ObjectRef place = need("skinPlace");
    destroyChildren(place);

    int n = skinCount();
    if (index >= n)
        index = 0;
    else if (index < 0)
        index = n - 1;
    // Browsing changes only the field; the profile keeps its own index until a gift, a selection,
    // a purchase or a page change writes it.
    showSkin = int(index);
    if (n == 0) {
        logError("MainMenu: the skin catalogue is empty");
        return;
    }

    // From here on the catalogue exists and showSkin lies in 0..n-1, which showBrowsedModel relies
    // on without checking.
    showBrowsedModel(place);

    setText("t_numSkin", std::to_string(showSkin + 1) + " / " + std::to_string(n));
    setLocal("skinGoldBg", kShown);

    // what the buy panel covers is not seen through it either
    bool owned = profile().getInt(keys::composed(keys::skin, showSkin)) == 1;
    ObjectRef select = world().find("b_select");
    setDrawn(select, owned);
    showNewBadge();
    if (owned) {
        bool worn = showSkin == profile().getInt(keys::curSkin);
        switchCaption(select, worn ? "selectedLabel" : "label", worn ? "label" : "selectedLabel");
        setLocal("buyPlane", kHidden);
        return;
    }
    showBuyPanel();
}

void MainMenu::showBrowsedModel(ObjectRef place) {
    ObjectRef templ = world().findComponent<SkinCollector>("SkinCollector")->skins[size_t(showSkin)];
    if (place.exists() && templ.exists()) {
        ObjectRef c = world().clone(templ, place->position(), place->rotation(), place);
        if (c.exists()) c->setLocalScale(c->localScale() * 0.66f);
    } else if (!templ.exists()) {
        logError("MainMenu: skin " + std::to_string(showSkin) + " has no template");
    }
}

void MainMenu::showBuyPanel() {
    setLocal("battonBuyHere", kShown);
    setLocal("buyPlane", kShown);
    int price = skinPrice(showSkin);
    setText("t_costPet", std::to_string(price));
    ObjectRef buy = need("b_buy");
    if (!buy.exists()) return;
    // short of gold, it takes no press either
    buy->setTag(showAffordable(buy, "label", price) ? "Button" : "Untagged");
}

void MainMenu::showNewBadge() {
    bool owned = profile().getInt(keys::composed(keys::skin, showSkin)) == 1;
    ObjectRef badge = world().find("newBadge");
    // The badge needs both ownership and the session's new mark, which selectSkin clears.
    if (badge.exists()) badge->setLocalPosition(owned && MenuSession::get().isNew(showSkin) ? kShown : kHidden);
}

void MainMenu::StartSkin() {
    ObjectRef stand = need("startSkin");
    destroyChildren(stand);
    if (!stand.exists()) return;
    int n = skinCount();
    int cur = profile().getInt(keys::curSkin);
    // The worn index comes from the profile and may not fit the catalogue. An index in range also
    // means the collector was found, so the lookup below needs no null check.
    if (cur < 0 || cur >= n) {
        logError("MainMenu: the worn skin " + std::to_string(cur) + " is not in the catalogue");
        return;
    }
    ObjectRef templ = world().findComponent<SkinCollector>("SkinCollector")->skins[size_t(cur)];
    if (!templ.exists()) {
        logError("MainMenu: skin " + std::to_string(cur) + " has no template");
        return;
    }
    ObjectRef c = world().clone(templ, stand->position(), stand->rotation(), stand);
    if (c.exists()) c->setLocalScale(c->localScale() * 1.3154f);
}

void MainMenu::selectSkin() {
    MenuSession::get().clearNew(showSkin);
    ProfileBatch batch(profile());
    profile().setInt(keys::curSkin, showSkin);
    // With both stored indexes equal, the informerUpdate at the end of ButtonClicked hides the
    // skin hint.
    profile().setInt(keys::showSkin, profile().getInt(keys::curSkin));
    DownPanelReset();
    setColor(need("b_playmode"), kFull);
    placeCamera(0);
    StartSkin();
}

// Buys the browsed skin at the price on the label and wears it at once. A label that holds no
// valid price stops the purchase before anything is stored.
void MainMenu::buySkin() {
    ObjectRef label = need("t_costPet");
    auto* t = label.exists() ? label->get<TextMesh>() : nullptr;
    int64_t price = 0;
    if (!t || !parseInt(t->text, price) || price < 0) {
        logError("MainMenu: the skin price label does not hold a price");
        return;
    }
    if (profile().getInt(keys::gold) < price) return;  // a stale label cannot overdraw the gold

    analytics::report("skin_unlock", {{"skin_type", std::string("hero")},
                                      {"skin_name", showSkin},
                                      {"skin_rarity", std::string("common")},
                                      {"unlock_type", std::string("user_choice")}});
    ProfileBatch batch(profile());  // the gold paid and the skin bought
    // The cast loses nothing: price is at most the gold, which is an int.
    SetGold(-int(price));
    profile().setInt(keys::composed(keys::skin, showSkin), 1);
    profile().setInt(keys::curSkin, showSkin);
    profile().setInt(keys::showSkin, profile().getInt(keys::curSkin));
    MenuSession::get().markNew(showSkin);
    // Runs after ownership, worn skin and new mark are set, so the redraw hides the buy panel and
    // shows the badge and the selected caption.
    SkinShow(0);
    StartSkin();
    if (ObjectRef place = need("skinPlace"); place.exists()) cloneEffect(buyEffect, place->position());
}

}  // namespace pp
