#pragma once
// The same pulse as ButtonZ on scaled time: it stands still while the match is held.
#include "services/ButtonZ.h"

namespace pp {

class ButtonZfix : public ComponentOf<ButtonZfix, ButtonZ> {
public:
    static constexpr const char* kName = "ButtonZfix";
    void onUpdate() override;
};

}  // namespace pp
