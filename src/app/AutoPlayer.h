#pragma once
// A stand-in player for headless runs (--autoplay): it only looks at what a player could see
// and only acts through the pointer and the joystick axes, like a thumb on the screen.
// It makes the first tap, steers toward food and weaker crowds and away from stronger crowds
// and farmers, settles the half-time and extra-time offers, and when the result panel shows
// prints one line:
//   result place=<place label> gold=<gold earned> crowd=<hero's pets> time=<match seconds>
// Started in the start-up scene, it plays start-up -> menu -> match -> menu once.
#include <ostream>
#include <string>

#include "scene/World.h"

namespace pp::app {

class Runner;

class AutoPlayer {
public:
    explicit AutoPlayer(std::ostream& out);
    ~AutoPlayer();
    // Called before each frame.
    void operator()(World& w, Runner& runner);

    bool reported() const { return reported_; }

private:
    void playMatch(World& w, Runner& runner);
    void useMenu(World& w, Runner& runner);
    void steer(World& w);
    bool pressIfReady(World& w, const char* name);
    void tap(World& w, vec2 at);

    std::ostream& out_;
    int cooldown_ = 0;  // frames before the next press
    bool releasePending_ = false;
    bool reported_ = false;  // the result line was printed
    bool matchSeen_ = false;
    int resultFrames_ = 0;  // frames since the result panel appeared
    int lastCrowd_ = 0;
    int finishTime_ = -1;  // "time" of level_finish
    int wanderBed_ = 0;
    float wanderClock_ = 0;
};

}  // namespace pp::app
