#pragma once
// On the daily-gift button: removes it when today's gift was already taken.
#include "scene/World.h"

namespace pp {

class DailyRewardDestroy : public ComponentOf<DailyRewardDestroy> {
public:
    static constexpr const char* kName = "DailyRewardDestroy";
    void onStart() override;
};

}  // namespace pp
