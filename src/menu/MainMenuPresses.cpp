// Presses on the menu's buttons and the table of what each button does.
#include "menu/MainMenu.h"

#include <algorithm>

#include "base/Log.h"
#include "menu/MenuObjects.h"
#include "platform/PageOffer.h"
#include "profile/ProfileKeys.h"
#include "scene/AudioSource.h"
#include "services/ButtonClickEffect.h"
#include "services/Rewards.h"
#include "services/ads_go.h"

namespace pp {

using namespace menuui;

// Turns a pointer press into a pending command: the ray finds the object, btnName remembers it and
// timer sets when onUpdate calls ButtonClicked. A second press before that replaces the first,
// since both fields are overwritten.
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
        // The command waits a moment after the click. onUpdate already subtracts in this same
        // frame: with frames of 0.1 s the timer goes 0.15, 0.05, -0.05, and the third step runs
        // the command.
        timer = 0.25f;
        if (auto* e = o.get<ButtonClickEffect>()) e->StartPos();
        o.add<ButtonClickEffect>();
    } else {
        timer = -0.2f;  // runs in this frame's click-delay step
    }
}

namespace {
void showRewarded(MainMenu&, ObjectRef, int code) { ads_go::requestRewarded(code); }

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
            {"b_crowd", showRewarded, reward::kMenuCrowd},
            {"b_video", showRewarded, reward::kMenuGold},
            {"b_nocrowd", [](MainMenu& m, ObjectRef p, int) { m.declineCrowd(p); }},
            {"b_sound", [](MainMenu& m, ObjectRef p, int) { m.soundSwitch(p); }},
            // the privacy policy is a page of the game: it opens no address
            {"b_policy", [](MainMenu&, ObjectRef, int) { setLocal("privacyPage", kShown); }},
            {"b_closePrivacy", [](MainMenu&, ObjectRef, int) { setLocal("privacyPage", kHidden); }},
            {"b_inst", [](MainMenu& m, ObjectRef, int) { openLink(m.socialUrl, "social"); }},
            {"b_vk", [](MainMenu& m, ObjectRef, int) { openLink(m.videoUrl, "video"); }},
            {"b_install", [](MainMenu&, ObjectRef, int) { platform::askToInstall(); }},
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

// Looks the pressed object up by its exact name; one that is gone or has no row runs nothing. The
// counter and the informers are brought up to date either way.
void MainMenu::ButtonClicked() {
    ObjectRef pressed = btnName;
    if (pressed.exists()) {
        const std::string& n = pressed->name();
        const auto& table = commands();
        auto row = std::find_if(table.begin(), table.end(), [&n](const Command& c) { return c.button == n; });
        if (row != table.end()) row->run(*this, pressed, row->arg);
    }
    // Comes after the command, so the gold it gave and the coins of its bursts go to the counter
    // as one send.
    flushGold();
    informerUpdate();
}

}  // namespace pp
