#include "match/MatchTape.h"

#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "services/ads_go.h"

namespace pp {

const std::vector<std::string>& MatchTape::intKeys() {
    static const std::vector<std::string> k = {
        std::string(keys::skill1),    std::string(keys::skill2),       std::string(keys::skill3),
        std::string(keys::skill4),    std::string(keys::crowdBonus),   std::string(keys::curSkin),
        std::string(keys::firstGame), std::string(keys::numLvlPlayer), std::string(keys::gold),
        std::string(keys::maxPet),    std::string(keys::ratetik),      std::string(keys::rateus)};
    return k;
}

const std::vector<std::string>& MatchTape::stringKeys() {
    static const std::vector<std::string> k = {std::string(keys::Nickname)};
    return k;
}

void MatchTape::onCreate() {
    recorded.screen = world().screenSize();
    recorded.fixedPhase = world().fixedPhase();  // (building a scene takes no time)
    if (auto* ads = world().findComponent<ads_go>("ADS")) {
        recorded.adsBridge = true;
        recorded.rewardReady = ads->rewardReady;
    }
    ProfileStore& p = profile();
    for (const std::string& k : intKeys()) recorded.ints.emplace_back(k, p.getInt(k));
    for (const std::string& k : stringKeys()) recorded.strings.emplace_back(k, p.getString(k));
}

// First of the scene's components each frame: the input as the frame found it.
void MatchTape::onUpdate() {
    if (over && world().time().frameCount > overAt) recording = false;
    if (!recording) return;
    recorded.frames.push_back(Frame{world().input(), world().time().unscaledDeltaTime});
    recordedAt = world().time().frameCount;
}

// Paid in the frame being taped; a payment that comes before this frame's input was taped (the
// bridge's step runs before the scene's) belongs to the frame about to be taped.
void MatchTape::paid(Paid what) {
    if (!recording) return;
    const bool taped = recordedAt == world().time().frameCount;
    recorded.payments.push_back(Payment{taped ? recorded.frames.size() - 1 : recorded.frames.size(), what});
}

}  // namespace pp
