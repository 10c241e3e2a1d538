/*
 * Plays the part of an ad SDK with a queue of timed callbacks. Loaders, presenters and rewarded
 * ads queue closures in the shared State; pump() counts them down, runs the due ones and then
 * advances the rewarded video on screen. Between pumps no listener is called. A rewarded ad goes
 * from load to show() to its closing events, with one on screen at a time, while a splash ad's
 * events are queued as soon as the presenter shows it.
 */
#include "platform/ads/StandInAdNetwork.h"

#include <algorithm>

#include "base/Log.h"

namespace pp::ads {

namespace {
constexpr int kNoFill = 20001;
}

// Shared by the network and every ad it served, so an ad that outlives its network stays inert.
struct StandInAdNetwork::State {
    StandInConfig config;
    Counts counts;
    // An entry runs in the first pump that brings left to zero or below. With a latency of 1 and
    // pumps of 0.4 s it goes 0.6, 0.2, -0.2 and fires in the third.
    struct Due {
        float left;
        std::function<void()> fire;
    };
    std::vector<Due> due;
    // Naming the class here declares it in pp::ads, so its definition has to stay outside the
    // unnamed namespace.
    std::shared_ptr<class StandInRewardAd> showing;
    float showLeft = 0;
    bool closePressed = false;
    bool alive = true;

    void after(float seconds, std::function<void()> f) { due.push_back({seconds, std::move(f)}); }
};

class StandInRewardAd : public RewardVideoAd, public std::enable_shared_from_this<StandInRewardAd> {
public:
    explicit StandInRewardAd(std::shared_ptr<StandInAdNetwork::State> s) : state_(std::move(s)) {}
    void setInteractionListener(std::shared_ptr<RewardEventHandler> l) override { events_ = std::move(l); }
    void setDownloadListener(std::shared_ptr<DownloadHandler> l) override { download_ = std::move(l); }
    int interactionType() const override { return type_; }
    void show() override {
        if (disposed_ || shown_ || !state_->alive) {
            logError("ads: this rewarded ad cannot be shown (shown or disposed already)");
            return;
        }
        if (state_->showing) {
            logError("ads: another rewarded ad is on screen");
            return;
        }
        shown_ = true;
        ++state_->counts.rewardShows;
        // The state now shares ownership, so the video plays on even if the game drops its
        // pointer. As the ad also owns the state, pump(), dispose() or the network's destructor
        // has to clear this to break the cycle.
        state_->showing = shared_from_this();
        state_->showLeft = state_->config.adLength;
        state_->closePressed = false;
        auto self = shared_from_this();
        // Queued even with no delay, so onAdShow comes from a pump and not from inside show(). The
        // listener is looked up when this runs: one set after show() still gets the event, and a
        // disposed ad sends nothing.
        state_->after(0, [self] {
            if (auto e = self->listener()) e->onAdShow();
        });
    }
    void dispose() override {
        disposed_ = true;
        events_.reset();
        download_.reset();
        // Takes the video off the screen without onAdClose. The comparison keeps a disposed ad
        // from removing another one that is showing.
        if (state_->showing.get() == this) state_->showing.reset();
    }
    std::shared_ptr<RewardEventHandler> listener() const { return disposed_ ? nullptr : events_; }

