#pragma once
// The advertising SDK as the game sees it: ad slots, a loader for splash and rewarded video
// ads, the ads themselves and the listeners they report to. A real SDK wrapper queues its
// callbacks and delivers them from pump(), so every listener runs on the frame thread.
// Nothing here knows about scene objects.
#include <memory>
#include <string>

namespace pp::ads {

enum class Orientation { Vertical, Horizontal };

// What one ad request asks for.
struct AdSlot {
    std::string codeId;  // the slot id of the ad account
    bool supportDeepLink = false;
    int imageWidth = 0;  // accepted image size, pixels
    int imageHeight = 0;
    float viewWidth = 0;  // accepted view size, pixels
    float viewHeight = 0;
    std::string userId;
    std::string mediaExtra;
    Orientation orientation = Orientation::Vertical;
};

// Interaction type of an ad whose click downloads an app.
inline constexpr int kInteractionDownload = 4;

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    virtual void onIdle() {}
    virtual void onDownloadActive(long total, long current, const std::string& file, const std::string& app) {}
    virtual void onDownloadPaused(long total, long current, const std::string& file, const std::string& app) {}
    virtual void onDownloadFailed(long total, long current, const std::string& file, const std::string& app) {}
    virtual void onDownloadFinished(long total, const std::string& file, const std::string& app) {}
    virtual void onInstalled(const std::string& file, const std::string& app) {}
};

class RewardEventHandler {
public:
    virtual ~RewardEventHandler() = default;
    virtual void onAdShow() {}
    virtual void onAdVideoBarClick() {}
    virtual void onAdClose() {}
    virtual void onVideoComplete() {}
    virtual void onVideoError() {}
    virtual void onRewardVerify(bool verified, int amount, const std::string& name) {}
};

class RewardVideoAd {
public:
    virtual ~RewardVideoAd() = default;
    virtual void setInteractionListener(std::shared_ptr<RewardEventHandler> l) = 0;
    virtual void setDownloadListener(std::shared_ptr<DownloadHandler> l) = 0;
    virtual int interactionType() const = 0;
    virtual void show() = 0;     // full screen; events follow through the listeners
    virtual void dispose() = 0;  // no more events after this
};

class RewardLoadHandler {
public:
    virtual ~RewardLoadHandler() = default;
    virtual void onError(int code, const std::string& message) = 0;
    virtual void onRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
    virtual void onRewardVideoCached() {}
};

class SplashEventHandler {
public:
    virtual ~SplashEventHandler() = default;
    virtual void onAdClicked(int interactionType) {}
    virtual void onAdShow(int interactionType) {}
    virtual void onAdSkip() {}
    virtual void onAdTimeOver() {}
    virtual void onAdClose() {}
};

class SplashAd {
public:
    virtual ~SplashAd() = default;
    virtual void setInteractionListener(std::shared_ptr<SplashEventHandler> l) = 0;
    virtual void setDownloadListener(std::shared_ptr<DownloadHandler> l) = 0;
    virtual int interactionType() const = 0;
};

class SplashLoadHandler {
public:
    virtual ~SplashLoadHandler() = default;
    virtual void onError(int code, const std::string& message) = 0;
    virtual void onSplashAdLoad(std::shared_ptr<SplashAd> ad) = 0;
};

// The platform's current screen that a splash view is laid over.
class Activity {
public:
    virtual ~Activity() = default;
};

// Puts a splash ad's view over an activity and takes it away.
class SplashPresenter {
public:
    virtual ~SplashPresenter() = default;
    virtual void show(Activity& activity, SplashAd& ad) = 0;
    virtual void remove(Activity& activity) = 0;
};

class AdLoader {
public:
    virtual ~AdLoader() = default;
    virtual void loadSplashAd(const AdSlot& slot, std::shared_ptr<SplashLoadHandler> listener) = 0;
    virtual void loadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardLoadHandler> listener) = 0;
};

// A rewarded video the network draws itself, for a scene-side overlay.
struct Playback {
    bool showing = false;
    float secondsLeft = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::shared_ptr<AdLoader> createAdLoader() = 0;
    virtual void requestPermissionIfNecessary() {}
    virtual std::shared_ptr<Activity> currentActivity() = 0;         // may be none
    virtual std::shared_ptr<SplashPresenter> splashPresenter() = 0;  // may be none
    // Delivers due callbacks; call once per frame with unscaled seconds.
    virtual void pump(float realSeconds) = 0;
    // The rewarded video being shown, when the network leaves drawing it to the game.
    virtual Playback playback() const { return {}; }
    // The player pressed the video's close button.
    virtual void closeShowing() {}
};

// The network the game uses: the stand-in until another is installed.
AdNetwork& network();
void installNetwork(std::unique_ptr<AdNetwork> n);  // nullptr: a fresh stand-in

}  // namespace pp::ads
