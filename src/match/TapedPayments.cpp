#include "match/TapedPayments.h"

#include "match/MainSystem.h"
#include "services/Rewards.h"

namespace pp {

void TapedPayments::onUpdate() {
    while (next_ < payments.size() && payments[next_].frame < frame) ++next_;  // frames not played here
    for (; next_ < payments.size() && payments[next_].frame == frame; ++next_) {
        auto* ms = world().findComponent<MainSystem>("_MainSystem");
        if (!ms) continue;
        if (payments[next_].what == MatchTape::Paid::crowd)
            ms->GetRewardCrowd();
        else
            ms->gameObject().setPosition(vec3(0, reward::kExtraTimeHeight, 0));  // the bridge's mailbox
    }
}

}  // namespace pp
