#include "match/MatchTape.h"

#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"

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
    ProfileStore& p = profile();
    for (const std::string& k : intKeys()) recorded.ints.emplace_back(k, p.getInt(k));
    for (const std::string& k : stringKeys()) recorded.strings.emplace_back(k, p.getString(k));
}

// First of the scene's components each frame: the input as the frame found it.
void MatchTape::onUpdate() {
    if (over && world().time().frameCount > overAt) recording = false;
    if (!recording) return;
    recorded.frames.push_back(Frame{world().input(), world().time().unscaledDeltaTime});
}

void MatchTape::paid(Paid what) {
    if (recording && !recorded.frames.empty()) recorded.payments.push_back(Payment{recorded.frames.size() - 1, what});
}

}  // namespace pp
