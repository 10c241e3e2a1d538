// The gold counter, the effects that bring gold and the informers.
#include "menu/MainMenu.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Saturate.h"
#include "menu/MenuObjects.h"
#include "menu/MenuSession.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/TextMesh.h"
#include "services/CoinCounter.h"

namespace pp {

using namespace menuui;

namespace {
// Null when the label is missing or has no counter; SetGold and showGoldAtStart then write plain
// text instead.
CoinCounter* goldCounter() {
    ObjectRef label = world().find("t_coins");
    return label.exists() ? label->get<CoinCounter>() : nullptr;
}
}  // namespace

// Stores the new total at once and leaves only the display to catch up. The amount announced is
// the change that really took place: 2147483000 plus 7000 stops at 2147483647, so 647 arrives.
void MainMenu::SetGold(int gd) {
    int before = profile().getInt(keys::gold);
    int gold = saturatingAdd(before, gd);
    profile().setInt(keys::gold, gold);
    MenuSession& session = MenuSession::get();
    session.shownGold = gold;
    session.goldShown = true;
    CoinCounter* counter = goldCounter();
    if (!counter) {
        setText("t_coins", std::to_string(gold));
        return;
    }
    // gold given waits for the coins this step sends with it; gold spent shows at once
    if (gold > before) {
        arriving_ = saturatingAdd(arriving_, gold - before);
    } else if (gold < before) {
        // Gold still waiting goes to the counter first, so a purchase is not mixed with coins that
        // are arriving.
        flushGold();
        counter->send(gold - before, 0);
    }
}

// With 3000 shown last and 3400 stored now, the counter starts at 3000 and greetGold_ keeps 400
// for the first frame.
void MainMenu::showGoldAtStart() {
    int gold = profile().getInt(keys::gold);
    MenuSession& session = MenuSession::get();
    CoinCounter* counter = goldCounter();
    // gold earned since the menu last showed it (a match's reward, doubled or not) arrives in coins
    if (counter && session.goldShown && gold > session.shownGold) {
        greetGold_ = gold - session.shownGold;
        counter->show(session.shownGold);
    } else if (counter) {
        counter->show(gold);
    } else {
        setText("t_coins", std::to_string(gold));
    }
    session.shownGold = gold;
    session.goldShown = true;
}

// onUpdate calls flushGold right after this, so the amount and the coins of its burst reach the
// counter in one send.
void MainMenu::greetGold() {
    if (greetGold_ <= 0) return;
    arriving_ = saturatingAdd(arriving_, greetGold_);
    greetGold_ = 0;
    GoldEffect();
}

void MainMenu::flushGold() {
    if (arriving_ == 0 && arrivingCoins_ == 0) return;
    if (CoinCounter* counter = goldCounter()) counter->send(arriving_, arrivingCoins_);
    if (arriving_ > 0) showGain(arriving_);
    arriving_ = arrivingCoins_ = 0;
}

// Every reward names its amount as it lands: "+7000" under the counter, fading out.
void MainMenu::showGain(int amount) {
    ObjectRef label = world().find("t_goldGain");
    auto* t = label.exists() ? label->get<TextMesh>() : nullptr;
    if (!t) return;
    t->text = "+" + std::to_string(amount);
    t->enabled = true;
    t->color.a = 1;
    gainTimer_ = kGainTime;
}

void MainMenu::gainStep() {
    if (gainTimer_ <= 0) return;
    gainTimer_ -= world().time().unscaledDeltaTime;
    ObjectRef label = world().find("t_goldGain");
    auto* t = label.exists() ? label->get<TextMesh>() : nullptr;
    if (!t) return;
    t->color.a = std::clamp(gainTimer_ / kGainFade, 0.0f, 1.0f);
    if (gainTimer_ <= 0) t->enabled = false;
}

bool MainMenu::showAffordable(ObjectRef button, const char* caption, int64_t price) {
    int gold = profile().getInt(keys::gold);
    bool affordable = gold >= price;
    setColor(button, affordable ? kFull : kShortOfGold);
    switchCaption(button, affordable ? caption : "needLabel", affordable ? "needLabel" : caption);
    ObjectRef needLabel = button->findChild("needLabel");
    auto* t = needLabel.exists() ? needLabel->get<TextMesh>() : nullptr;
    if (!t || affordable) return affordable;
    if (needTemplate_.empty()) needTemplate_ = t->text;
    std::string shown = needTemplate_;
    if (size_t at = shown.find('#'); at != std::string::npos) shown.replace(at, 1, std::to_string(price - gold));
    t->text = shown;
    return affordable;
}

void MainMenu::GoldEffect() {
    ObjectRef gui = need("GUI");
    if (gui.exists()) cloneEffect(goldEffect, gui->position());
}

void MainMenu::cloneEffect(ObjectRef templ, vec3 position) {
    if (!templ.exists()) {
        logError("MainMenu: an effect template is not set");
        return;
    }
    world().clone(templ, position, templ->rotation());
    // Only the gold burst brings coins; the purchase effect must not add to the count.
    if (templ == goldEffect) arrivingCoins_ = saturatingAdd(arrivingCoins_, goldEffectCoins);
}

// Places two hints: one shows while the stored browse index differs from the worn skin, the other
// from 4000 gold upwards.
void MainMenu::informerUpdate() {
    setLocal("i_skinmode", profile().getInt(keys::showSkin) == profile().getInt(keys::curSkin) ? kHidden : kShown);
    setLocal("i_upgrade", profile().getInt(keys::gold) < 4000 ? kHidden : kShown);
}

}  // namespace pp
