#pragma once
// "See how" on the result panel of a lost match: its last seconds played again from the match's
// tape, at half speed, from a higher camera, with the rival or farmer that ended it marked; shown
// in place of the match (which goes on behind, untouched), then back to the result panel. A
// press ends it early. The replay changes nothing stored and reports nothing (MatchReplay).
#include <memory>

#include "match/MatchReplay.h"
#include "scene/World.h"

namespace pp {

class SeeHow {
public:
    static constexpr float kSeconds = 6;        // how much of the end is shown
    static constexpr int kSlowdown = 2;         // each taped frame shows for this many frames: half speed
    static constexpr float kCameraLift = 1.7f;  // the camera stands this many times as far from the hero
    static constexpr int kHoldFrames = 60;      // frames the end stays on screen before the panel returns

    // Plays the end of the match in `match` again; false (nothing shown) unless it was lost.
    static bool start(World& match);
    // The world shown in place of the match while the replay runs, else none.
    static World* shown();
    // One frame of the replay as shown (called once per frame of the app while shown).
    static void step(World& match);
    static void stop();

    // How far the replay shown has come: taped frames played of the tape's, and end frames held.
    struct Progress {
        size_t played = 0;
        size_t end = 0;
        int held = 0;
    };
    // False while no replay shows.
    static bool progress(Progress& p);

private:
    static void markCulprit(World& replay, int ending, const std::string& rival, vec3 farmerPost);
};

}  // namespace pp
