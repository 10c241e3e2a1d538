#pragma once
// A scenery generator: fills the empty space at its place with a random scenery object, and
// again whenever that space has become empty (nothing moving inside its trigger for a whole tick,
// nothing standing in it at the tick).
#include <vector>

#include "scene/World.h"

namespace pp {

// The generator's object needs a trigger collider. Without a Rigidbody it is a static body that
// never joins the physics step: moving bodies report themselves through its trigger, and at each
// tick it asks the physics world for the static and kinematic ones (scenery, pickups, farmers),
// which never pair with a static trigger.
class GenerateEvnironment : public ComponentOf<GenerateEvnironment> {
public:
    static constexpr const char* kName = "GenerateEvnironment";
    void fields(FieldVisitor& v) override {
        v("Objects", Objects)("timer", timer)("doit", doit)("miniEnv", miniEnv)("timerGenerate", timerGenerate);
    }

    std::vector<ObjectRef> Objects;  // scenery templates; element 0 is the common pick
    float timer = 0;                 // seconds since the last tick
    bool doit = false;               // armed: nothing was inside since the last tick
    bool miniEnv = false;            // element 0 picked one time in five instead of half
    float timerGenerate = 0;         // tick interval; 0 means 0.7

    void onStart() override;
    void onTriggerEnter(const Contact&) override { doit = false; }
    void onTriggerStay(const Contact&) override { doit = false; }
    void onUpdate() override;

    void Generate();
};

}  // namespace pp
