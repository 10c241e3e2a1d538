#include "services/ads_go.h"

#include "base/Log.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/Parked.h"
#include "services/Example.h"
#include "services/Rewards.h"

namespace pp {

namespace {

// A named object the reward expects; a scene without it logs once and is skipped.
ObjectRef expect(const char* name, int code) {
    ObjectRef r = world().find(name);
    if (!r.exists()) logError("ads: reward " + std::to_string(code) + " found no \"" + name + "\"");
    return r;
}

}  // namespace

// Single instance: the first copy ever enabled keeps the name and survives scene loads; copies
// placed in later scenes remove themselves.
void ads_go::onStart() {
    gameObject().setName("qwe");
    if (world().find("ADS").exists())
        world().destroy(object());
    else
        gameObject().setName("ADS");
    world().keep(object());
}

void ads_go::onUpdate() {
    if (loads != 0) return;
    loads = 1;
    if (!redirectToScene.empty()) world().loadScene(redirectToScene);
}

void ads_go::ShowRewarded(int code) {
    paramReward = code;
    if (Example* m = Example::instance())
        m->ShowExpressRewardAd();
    else
        logError("ads: no ad manager; nothing shown");
}

void ads_go::requestRewarded(int code) {
    if (ObjectRef ads = world().find("ADS"); ads.exists()) world().send(ads, "ShowRewarded", code);
}

void ads_go::requestInterstitial(const std::string& placement) {
    if (ObjectRef ads = world().find("ADS"); ads.exists()) world().send(ads, "ShowInterstitial", placement);
}

void ads_go::HandleRewardBasedVideoRewarded(int) {
    payReward(paramReward);
    paramReward = 0;
}

void ads_go::payReward(int code) {
    if (code == reward::kMatchCrowd) {
        // the match controller grants the 20 pets and resumes the match
        if (ObjectRef ms = expect("_MainSystem", code)) ms->send("GetRewardCrowd");
    } else if (code == reward::kMenuCrowd) {
        ProfileBatch batch(profile());
        profile().setInt(keys::crowdBonus, 20);
        if (ObjectRef panel = expect("rewardCrowdUp", code)) panel->translate(kParkedUp, true);
        if (ObjectRef play = expect("b_play", code)) world().destroy(play);
        profile().setInt(keys::weeklyStart, 1);
        world().loadScene("game");
    } else if (code == reward::kMenuGold) {
        if (ObjectRef gui = expect("GUI", code)) {
            gui->send("SetGold", 5000);
            gui->send("GoldEffect");
        }
        if (ObjectRef video = expect("b_video", code))
            video->setPosition(vec3(0, kParkedOutOfReach, kParkedOutOfReach));
    } else if (code == reward::kDoubleGold) {
        // the match controller watches this height and pays the doubled reward
        if (ObjectRef ms = expect("_MainSystem", code)) ms->setPosition(vec3(0, reward::kDoubleGoldHeight, 0));
    } else if (code == reward::kExtraTime) {
        // ... and grants extra time at this one
        if (ObjectRef ms = expect("_MainSystem", code)) ms->setPosition(vec3(0, reward::kExtraTimeHeight, 0));
    }
}

// The game shows no interstitials or banners (ads only when the player asks for a reward); the
// senders still expect a receiver, so these are accepted and do nothing.
void ads_go::ShowInterstitial(std::string) {}
void ads_go::ShowBanner() {}
void ads_go::HideBanner() {}

void ads_go::HandleRewardBasedVideoLoaded() { rewardReady = true; }

}  // namespace pp
