#pragma once
// Keeps its object out of view for a while after it appears (a button that shows up late).
#include "scene/World.h"

namespace pp {

class ExitButtonShow : public ComponentOf<ExitButtonShow> {
public:
    static constexpr const char* kName = "ExitButtonShow";
    void fields(FieldVisitor& v) override { v("timer", timer); }

    float timer = 0;  // seconds the object stays out of view

    void onStart() override;
    void onUpdate() override;
};

}  // namespace pp
