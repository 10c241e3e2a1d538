#pragma once
// "sandbox": a tiny scene for exercising the runner and the console before (and beside) the
// game's own scenes: a camera, a button that counts its presses, a few tagged objects.
#include "scene/Component.h"

namespace pp::app {

inline constexpr const char* kSandboxScene = "sandbox";
void registerSandboxScene();

// Counts pointer presses that land on its own collider and shows the count in its TextMesh.
class SandboxButton : public ComponentOf<SandboxButton> {
public:
    static constexpr const char* kName = "SandboxButton";
    int presses = 0;
    void fields(FieldVisitor& v) override { v("presses", presses); }
    void onUpdate() override;
};

// Creates the object "t_ready" once `delay` seconds have passed (something to wait for).
class SandboxTimer : public ComponentOf<SandboxTimer> {
public:
    static constexpr const char* kName = "SandboxTimer";
    float delay = 0.5f;
    float timer = 0;
    bool done = false;
    void fields(FieldVisitor& v) override { v("delay", delay)("timer", timer)("done", done); }
    void onUpdate() override;
};

}  // namespace pp::app
