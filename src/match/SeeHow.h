#pragma once
// "See how" on the result panel of a lost match: its last seconds played again from the match's
// tape, at half speed, from a higher camera, with the rival or farmer that ended it marked; shown
// in place of the match (which goes on behind, untouched), then back to the result panel. A
// press ends it early. The replay changes nothing stored and reports nothing (MatchReplay).
// Playing the tape up to the shown part takes long on a slow phone: it is done in slices of the
// frames while the result panel shows, before the press, so a press waits only for what is left.
#include <functional>
#include <memory>
#include <string>

#include "match/MatchReplay.h"
#include "scene/World.h"

namespace pp {

class SeeHow {
public:
    static constexpr float kSeconds = 6;        // how much of the end is shown
    static constexpr int kSlowdown = 2;         // each taped frame shows for this many frames: half speed
    static constexpr float kCameraLift = 1.7f;  // the camera stands this many times as far from the hero
    static constexpr int kHoldFrames = 60;      // frames the end stays on screen before the panel returns
    // How long a frame may take in all while it also plays the tape on (wall clock): on the result
    // panel before a press, and after the press while the player waits (under 100 ms, so the game
    // keeps answering). A slice takes what the rest of the last frame left of that, and at least
    // kLeastSliceMs, so a slow phone still gets there.
    static constexpr double kAheadFrameMs = 50;
    static constexpr double kPressedFrameMs = 90;
    static constexpr double kLeastSliceMs = 8;

    // Plays the end of the match in `match` again, at once; false (nothing shown) unless it was lost.
    static bool start(World& match);
    // The press on "See how": shows the replay in this frame if the tape is played up to it, else
    // as soon as later frames' slices get there.
    static void request(World& match);
    // True from a press until its replay shows.
    static bool requested();
    // Once a frame while the result panel of `match` shows: plays the tape on for one slice.
    static void prepare(World& match);
    // The world shown in place of the match while the replay runs, else none.
    static World* shown();
    // One frame of the replay as shown (called once per frame of the app while shown).
    static void step(World& match);
    static void stop();

    // What the match scene puts over a replay as it shows, so that it is not taken for the match
    // (a caption, the match's own pause button hidden); none by default.
    using Caption = std::function<void(World& replay)>;
    static void setCaption(Caption c);

    // How far the replay has come: taped frames played of the tape's, and end frames held; one
    // not shown yet is being played ahead, up to `first`.
    struct Progress {
        size_t played = 0;
        size_t end = 0;
        int held = 0;
        bool shown = false;
        size_t first = 0;
    };
    // False while there is no replay, shown or being played ahead.
    static bool progress(Progress& p);

private:
    struct Showing;
    static std::unique_ptr<Showing>& showing();
    static Caption& caption();
    static Showing* forMatch(World& match);
    static bool playOn(Showing& s, World& match, double ms);
    static void show(Showing& s, World& match);
    static bool markCulprit(World& replay, int ending, const std::string& rival, vec3 farmerPost);
};

}  // namespace pp
