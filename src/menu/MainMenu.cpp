#include "menu/MainMenu.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "base/Saturate.h"
#include "menu/MenuSession.h"
#include "menu/UpgradePrice.h"
#include "menu/WeekReward.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "profile/UpgradeLevels.h"
#include "scene/AudioSource.h"
#include "scene/InputField.h"
#include "scene/PartHelpers.h"
#include "scene/Renderer.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "services/ButtonClickEffect.h"
#include "services/CoinCounter.h"
#include "services/SkinCollector.h"
#include "services/ads_go.h"
#include "services/analytics/Analytics.h"

namespace pp {

namespace {

constexpr vec3 kShown{0, 0, 0};
constexpr vec3 kHidden{0, 999, 0};
constexpr Color kTabDim{1, 1, 1, 0.12f};
constexpr Color kFull{1, 1, 1, 1};

// A named object the menu scene is expected to hold; a missing one is logged and skipped.
ObjectRef need(std::string_view name) {
    ObjectRef r = world().find(name);
    if (!r.exists()) logError("MainMenu: no \"" + std::string(name) + "\" in the scene");
    return r;
}

void setText(std::string_view name, const std::string& text) {
    ObjectRef r = need(name);
    if (r.exists() && !setText(r, text)) logError("MainMenu: \"" + std::string(name) + "\" has no 3D text");
}

void setColor(ObjectRef r, Color c) {
    if (!r.exists()) return;
    if (auto* s = r->get<SpriteRenderer>())
        s->color = c;
    else
        logError("MainMenu: \"" + r->name() + "\" has no sprite");
}

void setLocal(std::string_view name, vec3 p) {
    ObjectRef r = need(name);
    if (r.exists()) r->setLocalPosition(p);
}

void moveUp(std::string_view name, float dy) {
    ObjectRef r = need(name);
    if (r.exists()) r->setPosition(r->position() + vec3(0, dy, 0));
}

// Shows or hides everything drawn on the object and its children (they stay where they are).
void setDrawn(ObjectRef r, bool drawn) {
    if (!r.exists()) return;
    for (const auto& c : r->components())
        if (auto* rd = dynamic_cast<Renderer*>(c.get())) rd->enabled = drawn;
    for (ObjectRef k : r->children()) setDrawn(k, drawn);
}

// Of a button's two captions, draws `shown` and hides `hidden` (a button with one has nothing to switch).
void switchCaption(ObjectRef button, const char* shown, const char* hidden) {
    if (!button.exists()) return;
    ObjectRef on = button->findChild(shown), off = button->findChild(hidden);
    if (!on.exists() || !off.exists()) return;
    if (auto* t = on->get<TextMesh>()) t->enabled = true;
    if (auto* t = off->get<TextMesh>()) t->enabled = false;
}

void destroyNamed(std::string_view name) {
    ObjectRef r = need(name);
    if (r.exists()) world().destroy(r);
}

void destroyChildren(ObjectRef parent) {
    if (!parent.exists()) return;
    std::vector<ObjectRef> kids = parent->children();
    for (ObjectRef k : kids) world().destroy(k);
}

void placeCamera(float x) {
    ObjectRef cam = world().mainCamera();
    if (cam.exists())
        cam->setPosition(vec3(x, MainMenu::kCameraY, MainMenu::kCameraZ));
    else
        logError("MainMenu: no main camera to move");
}

// The whole text as a decimal integer; false for anything else.
bool parseInt(const std::string& s, int64_t& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && p != b;
}

void openLink(const std::string& url, const char* what) {
    if (!web::openUrl(url))
        logError(std::string("MainMenu: the ") + what + " address \"" + url + "\" cannot be opened");
}

}  // namespace

// ---------------------------------------------------------------- start-up

void MainMenu::onCreate() {
    ObjectRef ads = world().find("ADS");
    if (ads.exists()) world().send(ads, "HideBanner");

    showSkin = profile().getInt(keys::showSkin);
    timer = -9999;

    if (profile().getInt(keys::instBtn) != 0) {
        ObjectRef inst = world().find("b_instagram");
        if (inst.exists()) world().destroy(inst);
    }

    // a new day of the month opens the weekly-gift page, once a match has been started
    if (device::dayOfMonth() != profile().getInt(keys::newDay) && profile().getInt(keys::weeklyStart) == 1)
        placeCamera(400);

    if (profile().getInt(keys::firstStart) == 0) StartSetting();
    if (int stored = profile().getInt(keys::weekDay); WeekReward::currentStep() != stored) {
        logInfo("MainMenu: stored \"weekDay\" " + std::to_string(stored) + " is no step of the ladder; back to step 1");
        profile().setInt(keys::weekDay, 1);
    }

    informerUpdate();
    refreshLevelLabels();
    showSoundState(world().find("b_sound"));

    ObjectRef input = need("InputField");
    if (input.exists()) {
        if (auto* f = input->get<InputField>()) {
            f->text = profile().getString(keys::Nickname);
            fieldSeen_ = f->text;
        } else
            logError("MainMenu: \"InputField\" has no text input");
    }

    setText("t_score", std::to_string(profile().getInt(keys::maxPet)));
    showGoldAtStart();
    StartSkin();
}

void MainMenu::StartSetting() {
    ProfileStore& p = profile();
    ProfileBatch batch(p);  // the mark and what it marks are stored together
    p.setInt(keys::giftDay, 999);
    destroyNamed("b_video");  // no video offer in the first visit
    ObjectRef inst = world().find("b_instagram");
    if (inst.exists()) world().destroy(inst);
    moveUp("b_daily", 0.72f);

    p.setString(keys::Nickname, "Player" + std::to_string(world().random().range(1321, 7542)));

    p.setInt(keys::newDay, 999);
    p.setInt(keys::weekDay, 1);
    p.setInt(keys::firstStart, 1);
    p.setInt(keys::gold, 3950);
    p.setInt(keys::skill1, 1);
    p.setInt(keys::skill2, 1);
    p.setInt(keys::skill3, 1);
    p.setInt(keys::skill4, 1);
    p.setInt(keys::skin0, 1);
    p.setInt(keys::instBtn, 0);
}

// ---------------------------------------------------------------- per frame

void MainMenu::onUpdate() {
    greetGold();
    flushGold();  // gold given by messages since the last frame
    timers += world().time().deltaTime;
    syncNickname();
    pressDetection();
    if (world().input().cancelled && !editingName_) goBack();
    ObjectRef input = world().find("InputField");
    auto* field = input.exists() ? input->get<InputField>() : nullptr;
    editingName_ = field && field->focused;

    revealStep();

    timer -= world().time().deltaTime;
    if (timer < 0 && timer > -100) {
        timer = -999;
        ButtonClicked();
    }
}

void MainMenu::goBack() {
    ObjectRef offer = world().find("rewardCrowdUp");
    if (offer.exists() && offer->localPosition().y < 500) {  // shown: closed without a match
        offer->setLocalPosition(kHidden);
        return;
    }
    ObjectRef privacy = world().find("privacyPage");
    if (privacy.exists() && privacy->localPosition().y < 500) {  // shown
        privacy->setLocalPosition(kHidden);
        return;
    }
    ObjectRef rate = world().find("8.RateGame");
    if (rate.exists() && std::abs(rate->localPosition().x) < 350) {  // shown: answered "later"
        world().send(rate, "CancelAction");
        return;
    }
    ObjectRef cam = world().mainCamera();
    if (!cam.exists() || cam->position().x == 0) return;  // the home page: nothing to go back to
    openPage(need("b_playmode"), 0);
    returnBrowseIndex();
}

void MainMenu::syncNickname() {
    ObjectRef input = world().find("InputField");
    InputField* f = input.exists() ? input->get<InputField>() : nullptr;
    if (!f) {
        if (!warnedInput_) logError("MainMenu: no \"InputField\" text input for the nickname");
        warnedInput_ = true;
        return;
    }
    const std::string stored = profile().getString(keys::Nickname);
    if (f->text != fieldSeen_) {
        // the player typed: an emptied field is never stored, the previous name stays
        if (!f->text.empty() && f->text != stored) profile().setString(keys::Nickname, f->text);
        fieldSeen_ = f->text;
    } else if (!f->focused && f->text != stored) {
        // the name changed elsewhere (a restored profile, the console): the field follows, never the reverse
        f->text = stored;
        fieldSeen_ = stored;
    }
}

void MainMenu::pressDetection() {
    const Input& in = world().input();
    if (!in.pointerDown) return;
    if (!world().mainCamera().exists()) {
        logError("MainMenu: no main camera to cast the press ray from");
        return;
    }
    RaycastHit hit = world().raycast(world().screenRay(in.pointer), 100);
    if (!hit.hit || !hit.object.exists()) return;
    SceneObject& o = *hit.object.get();
    bool withEffect = o.compareTag("Button");
    if (!withEffect && !o.compareTag("ButtonNoEffect")) return;  // anything else is switched off

    if (auto* click = gameObject().get<AudioSource>()) click->play();
    btnName = hit.object;
    if (withEffect) {
        timer = 0.25f;
        if (auto* e = o.get<ButtonClickEffect>()) e->StartPos();
        o.add<ButtonClickEffect>();
    } else {
        timer = -0.2f;  // runs in this frame's click-delay step
    }
}

// ---------------------------------------------------------------- gold and informers

namespace {
CoinCounter* goldCounter() {
    ObjectRef label = world().find("t_coins");
    return label.exists() ? label->get<CoinCounter>() : nullptr;
}
}  // namespace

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
        flushGold();
        counter->send(gold - before, 0);
    }
}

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

