// The pixels a frame is drawn with: a screen over the budget is drawn at the budget, and the
// share of it follows measured frame times, a second at a time.
#include "platform/render/RenderScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pp::render;

TEST(RenderScale, AScreenOverTheBudgetIsDrawnAtTheBudget) {
    struct Case {
        int w, h;
        int drawnW, drawnH;  // at the budget's scale
    } cases[] = {
        {720, 1280, 720, 1280},   // within it: every pixel
        {360, 640, 360, 640},     //
        {1082, 2402, 671, 1490},  // a phone at its full pixel ratio: 1.0 M
        {1440, 2560, 750, 1333},  //
        {0, 0, 0, 0},             // nothing to draw stays nothing
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        scaledSize(c.w, c.h, budgetScale(c.w, c.h), w, h);
        EXPECT_EQ(w, c.drawnW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.drawnH) << c.w << "x" << c.h;
        EXPECT_LE(double(w) * h, double(kPixelBudget) * 1.002) << c.w << "x" << c.h;
    }
    int w = 0, h = 0;
    scaledSize(100, 100, 0.0f, w, h);  // never below a pixel
    EXPECT_EQ(w, 1);
    scaledSize(100, 100, 7.0f, w, h);  // never above the screen
    EXPECT_EQ(w, 100);
}

namespace {

// Seconds of frames at `ms` apart each, measured afresh.
void play(RenderScale& s, double seconds, double ms) {
    s.pause();
    for (double t = 0; t < seconds * 1000; t += ms) s.frame(ms);
}

}  // namespace

TEST(RenderScale, LateFramesStepDownToTheFloorAndRoomStepsBackUp) {
    RenderScale s;
    s.screen(1082, 2402, false);  // 671 x 1490 at the budget: the floor is 360 of its 671 across
    const float floor = 360.0f / 671;
    for (int i = 0; i < 24; ++i) s.frame(40);  // less than a second late: not yet
    EXPECT_EQ(s.level(), 0);
    s.frame(40);
    EXPECT_EQ(s.level(), 1);
    EXPECT_NEAR(s.share(), 0.85f, 1e-6);
    play(s, 20, 40);  // late however far it goes: held at the floor
    EXPECT_NEAR(s.share(), floor, 1e-3);
    play(s, 2, 17.8);  // on time without room: stays
    EXPECT_NEAR(s.share(), floor, 1e-3);
    play(s, 3.1, 16.7);  // three seconds with room: a step back up
    EXPECT_GT(s.share(), floor + 0.01f);
    play(s, 30, 16.7);
    EXPECT_EQ(s.share(), 1.0f);
    EXPECT_EQ(s.scaleFor(1082, 2402, false), budgetScale(1082, 2402));
    EXPECT_EQ(s.scaleFor(1082, 2402, true), 1.0f);
}

// The floor is the same count of pixels across any screen's short side, where the smallest text
// is as many pixels high.
TEST(RenderScale, TheFloorKeepsAsManyPixelsAcrossOnEveryScreen) {
    struct Case {
        int w, h;
        bool full;
        int floorW, floorH;  // drawn at the floor
    } cases[] = {
        {1082, 2402, false, 360, 799},  // a phone page at ratio 2.625, within the budget
        {412, 915, false, 360, 800},    // the same page at ratio 1
        {720, 1280, false, 360, 640},   //
        {1280, 720, false, 640, 360},   // on its side
        {1440, 2560, true, 360, 640},   // every pixel asked for
        {360, 640, false, 360, 640},    // at the floor already: never smaller
        {300, 500, false, 300, 500},    // under it: never smaller either
    };
    for (const Case& c : cases) {
        RenderScale s;
        s.screen(c.w, c.h, c.full);
        play(s, 30, 40);
        int w = 0, h = 0;
        scaledSize(c.w, c.h, s.scaleFor(c.w, c.h, c.full), w, h);
        EXPECT_EQ(w, c.floorW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.floorH) << c.w << "x" << c.h;
    }
    RenderScale unknown;  // no screen told yet: nothing to step down from
    play(unknown, 5, 40);
    EXPECT_EQ(unknown.level(), 0);
}

TEST(RenderScale, AStepUpThatComesLateIsTriedLessOften) {
    RenderScale s;
    s.screen(720, 1280, false);
    play(s, 1, 40);
    ASSERT_EQ(s.level(), 1);
    play(s, 3.1, 16.7);  // room: up again
    ASSERT_EQ(s.level(), 0);
    play(s, 1, 40);  // and late at once: down, and the next try waits twice as long
    ASSERT_EQ(s.level(), 1);
    play(s, 4.2, 16.7);
    EXPECT_EQ(s.level(), 1);
    play(s, 2.2, 16.7);
    EXPECT_EQ(s.level(), 0);
}

TEST(RenderScale, AStallOrAPauseIsNoFrameTime) {
    RenderScale s;
    s.screen(720, 1280, false);
    s.frame(5000);  // a hidden page coming back
    s.frame(-3);
    for (int i = 0; i < 13; ++i) s.frame(40);
    s.pause();
    for (int i = 0; i < 13; ++i) s.frame(40);  // the half seconds do not add up across the pause
    EXPECT_EQ(s.level(), 0);
}
