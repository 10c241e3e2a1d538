#pragma once
// How many pixels a frame is drawn with. A screen larger than the pixel budget (about a 720 x 1280
// picture) is drawn at the budget and stretched to fill it; on top of that, while playing in real
// time, the share follows the measured frame times: down a step when frames have come late for a
// second, back up when they have had room for a while, never below a floor that keeps text
// readable. Text is sized by the screen's short side, so the floor is a count of pixels across
// it, whatever the screen's own. Stepped runs and screenshots never adapt, so their pictures hang
// on nothing but the game.
namespace pp::render {

inline constexpr long kPixelBudget = 1'000'000;

// The largest scale (at most 1) at which a w x h screen fits in `budget` pixels (none: 1).
float budgetScale(int w, int h, long budget = kPixelBudget);
// The pixels a w x h screen is drawn with at `scale` (clamped to 0..1, never below one pixel).
void scaledSize(int w, int h, float scale, int& drawW, int& drawH);

class RenderScale {
public:
    struct Rule {
        double lateMs = 18;            // frames further apart than this on average came late (below 55 a second)
        double roomMs = 17.5;          // frames this close together on average had room for more pixels
        double judgeMs = 1000;         // frame times are judged a second at a time
        double roomHoldMs = 3000;      // seconds with room before a step up is tried
        double roomHoldMaxMs = 30000;  // a step up that had to be taken back doubles that hold, to this
        float step = 0.85f;            // a step down multiplies the share by this
        // the fewest pixels across the short side: the smallest text's capitals (2.2 % of it) stay
        // about 8 pixels high
        int floorShortSide = 360;
    };
    RenderScale() = default;
    explicit RenderScale(Rule rule) : rule_(rule) {}

    // One real-time frame, `ms` after the one before it.
    void frame(double ms);
    // Frames stopped coming for a while (a hidden page): the next one is not measured from the last.
    void pause() { windowMs_ = 0, windowFrames_ = 0; }
    // The screen the frames are drawn for, which sets the floor (none known yet: no steps down).
    void screen(int w, int h, bool fullResolution);
    // The adaptive share of the budget's scale: the rule's step to the power of the level, floor..1.
    float share() const;
    int level() const { return level_; }
    // Everything at once: the budget's scale for a w x h screen (1 with `fullResolution`) times the
    // share, kept to that screen's floor.
    float scaleFor(int w, int h, bool fullResolution) const;

private:
    void judge(double meanMs, double judgedMs);
    float floorFor(int w, int h, bool fullResolution) const;
    int lowestLevel() const;
    // The step to the power of the level, kept to `floor` (1 at the top level).
    float shareAbove(float floor) const;

    Rule rule_;
    float floor_ = 1;  // the least share on the screen last told
    int level_ = 0;    // steps down from the budget's scale
    double windowMs_ = 0;
    int windowFrames_ = 0;
    double roomMs_ = 0;      // time with room since the last change
    double sinceUpMs_ = -1;  // time since the last step up (-1: none to take back)
    double holdMs_ = -1;     // the current hold before a step up (-1: the rule's)
};

}  // namespace pp::render
