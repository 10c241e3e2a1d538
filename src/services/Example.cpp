#include "services/Example.h"

#include <algorithm>

#include <cmath>

#include "base/Log.h"
#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/ScreenImage.h"
#include "scene/UIText.h"
#include "services/StaticBass.h"
#include "services/analytics/Analytics.h"

namespace pp {

// These two are set and cleared together. The world pointer is only compared, never dereferenced.
ObjectRef Example::registered_;
World* Example::registeredWorld_ = nullptr;

namespace {

#ifdef NDEBUG
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif

// The manager a listener carries, or nullptr once its object is gone.
Example* managerOf(ObjectRef r) {
    // Listeners can outlive the scene, so the ref is resolved only while a world is current.
    if (!World::hasCurrent()) return nullptr;
    SceneObject* o = r.get();
    return o ? o->get<Example>() : nullptr;
}

}  // namespace

// Members missing from this list start empty in the copy: both ads, the loader and the overlay. A
// new setting must be added here, or copies fall back to its default.
Example::Example(const Example& o)
    : ComponentOf<Example>(o),
      splashSlotId(o.splashSlotId),
      rewardSlotId(o.rewardSlotId),
      appKey(o.appKey),
      channel(o.channel),
      userId(o.userId),
      mediaExtra(o.mediaExtra),
      showVideoOverlay(o.showVideoOverlay) {}

Example::~Example() {
    // an unloaded or destroyed manager must not stay registered
    if (registeredWorld_ && registered_ == object()) {
        registered_ = {};
        registeredWorld_ = nullptr;
    }
}

Example* Example::instance() {
    // The world is checked before the ref is resolved, so a registration made in another world
    // counts as none.
    if (!registeredWorld_ || !World::hasCurrent() || &World::current() != registeredWorld_) return nullptr;
    SceneObject* o = registered_.get();
    Example* e = o ? o->get<Example>() : nullptr;
    return (e && !e->destroyed()) ? e : nullptr;
}

void Example::onCreate() {
    if (!instance()) {
        registered_ = object();
        registeredWorld_ = &world();
        // The registered object must survive scene loads, since its listeners and loaded ad depend
        // on it.
        world().keep(object());
    } else {
        logInfo("ad manager: one is registered already; this copy removes itself");
        world().destroy(object());
    }
    // A duplicate gets here too; a rewarded ad that arrives after its object is gone is disposed
    // of by the load listener.
    analytics::setLogging(kDevelopmentBuild);
    analytics::start(appKey, channel);
    LoadExpressSplashAd();
    LoadExpressRewardAd();
}

void Example::onUpdate() {
    // Only the registered manager pumps, so a duplicate still alive this frame cannot advance the
    // network twice. Unscaled time keeps ads running while the game is held.
    if (instance() != this) return;
    ads::network().pump(world().time().unscaledDeltaTime);
    updateOverlay();
}

// The network's rewarded video as a full-screen overlay with its countdown and a close button in
// the top-right corner.
float Example::closeButtonSide(vec2 screen) { return std::max(48.0f, 0.16f * std::min(screen.x, screen.y)); }

bool Example::onCloseButton(vec2 pointer) const {
    vec2 screen = world().screenSize();
    float side = closeButtonSide(screen);
    // Pointer y grows downwards, so the top edge is 0. On a 1080 x 1920 screen the side is 172.8,
    // and a press closes the video at x >= 907.2 and y <= 172.8.
    return pointer.x >= screen.x - side && pointer.y <= side;
}

void Example::updateOverlay() {
    ads::Playback p = ads::network().playback();
    if (!p.showing) {
        if (overlay_.exists()) world().destroy(overlay_);
        overlay_ = {};
        return;
    }
    if (!showVideoOverlay) return;
    if (!overlay_.exists()) buildOverlay();
    layOutOverlay();
    if (auto* t = overlay_->get<UIText>()) t->text = "Video ad " + std::to_string(int(std::ceil(p.secondsLeft))) + " s";
}

void Example::takePress(Input& in) {
    if (instance() != this || !in.pointerDown || !ads::network().playback().showing) return;
    if (onCloseButton(in.pointer)) ads::network().closeShowing();
    in.consumePress();
}

// The card: a dark screen with a play mark and the countdown under it; the close button over it.
void Example::buildOverlay() {
    auto ui = [](const char* name, ObjectRef parent) {
        ObjectRef r = world().create(name, parent);
        r->setLayer(World::kLayerUI);
        return r;
    };
    overlay_ = ui("adVideo", {});
    auto& card = overlay_->add<ScreenImage>();
    card.sprite = "ad_card";
    card.color = Color{20 / 255.0f, 22 / 255.0f, 30 / 255.0f, 1};  // a video covers the game
    auto& countdown = overlay_->add<UIText>();
    countdown.onScreen = true;
    // The drawing order is play mark 1, countdown 2, close button 10 and its cross 11.
    countdown.sortingOrder = 2;
    auto& play = ui("adPlay", overlay_)->add<ScreenImage>();
    play.sprite = "ad_play";
    play.color = Color{1, 1, 1, 200 / 255.0f};
    play.sortingOrder = 1;
    ObjectRef close = ui("adClose", overlay_);
    auto& button = close->add<ScreenImage>();
    button.sprite = "ad_close";
    button.color = Color{250 / 255.0f, 250 / 255.0f, 250 / 255.0f, 235 / 255.0f};
    button.sortingOrder = 10;  // over the card, whichever was made first
    auto& cross = close->add<UIText>();
    cross.text = "X";
    cross.color = Color{30 / 255.0f, 30 / 255.0f, 30 / 255.0f, 1};
    cross.onScreen = true;
    cross.sortingOrder = 11;
    // The overlay has no parent, so keeping the manager's object does not cover it; it needs its
    // own keep.
    world().keep(overlay_);
}

// Sizes follow the screen, which may change while the video plays.
void Example::layOutOverlay() {
    vec2 screen = world().screenSize();
    vec2 middle = screen * 0.5f;
    if (auto* card = overlay_->get<ScreenImage>()) {
        card->center = middle;
        card->size = screen;
    }
    float playSide = 0.12f * std::min(screen.x, screen.y);
    if (auto* countdown = overlay_->get<UIText>()) {
        // On 1080 x 1920, playSide is 129.6: the mark is 259.2 wide and ends at y 1089.6, and the
        // countdown sits below it at about 1193.
        countdown->screenPosition = {middle.x, middle.y + playSide * 1.8f};
        countdown->fontSize = std::max(24.0f, screen.y * 0.03f);
    }
    for (ObjectRef child : overlay_->children()) {
        auto* image = child->get<ScreenImage>();
        if (!image) continue;
        // Children are recognised by the names given in buildOverlay; renaming one there alone
        // would leave it without a layout.
        if (child->name() == "adPlay") {
            image->center = middle;
            image->size = vec2(2 * playSide);
        } else if (child->name() == "adClose") {
            float side = closeButtonSide(screen);
            // Half a side in from both edges makes the drawn square match the area onCloseButton
            // tests.
            image->center = {screen.x - side * 0.5f, side * 0.5f};
            image->size = vec2(side);
            if (auto* cross = child->get<UIText>()) {
                cross->screenPosition = image->center;
                cross->fontSize = side * 0.45f;
            }
        }
    }
}

std::shared_ptr<ads::AdLoader> Example::loader() {
    // The loader is created on first use and then reused, while the permission request is repeated
    // on every call.
    if (!loader_) loader_ = ads::network().createAdLoader();
    ads::network().requestPermissionIfNecessary();
    return loader_;
}

void Example::ShowExpressRewardAd() {
    logInfo("ad manager: rewarded ad requested");
    // This call also counts the request, so one made while no ad is loaded still uses up part of
    // the day's cap.
    if (!isMax_Reward()) return;
    if (!rewardAd) {
        logError("请先加载广告");
        return;
    }
    // rewardAd stays held during playback; onAdClose releases it and loads the next one.
    rewardAd->show();
    logInfo("ad manager: rewarded ad shown");
}

void Example::ShowExpressFullScreenVideoAd() {
    // no full-screen format is loaded; the request only counts towards its cap
    logInfo("ad manager: full-screen ad requested");
    if (!isMax_fullS()) return;
    logError("请先加载广告");
}

bool Example::dailyCap(std::string_view suffix, int cap, const char* overMessage) {
    // The date is part of the key, so a new day starts from its own count and nothing has to be
    // reset.
    std::string key = keys::dated(device::shortDateText(), suffix);
    int n = profile().getInt(key);
    logInfo("ad manager: " + std::to_string(n) + " requested today");
    // With a cap of 20, a stored 19 passes and becomes 20; the next request reads 20 and is
    // refused without changing the count.
    if (n >= cap) {
        logError(overMessage);
        return false;
    }
    profile().setInt(key, n + 1);
    return true;
}

// True means the request was under the cap and has been counted; false means the cap is reached.
bool Example::isMax_Reward() { return dailyCap(keys::rewardedSuffix, kRewardCap, "激励超过20次"); }

bool Example::isMax_fullS() { return dailyCap(keys::fullscreenSuffix, kFullScreenCap, "全屏超过五次"); }

void Example::LoadExpressSplashAd() {
    logInfo("ad manager: splash ad");
    // Reported before the once-per-run test, so skipped splashes are reported too.
    analytics::report2("kaipingwancheng");
    if (StaticBass::ShowSphAds != 0) {
        logInfo("ad manager: splash ad shown in this run already");
        return;
    }
    // Set at the request, not at a successful load, so a failed splash is not requested again
    // while the flag stands.
    StaticBass::ShowSphAds = 1;
    ads::AdSlot slot;
    slot.codeId = splashSlotId;
    slot.imageWidth = 1080;
    slot.imageHeight = 1920;
    vec2 screen = world().screenSize();
    slot.viewWidth = screen.x;
    slot.viewHeight = screen.y;
    auto& net = ads::network();
    auto listener = std::make_shared<SplashAdListener>(object(), net.currentActivity(), net.splashPresenter());
    loader()->loadSplashAd(slot, listener);
}

void Example::LoadExpressRewardAd() {
    // The old ad is disposed of before its replacement is requested; until the load listener
    // delivers, rewardAd is empty and show requests end in the error log.
    if (rewardAd) {
        rewardAd->dispose();
        rewardAd.reset();
    }
    ads::AdSlot slot;
    slot.codeId = rewardSlotId;
    slot.supportDeepLink = true;
    slot.imageWidth = 1080;
    slot.imageHeight = 1920;
    slot.userId = userId;
    slot.mediaExtra = mediaExtra;
    slot.orientation = ads::Orientation::Horizontal;
    loader()->loadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(object()));
}