void MainMenu::greetGold() {
    if (greetGold_ <= 0) return;
    arriving_ = saturatingAdd(arriving_, greetGold_);
    greetGold_ = 0;
    GoldEffect();
}

void MainMenu::flushGold() {
    if (arriving_ == 0 && arrivingCoins_ == 0) return;
    if (CoinCounter* counter = goldCounter()) counter->send(arriving_, arrivingCoins_);
    arriving_ = arrivingCoins_ = 0;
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
    if (templ == goldEffect) arrivingCoins_ = saturatingAdd(arrivingCoins_, goldEffectCoins);
}

void MainMenu::informerUpdate() {
    setLocal("i_skinmode", profile().getInt(keys::showSkin) == profile().getInt(keys::curSkin) ? kHidden : kShown);
    setLocal("i_upgrade", profile().getInt(keys::gold) < 4000 ? kHidden : kShown);
}

// ---------------------------------------------------------------- commands

namespace {
void showRewarded(MainMenu&, ObjectRef, int kind) {
    ObjectRef ads = world().find("ADS");
    if (ads.exists()) world().send(ads, "ShowRewarded", kind);
}

void sendToRatePrompt(const char* message) {
    ObjectRef rate = need("8.RateGame");
    if (rate.exists()) world().send(rate, message);
}
}  // namespace

