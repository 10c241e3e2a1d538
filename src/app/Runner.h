#pragma once
// Steps the world with a fixed frame time and owns the per-frame input edges, so that the
// console, the autopilot and a plain timed run all drive frames the same way.
#include <functional>
#include <memory>
#include <string>

#include "scene/World.h"

namespace pp::app {

using Autopilot = std::function<void(World&)>;

class Runner {
public:
    Runner(World& world, float frameTime) : world_(world), frameTime_(frameTime) {}

    // One frame: the autopilot (when set) reads and writes the input, then the world runs.
    // The pointer's went-down / went-up edges and typed text last exactly one frame.
    // A fault thrown out of game code is logged and counted; the run goes on.
    void step() { step(frameTime_); }
    void step(float dt);  // a frame of dt seconds (the window's real frame time)
    void stepFrames(long n);
    long framesFor(double seconds) const;  // whole frames nearest to that many seconds

    World& world() { return world_; }
    // The world drawn: the match's, or its replay while "See how" shows one.
    World& shownWorld();
    float frameTime() const { return frameTime_; }

    Autopilot autopilot;
    // Set by a windowed run: draws each stepped frame, takes screenshots, answers render counters.
    std::function<void()> afterFrame;
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::function<std::string()> renderStats;
    // A run without a window gathers a draw list after every frame all the same (nothing is
    // drawn): balancing and fuzzing then run the gatherer as a windowed run does.
    void gatherHeadless();
    long framesGathered() const { return gathered_; }
    // Lets an autopilot end a run that has no other limit.
    void requestStop() { stop_ = true; }
    bool stopRequested() const { return stop_; }
    // Ends the run as failed (the autopilot could not finish what it set out to do and said why).
    void giveUp() { stop_ = gaveUp_ = true; }
    bool gaveUp() const { return gaveUp_; }
    int faults() const { return faults_; }

private:
    World& world_;
    float frameTime_;
    bool stop_ = false;
    bool gaveUp_ = false;
    int faults_ = 0;
    struct HeadlessGather;
    std::shared_ptr<HeadlessGather> gather_;
    long gathered_ = 0;
};

// An autopilot the executable registers in main() before the run; the app takes it when
// started with --autoplay.
void installAutopilot(std::function<void(World&, Runner&)> pilot);
const std::function<void(World&, Runner&)>& installedAutopilot();

}  // namespace pp::app