// ---------------------------------------------------------------- rewarded load results

void RewardVideoAdListener::onError(int code, const std::string& message) { logError("OnRewardError: " + message); }

void RewardVideoAdListener::onRewardVideoAdLoad(std::shared_ptr<ads::RewardVideoAd> ad) {
    logInfo("ad manager: rewarded ad loaded");
    if (!ad) return;
    Example* m = managerOf(manager_);
    if (!m) {
        // loaded for a copy that removed itself: nobody will show it
        ad->dispose();
        return;
    }
    // Both listeners are attached before the manager gets the ad, so it cannot be shown without
    // anyone hearing its close.
    ad->setInteractionListener(std::make_shared<RewardAdInteractionListener>(manager_));
    ad->setDownloadListener(std::make_shared<AppDownloadListener>());
    m->rewardAd = std::move(ad);
}

void RewardVideoAdListener::onRewardVideoCached() { logInfo("ad manager: rewarded video cached"); }

// ---------------------------------------------------------------- rewarded ad events

void RewardAdInteractionListener::onAdShow() { logInfo("ad manager: rewarded ad on screen"); }
void RewardAdInteractionListener::onAdVideoBarClick() { logInfo("ad manager: rewarded ad bar clicked"); }
void RewardAdInteractionListener::onVideoComplete() {
    logInfo("ad manager: rewarded video complete");
    // Each loaded ad gets its own listener, so this mark never carries over to the next video.
    watched_ = true;
}
void RewardAdInteractionListener::onVideoError() { logInfo("ad manager: rewarded video error"); }
void RewardAdInteractionListener::onRewardVerify(bool verified, int amount, const std::string& name) {
    // Verification is only logged; payment depends on watched_ when the ad closes.
    logInfo("ad manager: reward verify " + std::string(verified ? "true" : "false") + " " + std::to_string(amount) +
            " " + name);
}