const std::vector<MainMenu::Command>& MainMenu::commands() {
    auto buyUpgrade = [](MainMenu& m, ObjectRef p, int k) { m.buyUpgrade(p, k); };
    static const std::vector<Command> table = [buyUpgrade] {
        std::vector<Command> t = {
            {"b_playmode",
             [](MainMenu& m, ObjectRef p, int) {
                 m.openPage(p, 0);
                 m.returnBrowseIndex();
             }},
            {"b_upgrademode",
             [](MainMenu& m, ObjectRef p, int) {
                 m.openPage(p, 200);
                 m.returnBrowseIndex();
             }},
            {"b_skinmode", [](MainMenu& m, ObjectRef p, int) { m.openSkinPage(p); }},
            {"b_skinchose", [](MainMenu& m, ObjectRef, int) { m.openSkinPage(need("b_skinmode")); }},
            {"b_achiv", [](MainMenu& m, ObjectRef, int) { placeCamera(500); }},
            {"b_info",
             [](MainMenu& m, ObjectRef, int) {
                 m.DownPanelReset();
                 placeCamera(600);
             }},
            {"b_play", [](MainMenu& m, ObjectRef, int) { m.startMatch(); }},
            {"b_crowd", showRewarded, 4},
            {"b_video", showRewarded, 3},
            {"b_nocrowd", [](MainMenu& m, ObjectRef p, int) { m.declineCrowd(p); }},
            {"b_sound", [](MainMenu& m, ObjectRef p, int) { m.soundSwitch(p); }},
            // the privacy policy is a page of the game: it opens no address
            {"b_policy", [](MainMenu&, ObjectRef, int) { setLocal("privacyPage", kShown); }},
            {"b_closePrivacy", [](MainMenu&, ObjectRef, int) { setLocal("privacyPage", kHidden); }},
            {"b_inst", [](MainMenu& m, ObjectRef, int) { openLink(m.socialUrl, "social"); }},
            {"b_vk", [](MainMenu& m, ObjectRef, int) { openLink(m.videoUrl, "video"); }},
            {"b_instagram", [](MainMenu& m, ObjectRef p, int) { m.socialOffer(p); }},
            {"b_rate", [](MainMenu&, ObjectRef, int) { sendToRatePrompt("RateAction"); }},
            {"b_norate", [](MainMenu&, ObjectRef, int) { sendToRatePrompt("CancelAction"); }},
            {"b_left", [](MainMenu& m, ObjectRef, int) { m.SkinShow(-1); }},
            {"b_right", [](MainMenu& m, ObjectRef, int) { m.SkinShow(1); }},
            {"b_select", [](MainMenu& m, ObjectRef, int) { m.selectSkin(); }},
            {"b_buy", [](MainMenu& m, ObjectRef, int) { m.buySkin(); }},
            {"b_speed", +buyUpgrade, 1},
            {"b_pets", +buyUpgrade, 2},
            {"b_chance2pets", +buyUpgrade, 3},
            {"b_bonusPets", +buyUpgrade, 4},
            {"b_daily", [](MainMenu& m, ObjectRef p, int) { m.dailyGift(p); }},
        };
        for (int i = 1; i <= 7; ++i)
            t.push_back(
                {keys::composed("b_day", i), [](MainMenu& m, ObjectRef p, int day) { m.weeklyStep(p, day); }, i});
        for (int i = 1; i <= 9; ++i)
            t.push_back({keys::composed("b_ach", i), [](MainMenu& m, ObjectRef p, int) {
                             vec3 at = p->position();
                             world().send(p, "SetAchiveActive");
                             m.cloneEffect(m.goldEffect, at);
                         }});
        return t;
    }();
    return table;
}

