#pragma once
// On each step button "b_day1" .. "b_day7" of the weekly-gift ladder: paints the step as the
// current one (green, pulsing, pressable), as taken (dark) or as still to come (faint), and
// switches off the buttons that are not the current step.
#include "scene/World.h"

namespace pp {

class WeekReward : public ComponentOf<WeekReward> {
public:
    static constexpr const char* kName = "WeekReward";
    void onStart() override;
    // The ladder's current step, 1..7: the stored "weekDay", or 1 when that is no step at all.
    static int currentStep();
};

}  // namespace pp
