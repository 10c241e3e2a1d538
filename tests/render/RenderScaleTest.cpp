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
    for (int i = 0; i < 24; ++i) s.frame(40);  // less than a second late: not yet
    EXPECT_EQ(s.level(), 0);
    s.frame(40);
    EXPECT_EQ(s.level(), 1);
    EXPECT_NEAR(s.share(), 0.85f, 1e-6);
    play(s, 20, 40);  // late however far it goes: held at the floor
    EXPECT_NEAR(s.share(), 0.6f, 1e-6);
    play(s, 2, 18.5);  // on time without room: stays
    EXPECT_NEAR(s.share(), 0.6f, 1e-6);
    play(s, 3.1, 16.7);  // three seconds with room: a step back up
    EXPECT_GT(s.share(), 0.6f);
    play(s, 30, 16.7);
    EXPECT_EQ(s.share(), 1.0f);
    EXPECT_EQ(s.scaleFor(1082, 2402, false), budgetScale(1082, 2402));
    EXPECT_EQ(s.scaleFor(1082, 2402, true), 1.0f);
}

TEST(RenderScale, AStepUpThatComesLateIsTriedLessOften) {
    RenderScale s;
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
    s.frame(5000);  // a hidden page coming back
    s.frame(-3);
    for (int i = 0; i < 13; ++i) s.frame(40);
    s.pause();
    for (int i = 0; i < 13; ++i) s.frame(40);  // the half seconds do not add up across the pause
    EXPECT_EQ(s.level(), 0);
}
