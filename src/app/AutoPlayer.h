#pragma once
// A stand-in player for headless runs (--autoplay): it only looks at what a player could see
// (what the camera shows) and only acts through the pointer and the joystick axes, like a thumb
// on the screen, about 0.2 s after it saw what it reacts to. It makes the first tap, flees
// stronger crowds and farmers that are walking, chases weaker crowds, collects boosts and food,
// keeps off the fence, settles the half-time and extra-time offers, and when the result panel
// shows prints two lines:
//   result place=<place label> gold=<gold earned> crowd=<hero's pets> time=<match seconds>
//   match end=<time|bot|farmer> at=<match seconds> crowd30=<n|-> crowd60=.. crowd90=.. crowd120=..
//         frames=<frames run>
// (the second on one line; "-" where the hero was gone before that moment).
// Started in the start-up scene, it plays start-up -> menu -> match -> menu once.
#include <deque>
#include <ostream>
#include <string>
#include <vector>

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

    // The moments at which the hero's crowd is written into the second result line.
    static constexpr int kCrowdMarks[] = {30, 60, 90, 120};

private:
    // One look at the screen: what was in view, in ground coordinates (x, z).
    struct Look {
        float at = 0;  // unscaled seconds since the match began
        vec2 hero{0};
        vec2 facing{0, 1};
        int mine = 0;
        struct Leader {
            vec2 at;
            int count;
            bool shielded;
            float speed;  // as seen since the last look; 0 when just come into view
        };
        struct Hazard {
            vec2 at;
            bool awake;
        };
        std::vector<Leader> leaders;
        std::vector<Hazard> farmers;
        std::vector<vec2> food, boosts;
    };

    void playMatch(World& w, Runner& runner);
    void useMenu(World& w, Runner& runner);
    void report(World& w);
    void recordCrowd(World& w);
    void look(World& w);
    void steer(World& w, float dt);                        // dt: scaled seconds since the last call
    vec2 goalFor(const Look& s, World& w, bool& chasing);  // chasing: the goal is a crowd
    bool pressIfReady(World& w, const char* name);
    void tap(World& w, vec2 at);

    std::ostream& out_;
    int cooldown_ = 0;  // frames before the next press
    bool releasePending_ = false;
    bool reported_ = false;  // the result lines were printed
    bool matchSeen_ = false;
    int resultFrames_ = 0;  // frames since the result panel appeared
    int lastCrowd_ = 0;
    int finishTime_ = -1;  // "time" of level_finish
    bool farmerCaught_ = false;
    long frames_ = 0;
    int crowdAt_[4] = {-1, -1, -1, -1};

    // seeing and reacting
    float clock_ = 0;       // unscaled seconds in the match scene
    float sinceSteer_ = 0;  // scaled seconds since the last steering
    int lookFrame_ = 0;
    std::deque<Look> looks_;
    std::vector<std::pair<ObjectRef, vec2>> farmerLast_;  // where each farmer was at the last look
    std::vector<std::pair<ObjectRef, vec2>> leaderLast_;  // and each other leader
    std::vector<vec2> farmerPosts_;                       // where farmers were first seen standing
    float bedSeen_[24] = {};                              // when each garden bed was last in view
    int bed_ = -1;                                        // the bed walked to while nothing else calls
    vec2 heading_{0, 1};
    // getting unstuck from scenery
    vec2 stuckFrom_{0};
    float stuckClock_ = 0;
    float dodge_ = 0;  // seconds left turning aside
    vec2 dodgeDir_{0};
    float chaseClock_ = 0, chaseBan_ = 0;
};

}  // namespace pp::app
