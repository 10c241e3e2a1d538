#pragma once
// An ad network that serves its own stand-in ads: loads fill or fail after a latency, a shown
// rewarded video runs for its length (the game draws it from playback()) and closes by itself
// or early on the close button. Splash ads show and time out. Used headless and in tests.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace pp::ads {

struct StandInConfig {
    bool fill = true;           // loads succeed (true) or fail with "no fill"
    float latency = 1.0f;       // seconds from a load request to its result
    float adLength = 5.0f;      // seconds a rewarded video plays
    float splashLength = 3.0f;  // seconds a splash ad stays up
    int interactionType = 2;    // of the ads served (4: the click downloads an app)
};

class StandInAdNetwork : public AdNetwork {
public:
    explicit StandInAdNetwork(StandInConfig config = {});
    ~StandInAdNetwork() override;

    std::shared_ptr<AdLoader> createAdLoader() override;
    void requestPermissionIfNecessary() override;
    std::shared_ptr<Activity> currentActivity() override;
    std::shared_ptr<SplashPresenter> splashPresenter() override;
    void pump(float realSeconds) override;
    Playback playback() const override;
    void closeShowing() override;

    StandInConfig& config();

    // What happened so far, for tests and the console.
    struct Counts {
        int loadersCreated = 0;
        int permissionRequests = 0;
        int splashLoads = 0;
        int rewardLoads = 0;
        int rewardShows = 0;
        int splashShows = 0;
    };
    const Counts& counts() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace pp::ads