    int type_ = 2;

private:
    std::shared_ptr<StandInAdNetwork::State> state_;
    std::shared_ptr<RewardEventHandler> events_;
    std::shared_ptr<DownloadHandler> download_;
    bool shown_ = false;
    bool disposed_ = false;
};

namespace {

class StandInSplashAd : public SplashAd {
public:
    void setInteractionListener(std::shared_ptr<SplashEventHandler> l) override { events = std::move(l); }
    void setDownloadListener(std::shared_ptr<DownloadHandler> l) override { download = std::move(l); }
    int interactionType() const override { return type; }
    std::shared_ptr<SplashEventHandler> events;
    std::shared_ptr<DownloadHandler> download;
    int type = 2;
};

class StandInActivity : public Activity {};

class StandInPresenter : public SplashPresenter {
public:
    explicit StandInPresenter(std::shared_ptr<StandInAdNetwork::State> s) : state_(std::move(s)) {}
    void show(Activity&, SplashAd& ad) override {
        logInfo("ads: splash ad on screen");
        ++state_->counts.splashShows;
        auto events = static_cast<StandInSplashAd&>(ad).events;
        int type = ad.interactionType();
        state_->after(0, [events, type] {
            if (events) events->onAdShow(type);
        });
        state_->after(state_->config.splashLength, [events] {
            if (events) events->onAdTimeOver();
        });
    }
    void remove(Activity&) override { logInfo("ads: splash ad removed"); }

private:
    std::shared_ptr<StandInAdNetwork::State> state_;
};

class StandInLoader : public AdLoader {
public:
    explicit StandInLoader(std::shared_ptr<StandInAdNetwork::State> s) : state_(std::move(s)) {}
    void loadSplashAd(const AdSlot&, std::shared_ptr<SplashLoadHandler> listener) override {
        if (!listener) return;
        ++state_->counts.splashLoads;
        // The outcome is settled at the request: a config change during the latency does not alter
        // it.
        bool fill = state_->config.fill;
        int type = state_->config.interactionType;
        state_->after(state_->config.latency, [listener, fill, type] {
            if (!fill) return listener->onError(kNoFill, "no fill");
            auto ad = std::make_shared<StandInSplashAd>();
            ad->type = type;
            listener->onSplashAdLoad(ad);
        });
    }
    void loadRewardVideoAd(const AdSlot&, std::shared_ptr<RewardLoadHandler> listener) override {
        if (!listener) return;
        ++state_->counts.rewardLoads;
        bool fill = state_->config.fill;
        auto state = state_;
        state_->after(state_->config.latency, [listener, fill, state] {
            if (!fill) return listener->onError(kNoFill, "no fill");
            auto ad = std::make_shared<StandInRewardAd>(state);
            // Unlike fill, the type is read on delivery, so a change made during the latency
            // counts.
            ad->type_ = state->config.interactionType;
            listener->onRewardVideoAdLoad(ad);
            listener->onRewardVideoCached();
        });
    }

private:
    std::shared_ptr<StandInAdNetwork::State> state_;
};

}  // namespace

StandInAdNetwork::StandInAdNetwork(StandInConfig config) : state_(std::make_shared<State>()) {
    state_->config = config;
}

StandInAdNetwork::~StandInAdNetwork() {
    // Ads the game still holds keep the state alive; this flag makes their show() refuse.
    state_->alive = false;
    // Dropping the queue releases the listeners its closures hold; pending loads end with no
    // callback.
    state_->due.clear();
    state_->showing.reset();
}

std::shared_ptr<AdLoader> StandInAdNetwork::createAdLoader() {
    ++state_->counts.loadersCreated;
    return std::make_shared<StandInLoader>(state_);
}

void StandInAdNetwork::requestPermissionIfNecessary() { ++state_->counts.permissionRequests; }

std::shared_ptr<Activity> StandInAdNetwork::currentActivity() {
    static auto activity = std::make_shared<StandInActivity>();
    return activity;
}

std::shared_ptr<SplashPresenter> StandInAdNetwork::splashPresenter() {
    return std::make_shared<StandInPresenter>(state_);
}

void StandInAdNetwork::pump(float realSeconds) {
    auto& s = *state_;
    // due callbacks, in the order they were queued; those queued meanwhile wait for the next pump
    std::vector<State::Due> fire;
    // A negative step counts as zero, so waiting times never grow.
    for (auto& d : s.due) d.left -= std::max(0.0f, realSeconds);
    auto split = std::stable_partition(s.due.begin(), s.due.end(), [](const State::Due& d) { return d.left <= 0; });
    // Due entries are moved out before the first one runs, because a callback may queue more and
    // make s.due reallocate.
    fire.assign(std::make_move_iterator(s.due.begin()), std::make_move_iterator(split));
    s.due.erase(s.due.begin(), split);
    for (auto& d : fire) d.fire();
    // the video on screen: runs to its end or closes early on the close button
    if (s.showing) {
        s.showLeft -= std::max(0.0f, realSeconds);
        bool completed = s.showLeft <= 0;
        if (completed || s.closePressed) {
            auto ad = s.showing;
            // Cleared before the listeners run, so that one of them can show another ad from its
            // callback and the new showLeft is not overwritten.
            s.showing.reset();
            s.closePressed = false;
            s.showLeft = 0;
            // If the end and a close press fall in the same pump, the video counts as completed
            // and the reward is given; an early close sends only onAdClose.
            if (completed)
                if (auto e = ad->listener()) {
                    e->onVideoComplete();
                    e->onRewardVerify(true, 1, "reward");
                }
            // Asked for again, as the reward callback may have disposed the ad.
            if (auto e = ad->listener()) e->onAdClose();
        }
    }
}

Playback StandInAdNetwork::playback() const {
    if (!state_->showing) return {};
    return {true, std::max(0.0f, state_->showLeft)};
}

void StandInAdNetwork::closeShowing() {
    // Only noted here; pump() does the closing and sends the event.
    if (state_->showing) state_->closePressed = true;
}

// Changes apply to later loads and shows; a video already running keeps its length.
StandInConfig& StandInAdNetwork::config() { return state_->config; }
const StandInAdNetwork::Counts& StandInAdNetwork::counts() const { return state_->counts; }

}  // namespace pp::ads