void MainMenu::ButtonClicked() {
    ObjectRef pressed = btnName;
    if (pressed.exists()) {
        const std::string& n = pressed->name();
        const auto& table = commands();
        auto row = std::find_if(table.begin(), table.end(), [&n](const Command& c) { return c.button == n; });
        if (row != table.end()) row->run(*this, pressed, row->arg);
    }
    flushGold();
    informerUpdate();
}

void MainMenu::DownPanelReset() {
    for (const char* tab : {"b_playmode", "b_upgrademode", "b_skinmode"}) setColor(need(tab), kTabDim);
}

void MainMenu::openPage(ObjectRef tab, float x) {
    DownPanelReset();
    setColor(tab, kFull);
    placeCamera(x);
}

void MainMenu::returnBrowseIndex() {
    if (ShowedSkn != 1) return;
    profile().setInt(keys::showSkin, profile().getInt(keys::curSkin));
    showSkin = profile().getInt(keys::showSkin);
}

void MainMenu::openSkinPage(ObjectRef tab) {
    ShowedSkn = 1;
    openPage(tab, 300);
    profile().setInt(keys::showSkin, profile().getInt(keys::curSkin));  // the field keeps its value
    moveUp("i_skinmode", 999);
    SkinShow(0);
}

void MainMenu::startMatch() {
    ObjectRef ads = world().find("ADS");
    if (ads.exists()) {
        if (auto* bridge = ads->get<ads_go>(); bridge && bridge->rewardReady) {
            setLocal("rewardCrowdUp", kShown);
            return;
        }
    }
    ProfileBatch batch(profile());
    profile().setInt(keys::crowdBonus, 0);
    destroyNamed("b_play");
    destroyNamed("downPanel");
    profile().setInt(keys::weeklyStart, 1);
    world().loadScene("game");
}

void MainMenu::declineCrowd(ObjectRef pressed) {
    if (!(timers > 1.5f)) return;  // too early: the offer stays
    ProfileBatch batch(profile());
    profile().setInt(keys::crowdBonus, 0);
    moveUp("rewardCrowdUp", 999);
    world().destroy(pressed);
    destroyNamed("b_play");
    profile().setInt(keys::weeklyStart, 1);
    world().loadScene("game");
}

void MainMenu::soundSwitch(ObjectRef pressed) {
    float& volume = world().masterVolume;
    volume = 1 - volume;
    showSoundState(pressed);
}

// The switch shows the volume as it is, also when the menu opens after a match played muted.
void MainMenu::showSoundState(ObjectRef button) {
    if (!button.exists()) return;
    const float volume = world().masterVolume;
    setColor(button, volume == 1 ? kFull : Color{1, 1, 1, 0.6f});
    const std::string& icon = volume == 1 ? soundOnIcon : soundOffIcon;
    if (auto* s = button->get<SpriteRenderer>(); s && !icon.empty()) s->sprite = icon;
}

void MainMenu::socialOffer(ObjectRef pressed) {
    openLink(socialUrl, "social");
    ProfileBatch batch(profile());
    SetGold(5000);
    profile().setInt(keys::instBtn, 1);
    vec3 at = pressed->position();
    world().destroy(pressed);
    cloneEffect(goldEffect, at);
}

// ---------------------------------------------------------------- skins

int MainMenu::skinPrice(int i) {
    if (i <= 0) return 0;
    if (i <= 4) return 30000;
    if (i <= 9) return 50000;
    return 100000;
}

