#pragma once
// On the info page: offers "Install" where the browser has an install prompt, says how to add
// the game to the home screen where it has none (a phone's Safari), and says whether the browser
// keeps the game's storage. Checked twice a second, so an offer that comes later shows too.
#include "scene/World.h"

namespace pp {

class InstallOffer : public ComponentOf<InstallOffer> {
public:
    static constexpr const char* kName = "InstallOffer";
    void fields(FieldVisitor& v) override { v("timer", timer); }

    float timer = 0;  // unscaled seconds until the next check

    static constexpr vec3 kInstallAt{0, 2.5f, 0};  // the button's place on the page while offered

    void onUpdate() override;
};

}  // namespace pp
