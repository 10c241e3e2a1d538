#pragma once
// On the first object of a replay's world, made before its match scene: in each frame played
// again, what the ads bridge paid in that frame of the match, at the point of the frame it paid
// then. The bridge's object is older than the scene's, so its per-frame step ran before any of
// the match's: this one's does too.
#include <vector>

#include "match/MatchTape.h"

namespace pp {

class TapedPayments : public ComponentOf<TapedPayments> {
public:
    static constexpr const char* kName = "TapedPayments";

    std::vector<MatchTape::Payment> payments;  // in taped order
    size_t frame = 0;                          // the taped frame being played (set before each)

    void onUpdate() override;

private:
    size_t next_ = 0;
};

}  // namespace pp
