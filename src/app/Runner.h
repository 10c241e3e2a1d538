#pragma once
// Steps the world with a fixed frame time and owns the per-frame input edges, so that the
// console, the autopilot and a plain timed run all drive frames the same way: through the frame
// driver's one frame.
#include <functional>
#include <memory>
#include <string>

#include "scene/World.h"

namespace pp::app {

using Autopilot = std::function<void(World&)>;

class FrameDriver;

class Runner {
public:
    Runner(World& world, float frameTime);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // One frame, played by the driver's `frame()` (a headless one of the runner's own when no
    // driver is attached): the autopilot (when set) reads and writes the input, then the world
    // runs. The pointer's went-down / went-up edges and typed text last exactly one frame.
    // A fault thrown out of game code is logged and counted; the run goes on.
    void step() { step(frameTime_); }
    void step(float dt);
    void stepFrames(long n);
    long framesFor(double seconds) const;  // whole frames nearest to that many seconds

    World& world() { return world_; }
    // The world drawn: the match's, or its replay while "See how" shows one.
    World& shownWorld();
    float frameTime() const { return frameTime_; }
    // The driver whose frames this runner plays.
    FrameDriver& driver();

    Autopilot autopilot;
    // Lets an autopilot end a run that has no other limit.
    void requestStop() { stop_ = true; }
    bool stopRequested() const { return stop_; }
    // Ends the run as failed (the autopilot could not finish what it set out to do and said why).
    void giveUp() { stop_ = gaveUp_ = true; }
    bool gaveUp() const { return gaveUp_; }
    int faults() const { return faults_; }

private:
    friend class FrameDriver;
    // The runner's part of a frame (step 3 of `FrameDriver::frame`).
    void play(float dt);
    void coverPresses();
    void endInputEdges();

    World& world_;
    float frameTime_;
    bool stop_ = false;
    bool gaveUp_ = false;
    int faults_ = 0;
    FrameDriver* driver_ = nullptr;
    std::unique_ptr<FrameDriver> ownDriver_;  // made when a frame is stepped with none attached
};

// An autopilot the executable registers in main() before the run; the app takes it when
// started with --autoplay.
void installAutopilot(std::function<void(World&, Runner&)> pilot);
const std::function<void(World&, Runner&)>& installedAutopilot();

}  // namespace pp::app
