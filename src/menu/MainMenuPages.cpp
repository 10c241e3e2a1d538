// The menu's pages, the match start, the sound switch and the social offer.
#include "menu/MainMenu.h"

#include "menu/MenuObjects.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/Parked.h"
#include "scene/SpriteRenderer.h"
#include "services/ads_go.h"

namespace pp {

using namespace menuui;

void MainMenu::DownPanelReset() {
    for (const char* tab : {"b_playmode", "b_upgrademode", "b_skinmode"}) setColor(need(tab), kTabDim);
}

// The camera's x selects the page: 0 is home, 200 upgrades, 300 skins. The tabs are dimmed first
// so that only the given one ends up bright.
void MainMenu::openPage(ObjectRef tab, float x) {
    DownPanelReset();
    setColor(tab, kFull);
    placeCamera(x);
}

// Puts the browse index back on the worn skin, but only after the skin page was opened in this
// visit; until then a gifted skin's index is kept for it.
void MainMenu::returnBrowseIndex() {
    if (ShowedSkn != 1) return;
    profile().setInt(keys::showSkin, profile().getInt(keys::curSkin));
    showSkin = profile().getInt(keys::showSkin);
}

void MainMenu::openSkinPage(ObjectRef tab) {
    ShowedSkn = 1;
    openPage(tab, 300);
    profile().setInt(keys::showSkin, profile().getInt(keys::curSkin));  // the field keeps its value
    moveUp("i_skinmode", kParked);
    SkinShow(0);
}

// A ready rewarded ad turns the press into an offer and returns before the profile is changed;
// otherwise the match starts without a crowd bonus.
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
    // This mark lets onCreate open the weekly-gift page on a new day.
    profile().setInt(keys::weeklyStart, 1);
    world().loadScene("game");
}

void MainMenu::declineCrowd(ObjectRef pressed) {
    if (!(timers > 1.5f)) return;  // too early: the offer stays
    ProfileBatch batch(profile());
    profile().setInt(keys::crowdBonus, 0);
    moveUp("rewardCrowdUp", kParked);
    world().destroy(pressed);
    destroyNamed("b_play");
    profile().setInt(keys::weeklyStart, 1);
    world().loadScene("game");
}

void MainMenu::soundSwitch(ObjectRef pressed) {
    float& volume = world().masterVolume;
    // Flips between 0 and 1; showSoundState treats exactly 1 as on.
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
    // Once this is set, onCreate removes the button on later visits.
    profile().setInt(keys::instBtn, 1);
    vec3 at = pressed->position();
    world().destroy(pressed);
    cloneEffect(goldEffect, at);
}

}  // namespace pp