int MainMenu::skinCount() const {
    auto* c = world().findComponent<SkinCollector>("SkinCollector");
    if (!c) {
        logError("MainMenu: no \"SkinCollector\" with the skin catalogue");
        return 0;
    }
    return int(c->skins.size());
}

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
    showSkin = int(index);
    if (n == 0) {
        logError("MainMenu: the skin catalogue is empty");
        return;
    }

    ObjectRef templ = world().findComponent<SkinCollector>("SkinCollector")->skins[size_t(showSkin)];
    if (place.exists() && templ.exists()) {
        ObjectRef c = world().clone(templ, place->position(), place->rotation(), place);
        if (c.exists()) c->setLocalScale(c->localScale() * 0.66f);
    } else if (!templ.exists()) {
        logError("MainMenu: skin " + std::to_string(showSkin) + " has no template");
    }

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
    setLocal("battonBuyHere", kShown);
    setLocal("buyPlane", kShown);
    int price = skinPrice(showSkin);
    setText("t_costPet", std::to_string(price));
    ObjectRef buy = need("b_buy");
    if (!buy.exists()) return;
    int gold = profile().getInt(keys::gold);
    bool affordable = gold >= price;
    // short of gold: the button says how much more it takes, in a muted tone, and takes no press
    setColor(buy, affordable ? kFull : Color{0.78f, 0.78f, 0.78f, 1});
    buy->setTag(affordable ? "Button" : "Untagged");
    switchCaption(buy, affordable ? "label" : "needLabel", affordable ? "needLabel" : "label");
    if (ObjectRef needLabel = buy->findChild("needLabel"); needLabel.exists() && !affordable) {
        auto* t = needLabel->get<TextMesh>();
        if (t && needTemplate_.empty()) needTemplate_ = t->text;
        std::string shown = needTemplate_;
        if (size_t at = shown.find('#'); at != std::string::npos)
            shown.replace(at, 1, std::to_string(int64_t(price) - gold));
        if (t) t->text = shown;
    }
}

void MainMenu::showNewBadge() {
    bool owned = profile().getInt(keys::composed(keys::skin, showSkin)) == 1;
    ObjectRef badge = world().find("newBadge");
    if (badge.exists()) badge->setLocalPosition(owned && MenuSession::get().isNew(showSkin) ? kShown : kHidden);
}

void MainMenu::StartSkin() {
    ObjectRef stand = need("startSkin");
    destroyChildren(stand);
    if (!stand.exists()) return;
    int n = skinCount();
    int cur = profile().getInt(keys::curSkin);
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
    profile().setInt(keys::showSkin, profile().getInt(keys::curSkin));
    DownPanelReset();
    setColor(need("b_playmode"), kFull);
    placeCamera(0);
    StartSkin();
}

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
    SetGold(-int(price));
    profile().setInt(keys::composed(keys::skin, showSkin), 1);
    profile().setInt(keys::curSkin, showSkin);
    profile().setInt(keys::showSkin, profile().getInt(keys::curSkin));
    MenuSession::get().markNew(showSkin);
    SkinShow(0);
    StartSkin();
    if (ObjectRef place = need("skinPlace"); place.exists()) cloneEffect(buyEffect, place->position());
}

// ---------------------------------------------------------------- upgrades

void MainMenu::refreshLevelLabels() {
    ProfileStore& p = profile();
    setText("t_lvl1", std::to_string(upgradeLevel(p, keys::skill1)));
    setText("t_lvl2", std::to_string(upgradeLevel(p, keys::skill2)));
    setText("t_lvl3", std::to_string(upgradeLevel(p, keys::skill3) * 3) + "%");
    setText("t_lvl4", "+" + std::to_string(upgradeLevel(p, keys::skill4) * 5));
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

// ---------------------------------------------------------------- gifts

void MainMenu::dailyGift(ObjectRef pressed) {
    ProfileBatch batch(profile());
    profile().setInt(keys::giftDay, device::dayOfMonth());
    SetGold(7000);
    vec3 at = pressed->position();
    world().destroy(pressed);
    cloneEffect(goldEffect, at);
}

void MainMenu::weeklyStep(ObjectRef pressed, int step) {
    ProfileBatch batch(profile());  // the step taken, its gift and the day it was taken
    int weekDay = WeekReward::currentStep();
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
            GoldEffect();
            GoldEffect();
            revealGold(70000);
            break;
        default:
            break;
    }
    // the home page follows once the gift has been seen
    if (revealTimer <= 0) placeCamera(0);
    profile().setInt(keys::newDay, device::dayOfMonth());
}

// ---------------------------------------------------------------- the weekly gift's reveal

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