void RewardAdInteractionListener::onAdClose() {
    logInfo("rewardVideoAd close");
    Example* m = managerOf(manager_);
    // Emptied before the reward is sent, so a request made during its handling does not find the
    // ad that just played.
    if (m) m->rewardAd.reset();
    // As ad networks do, a video pays only when watched to its end; one closed early pays
    // nothing and the screen that asked for it stays as it was.
    ObjectRef ads = world().find("ADS");
    if (!watched_)
        logInfo("ad manager: rewarded video closed before its end; no reward");
    else if (ads.exists())
        world().send(ads, "HandleRewardBasedVideoRewarded", 3);
    else
        logError("ad manager: no \"ADS\" to pay the reward");
    analytics::report2("jiliwancheng");
    // The reload follows a close with or without a reward, so an early close also leads to a fresh
    // ad.
    if (m) m->LoadExpressRewardAd();
}

// ---------------------------------------------------------------- downloads

void AppDownloadListener::onIdle() { logInfo("ad manager: download idle"); }
void AppDownloadListener::onDownloadActive(long total, long current, const std::string&, const std::string& app) {
    logInfo("ad manager: downloading " + app + " " + std::to_string(current) + "/" + std::to_string(total));
}
void AppDownloadListener::onDownloadPaused(long total, long current, const std::string&, const std::string& app) {
    logInfo("ad manager: download paused " + app);
}
void AppDownloadListener::onDownloadFailed(long, long, const std::string&, const std::string& app) {
    logInfo("ad manager: download failed " + app);
}
void AppDownloadListener::onDownloadFinished(long, const std::string&, const std::string& app) {
    logInfo("ad manager: download finished " + app);
}
void AppDownloadListener::onInstalled(const std::string&, const std::string& app) {
    logInfo("ad manager: installed " + app);
}

