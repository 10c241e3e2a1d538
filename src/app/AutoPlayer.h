#pragma once
// A stand-in player for headless runs (--autoplay) that plays like an ordinary person: it only
// looks at what a player could see (what the camera shows) and only acts through the pointer and
// the joystick axes, like a thumb on the screen. It reacts about 0.2 s after it saw a thing,
// makes up its mind a few times a second, points its thumb a little off, takes a moment to notice
// a crowd or farmer and can misread crowd sizes that are close. It makes the first tap, runs from
// the crowds it takes for stronger and from farmers that are walking, chases crowds it takes for
// weaker, goes for boosts and food, keeps off the fence, settles the half-time and extra-time
// offers, closes the pop-ups a player would close (the rate prompt: "later"), and when the result
// panel shows prints two lines:
//   result place=<place label> gold=<gold earned> crowd=<hero's pets> time=<match seconds>
//   match end=<time|bot|farmer> at=<match seconds> crowd30=<n|-> crowd60=.. crowd90=.. crowd120=..
//         frames=<frames run>
// (the second on one line; "-" where the hero was gone before that moment).
// Started in the start-up scene, it plays start-up -> menu -> match -> menu once. When it is stuck
// (no match started from the menu within a minute, no result within 15 minutes of a match) it
// says so on stderr and the run fails.
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "scene/Random.h"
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
        int mine = 0;
        struct Leader {
            ObjectRef ref;
            vec2 at;
            int count;
            bool shielded;
        };
        struct Farmer {
            ObjectRef ref;
            vec2 at;
            bool awake;
        };
        std::vector<Leader> leaders;
        std::vector<Farmer> farmers;
        std::vector<vec2> food, boosts;
    };
    // A leader or farmer the player has noticed, as last seen.
    struct Noticed {
        ObjectRef ref;
        vec2 at{0};
        float seen = 0;      // when it was last in view
        float misjudge = 0;  // how far off the player's reading of its crowd is, as a fraction
        int count = 0;
        bool farmer = false, awake = false, shielded = false;
        float judged() const { return float(count) * (1 + misjudge); }  // the crowd as the player reads it
    };

    static float fearOf(const Noticed& n, int mine);
    void playMatch(World& w, Runner& runner);
    void useMenu(World& w, Runner& runner);
    void report(World& w);
    void recordCrowd(World& w);
    void look(World& w);
    void seedOnce(World& w);
    void notice(const Look& s);                            // takes in what it saw a moment ago
    void decide(World& w, const Look& s, float dt);        // dt: scaled seconds since the last decision
    vec2 goalFor(const Look& s, World& w, bool& chasing);  // chasing: the goal is a crowd
    struct Pick {
        float value = 0;  // 0: nothing worth taking
        vec2 way{0};      // from the hero
        bool prey = false;
    };
    bool risky(const Look& s, vec2 q) const;  // too near the fence or a threat it knows of
    Pick bestInView(const Look& s) const;
    vec2 towardBed(World& w, vec2 p);
    void dodgeWhenStuck(World& w, vec2 now, float dt);
    void paceChase(bool chasing, float dt);
    vec2 awayFromFears(const Look& s, bool& fleeing) const;
    vec2 openSide(const Look& s, vec2 want, vec2 dir) const;
    vec2 aroundScenery(World& w, vec2 now, vec2 dir);
    bool pressIfReady(World& w, const char* name);
    void giveUp(Runner& runner, const std::string& why);
    ObjectRef bed(World& w, int n);
    const std::vector<std::string>& boostNames(World& w);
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

    // The player's own chance: its thumb's imprecision and its judgement. Seeded once from the
    // game's seed without drawing from the game's source, so a seed still replays.
    Random chance_;
    bool seeded_ = false;

    // seeing, noticing and reacting
    float clock_ = 0;         // unscaled seconds in the match scene
    float menuClock_ = 0;     // unscaled seconds in the menu before the match
    float waitClock_ = 0;     // and in other scenes (the start-up screen)
    float sinceDecide_ = 0;   // scaled seconds since the last decision
    float nextDecision_ = 0;  // clock_ of the next decision
    int lookFrame_ = 0;
    std::deque<Look> looks_;
    std::vector<Noticed> noticed_;
    std::vector<std::pair<ObjectRef, vec2>> farmerLast_;  // where each farmer was at the last look
    std::vector<vec2> farmerPosts_;                       // where farmers were first seen standing
    float bedSeen_[24] = {};                              // when each garden bed was last in view
    ObjectRef beds_[24];                                  // the beds as last found
    std::vector<std::string> boostNames_;                 // the names of the match's boost pickups
    // what one look gathers, kept between looks so that looking allocates nothing
    std::vector<ObjectRef> scratch_;
    std::vector<std::pair<ObjectRef, vec2>> farmerNow_;
    Look spare_;
    int bed_ = -1;  // the bed walked to while nothing else calls
    vec2 aim_{0, 1};
    vec2 roam_{0};
    float roamClock_ = 0;  // where the thumb points
    // getting unstuck from scenery
    vec2 stuckFrom_{0};
    float stuckClock_ = 0;
    float dodge_ = 0;  // seconds left turning aside
    vec2 dodgeDir_{0};
    float chaseClock_ = 0, chaseBan_ = 0;
};

}  // namespace pp::app
