#pragma once
// Clean-up on the result panel: drops the hero's rank row when the hero is gone, or when the row
// sits above the board (1.5 or higher), so the panel shows no stale place.
#include "scene/World.h"

namespace pp {

class EndLevel : public ComponentOf<EndLevel> {
public:
    static constexpr const char* kName = "EndLevel";
    void onCreate() override;
};

}  // namespace pp