// ---------------------------------------------------------------- splash

void SplashAdListener::onError(int code, const std::string& message) {
    logError("splash load Onerror:" + std::to_string(code) + " " + message);
}

void SplashAdListener::onSplashAdLoad(std::shared_ptr<ads::SplashAd> ad) {
    if (!ad) return;
    Example* m = managerOf(manager_);
    // A missing manager does not stop the splash: showing it needs only the presenter and the
    // activity.
    if (m) m->splashAd = ad;
    logInfo("ad manager: splash ad loaded");
    // Attached before show(), so events raised during showing already have a handler.
    ad->setInteractionListener(std::make_shared<SplashAdInteractionListener>(manager_, activity_, presenter_));
    if (ad->interactionType() == ads::kInteractionDownload) {
        logInfo("ad manager: splash ad downloads an app");
        ad->setDownloadListener(std::make_shared<AppDownloadListener>());
    }
    if (presenter_ && activity_) presenter_->show(*activity_, *ad);
}

void SplashAdListener::SplashAdInteractionListener::removeView() {
    if (presenter_ && activity_) presenter_->remove(*activity_);
}

void SplashAdListener::SplashAdInteractionListener::onAdClicked(int interactionType) {
    logInfo("ad manager: splash clicked");
    // A click that starts a download leaves the splash up; its skip, timeout or close event
    // removes it later.
    if (interactionType != ads::kInteractionDownload) removeView();
}
void SplashAdListener::SplashAdInteractionListener::onAdShow(int) { logInfo("ad manager: splash on screen"); }
void SplashAdListener::SplashAdInteractionListener::onAdSkip() { removeView(); }
void SplashAdListener::SplashAdInteractionListener::onAdTimeOver() { removeView(); }
void SplashAdListener::SplashAdInteractionListener::onAdClose() { removeView(); }

}  // namespace pp
