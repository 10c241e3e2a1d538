#pragma once
// On "matchTape", the first object of the match scene: what it takes to play this match again
// exactly, elsewhere: the random source as the scene began to be built, the screen, the profile
// values the match reads, and each frame's input and length, up to the frame the match ended,
// with the rewards the ads bridge paid on the way (they come from outside the match).
#include <string>
#include <utility>
#include <vector>

#include "scene/Random.h"
#include "scene/World.h"

namespace pp {

class MatchTape : public ComponentOf<MatchTape> {
public:
    static constexpr const char* kName = "MatchTape";
    void fields(FieldVisitor& v) override { v("recording", recording)("over", over); }

    struct Frame {
        Input input;
        float dt = 0;
    };
    // Paid from outside before a frame: the half-time crowd reward, or extra time.
    enum class Paid { crowd, extraTime };
    struct Payment {
        size_t frame = 0;
        Paid what = Paid::crowd;
    };

    // What a replay needs, as a plain value to keep or copy.
    struct Recording {
        Random atLoad;           // the world's random source as the scene began to be built (set by the scene)
        float fixedPhase = 0;    // and how far the world was into its next fixed step
        bool adsBridge = false;  // the ads bridge the match found, and whether it offered videos
        bool rewardReady = false;
        vec2 screen{0};
        std::vector<std::pair<std::string, int>> ints;  // the profile as the match found it
        std::vector<std::pair<std::string, std::string>> strings;
        std::vector<Frame> frames;
        std::vector<Payment> payments;
    };
    Recording recorded;
    bool recording = true;  // false once the match is over

    void onCreate() override;
    void onUpdate() override;

    // The match controller tells what the ads bridge paid, and when the match is over.
    void paid(Paid what);
    // The frame the match ended in is the tape's last (the end may come before this frame's input is read).
    void matchOver() {
        if (!over) overAt = world().time().frameCount;
        over = true;
    }
    bool over = false;
    long overAt = 0;
    long recordedAt = -1;  // the world's frame whose input was taped last

    // The profile keys a match reads.
    static const std::vector<std::string>& intKeys();
    static const std::vector<std::string>& stringKeys();
};

}  // namespace pp
