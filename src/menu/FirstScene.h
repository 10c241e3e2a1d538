#pragma once
// The start-up screen: shows for 2.5 s on a first launch (1.5 s later on), then loads the menu.
#include "scene/World.h"

namespace pp {

class FirstScene : public ComponentOf<FirstScene> {
public:
    static constexpr const char* kName = "FirstScene";
    void fields(FieldVisitor& v) override { v("timer", timer); }

    float timer = 0;  // seconds left until the menu is loaded

    void onStart() override;
    void onUpdate() override;
};

}  // namespace pp
