#pragma once
// The rewarded-ads bridge on "ADS": the one thing the game talks to about ads. It remembers the
// reward code of a request, asks the ad manager for a rewarded ad and pays the reward on close.
#include <string>

#include "scene/World.h"

namespace pp {

class ads_go : public ComponentOf<ads_go> {
public:
    static constexpr const char* kName = "ads_go";
    static void messages(MessageTable& t) {
        t.on("ShowRewarded", &ads_go::ShowRewarded);
        t.on("HandleRewardBasedVideoRewarded", &ads_go::HandleRewardBasedVideoRewarded);
        t.on("ShowInterstitial", &ads_go::ShowInterstitial);
        t.on("ShowBanner", &ads_go::ShowBanner);
        t.on("HideBanner", &ads_go::HideBanner);
    }
    void fields(FieldVisitor& v) override {
        v("rewardReady", rewardReady)("redirectToScene", redirectToScene)("paramReward", paramReward)("loads", loads);
    }

    bool rewardReady = false;     // offers of rewarded ads are shown only when true (scene setting)
    std::string redirectToScene;  // scene loaded on the first frame; empty: none
    int paramReward = 0;          // remembered reward code; 0: none
    int loads = 0;                // 1 once the first frame has run

    void onStart() override;
    void onUpdate() override;

    void ShowRewarded(int code);
    void HandleRewardBasedVideoRewarded(int sender);
    void ShowInterstitial(std::string placement);
    void ShowBanner();
    void HideBanner();
    void HandleRewardBasedVideoLoaded();

    // Requests to the bridge on "ADS". A scene started on its own has no bridge: that is as if
    // no ad were ready, so nothing is shown, nothing is paid and nothing is logged.
    static void requestRewarded(int code);
    static void requestInterstitial(const std::string& placement);

private:
    void payReward(int code);
};

}  // namespace pp
