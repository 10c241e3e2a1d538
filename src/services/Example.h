#pragma once
// The ad manager: the one component that talks to the ad network. It starts the second
// analytics service, shows a splash ad once per run, keeps a rewarded ad loaded and shows it on
// request within a daily cap. Kept across scene loads; a second copy removes itself.
#include <memory>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "scene/World.h"

namespace pp {

class Example : public ComponentOf<Example> {
public:
    static constexpr const char* kName = "Example";
    void fields(FieldVisitor& v) override {
        // appKey is left out on purpose: the console's dump must never print it
        v("splashSlotId", splashSlotId)("rewardSlotId", rewardSlotId)("channel", channel)("userId", userId)(
            "mediaExtra", mediaExtra)("showVideoOverlay", showVideoOverlay);
    }

    // Settings.
    std::string splashSlotId = "887401236";           // 9 digits
    std::string rewardSlotId = "945712083";           // 9 digits
    std::string appKey = "5f2a9c3e8b1d4a6f0c7e9b2d";  // second analytics service, 24 hex; never logged
    std::string channel = "google";                   // second analytics service
    std::string userId = "user123";
    std::string mediaExtra = "media_extra";
    bool showVideoOverlay = true;  // draw the network's rewarded video as scene text

    static constexpr int kRewardCap = 20;
    static constexpr int kFullScreenCap = 5;

    Example() = default;
    Example(const Example& o);  // settings only: a copy holds no ads of its own
    ~Example() override;

    // The registered ad manager, or nullptr (also once its object was destroyed).
    static Example* instance();
    // The side of the video's close button, a square in the screen's top-right corner: where it
    // is drawn and where a press closes the video.
    static float closeButtonSide(vec2 screen);

    void onCreate() override;
    void onUpdate() override;
    // While the network's video plays it covers the screen and takes the frame's press before
    // anything under it sees one (the frame calls this ahead of the world's): one on the close
    // button ends the video early (and earns nothing), any other reaches nothing below.
    void takePress(Input& in);

    void ShowExpressRewardAd();
    bool isMax_Reward();
    void ShowExpressFullScreenVideoAd();
    bool isMax_fullS();
    void LoadExpressRewardAd();
    void LoadExpressSplashAd();

    // Ad state, set by the listeners.
    std::shared_ptr<ads::RewardVideoAd> rewardAd;
    std::shared_ptr<ads::SplashAd> splashAd;

private:
    std::shared_ptr<ads::AdLoader> loader();
    bool dailyCap(std::string_view suffix, int cap, const char* overMessage);
    void updateOverlay();
    void buildOverlay();
    void layOutOverlay();

    std::shared_ptr<ads::AdLoader> loader_;
    ObjectRef overlay_;
    bool onCloseButton(vec2 pointer) const;

    static ObjectRef registered_;
    static World* registeredWorld_;
};

// Rewarded load results.
class RewardVideoAdListener : public ads::RewardLoadHandler {
public:
    explicit RewardVideoAdListener(ObjectRef manager) : manager_(manager) {}
    void onError(int code, const std::string& message) override;
    void onRewardVideoAdLoad(std::shared_ptr<ads::RewardVideoAd> ad) override;
    void onRewardVideoCached() override;

private:
    ObjectRef manager_;
};

// Events of a shown rewarded ad.
class RewardAdInteractionListener : public ads::RewardEventHandler {
public:
    explicit RewardAdInteractionListener(ObjectRef manager) : manager_(manager) {}
    void onAdShow() override;
    void onAdVideoBarClick() override;
    void onAdClose() override;
    void onVideoComplete() override;
    void onVideoError() override;
    void onRewardVerify(bool verified, int amount, const std::string& name) override;

private:
    ObjectRef manager_;
    bool watched_ = false;  // the video ran to its end: only then does its close pay
};

// Download progress of advertised apps: log lines only.
class AppDownloadListener : public ads::DownloadHandler {
public:
    void onIdle() override;
    void onDownloadActive(long total, long current, const std::string& file, const std::string& app) override;
    void onDownloadPaused(long total, long current, const std::string& file, const std::string& app) override;
    void onDownloadFailed(long total, long current, const std::string& file, const std::string& app) override;
    void onDownloadFinished(long total, const std::string& file, const std::string& app) override;
    void onInstalled(const std::string& file, const std::string& app) override;
};

// Splash load results; shows a loaded splash over the activity.
class SplashAdListener : public ads::SplashLoadHandler {
public:
    // Splash events: every way the splash ends takes its view away.
    class SplashAdInteractionListener : public ads::SplashEventHandler {
    public:
        SplashAdInteractionListener(ObjectRef manager, std::shared_ptr<ads::Activity> activity,
                                    std::shared_ptr<ads::SplashPresenter> presenter)
            : manager_(manager), activity_(std::move(activity)), presenter_(std::move(presenter)) {}
        void onAdClicked(int interactionType) override;
        void onAdShow(int interactionType) override;
        void onAdSkip() override;
        void onAdTimeOver() override;
        void onAdClose() override;

    private:
        void removeView();
        ObjectRef manager_;
        std::shared_ptr<ads::Activity> activity_;
        std::shared_ptr<ads::SplashPresenter> presenter_;
    };

    SplashAdListener(ObjectRef manager, std::shared_ptr<ads::Activity> activity,
                     std::shared_ptr<ads::SplashPresenter> presenter)
        : manager_(manager), activity_(std::move(activity)), presenter_(std::move(presenter)) {}
    void onError(int code, const std::string& message) override;
    void onSplashAdLoad(std::shared_ptr<ads::SplashAd> ad) override;

private:
    ObjectRef manager_;
    std::shared_ptr<ads::Activity> activity_;
    std::shared_ptr<ads::SplashPresenter> presenter_;
};

}  // namespace pp
