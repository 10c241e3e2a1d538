#pragma once
// Answers "b_getit", "b_toMainMenu" and "b_receivex2" on its own, in every frame the pointer is
// held on them (each frame sends its request again; the daily ad cap counts every request).
#include "scene/World.h"

namespace pp {

class ButtonsAfterLevel : public ComponentOf<ButtonsAfterLevel> {
public:
    static constexpr const char* kName = "ButtonsAfterLevel";
    void onUpdate() override;
};

}  // namespace pp
