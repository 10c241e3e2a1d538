#pragma once
// A scenery generator: fills the empty space at its place with a random scenery object, and
// again whenever that space has become empty (nothing inside its trigger for a whole tick).
#include <vector>

#include "scene/World.h"

namespace pp {

// The generator's object needs a trigger collider and a Rigidbody: triggers are reported only
// when one body of the pair is dynamic, and the scenery it must notice is static.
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
