/*
 * Steps small button effects through a test world and checks the scale and tag they leave on the
 * button. Each test creates a button, adds an effect, advances frames of 1/60 s and reads the
 * transform and the effect's own step fields. A frame of zero length runs an effect's first step
 * without moving time on. Some effects remove themselves when done, so their component is fetched
 * again after stepping. Setting the time scale to 0 separates the effects that stop with a held
 * match from those that go on.
 */
#include <gtest/gtest.h>

#include "ParamNames.h"
#include "scene/SceneTestUtil.h"
#include "services/ButtonActiveTimer.h"
#include "services/ButtonClickEffect.h"
#include "services/ButtonZ.h"
#include "services/ButtonZfix.h"
#include "services/ScaleZfromZero.h"

namespace pp {
namespace {

struct EffectFixture : test::WorldFixture, ::testing::Test {
    ObjectRef button(vec3 scale = vec3(1)) {
        ObjectRef o = world.create("b_play");
        obj(o).setTag("Button");
        obj(o).setLocalScale(scale);
        return o;
    }
    // What the press detection does with a pressed button.
    void press(ObjectRef o) {
        // A running effect has to put the scale back first; otherwise the new one would take the
        // squeezed scale as its starting size, and the button would shrink with every quick press.
        if (auto* e = obj(o).get<ButtonClickEffect>()) e->StartPos();
        obj(o).add<ButtonClickEffect>();
    }
    float x(ObjectRef o) { return obj(o).localScale().x; }
};

// ---------- ButtonClickEffect

using ButtonClickEffectTest = EffectFixture;

TEST_F(ButtonClickEffectTest, SqueezesPopsAndSettlesThenRemovesItself) {
    ObjectRef b = button();
    press(b);
    world.frame(0);  // first-enable step with no time passing
    EXPECT_FLOAT_EQ(x(b), 0.8f);

    float peak = 0;
    // Thirteen frames are about 0.22 s, just past the peak. The largest value is kept because the
    // scale may already be falling again when the loop ends.
    for (int i = 0; i < 13; ++i) {
        step(1);
        peak = std::max(peak, x(b));
    }
    EXPECT_FLOAT_EQ(peak, 1.1f);  // reached after about 0.2 s, clamped at the peak
    EXPECT_EQ(obj(b).get<ButtonClickEffect>()->step, 1);

    stepSeconds(0.1f);
    EXPECT_EQ(obj(b).localScale(), vec3(1));
    EXPECT_EQ(obj(b).get<ButtonClickEffect>(), nullptr);
    step(5);
    EXPECT_EQ(obj(b).localScale(), vec3(1));
}

TEST_F(ButtonClickEffectTest, UnequalScaleEndsWithAllAxesAtX) {
    // Unequal axes reveal that the effect writes one value, taken from x, to all three: (2, 1, 1)
    // ends as (2, 2, 2).
    ObjectRef b = button({2, 1, 1});
    press(b);
    stepSeconds(1);
    EXPECT_EQ(obj(b).localScale(), vec3(2, 2, 2));
    EXPECT_EQ(obj(b).get<ButtonClickEffect>(), nullptr);
}

TEST_F(ButtonClickEffectTest, SecondPressRestoresTheScaleAndStartsAfresh) {
    ObjectRef b = button({2, 1, 1});
    press(b);
    step(3);
    ButtonClickEffect* first = obj(b).get<ButtonClickEffect>();
    ASSERT_NE(first, nullptr);

    press(b);
    EXPECT_EQ(obj(b).localScale(), vec3(2, 1, 1));  // restored exactly at once
    world.frame(0);  // the old effect must not move it again; the new one starts and steps once
    ButtonClickEffect* second = obj(b).get<ButtonClickEffect>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The new effect saved the restored scale. Had the restoring come later, it would have saved a
    // squeezed one.
    EXPECT_EQ(second->startedPos, vec3(2, 1, 1));
    EXPECT_EQ(obj(b).localScale(), vec3(1.6f));  // squeezed to 0.8 x, then made uniform by its first step
}

TEST_F(ButtonClickEffectTest, StartPosBeforeItBeganLeavesTheScale) {
    ObjectRef b = button({1.5f, 1, 1});
    // The effect has not run yet, so it has saved no scale to restore. The call must leave the
    // button as it is and still end the effect without a squeeze.
    obj(b).add<ButtonClickEffect>().StartPos();
    step(2);
    EXPECT_EQ(obj(b).localScale(), vec3(1.5f, 1, 1));
    EXPECT_EQ(obj(b).get<ButtonClickEffect>(), nullptr);
}

TEST_F(ButtonClickEffectTest, StandsStillWhileTheMatchIsHeld) {
    ObjectRef b = button();
    press(b);
    // The squeeze to 0.8 is a fixed first step and still happens; the growth after it depends on
    // scaled time and stays at zero.
    world.time().timeScale = 0;
    step(30);
    EXPECT_FLOAT_EQ(x(b), 0.8f);
}

// ---------- ButtonZ and ButtonZfix

using ButtonZTest = EffectFixture;

TEST_F(ButtonZTest, BreathesBetweenStartAndPeakWithDefaults) {
    ObjectRef b = button();
    obj(b).add<ButtonZ>();
    float lo = 10, hi = 0;
    int turns = 0, lastStep = -1;
    for (int i = 0; i < 240; ++i) {  // 4 s
        step(1);
        auto* z = obj(b).get<ButtonZ>();
        lo = std::min(lo, x(b));
        hi = std::max(hi, x(b));
        EXPECT_EQ(obj(b).localScale().z, 1.0f);
        // The -1 keeps the first frame from counting as a turn.
        if (lastStep != -1 && z->step != lastStep) ++turns;
        lastStep = z->step;
    }
    EXPECT_FLOAT_EQ(obj(b).get<ButtonZ>()->speed, 0.3f);
    EXPECT_FLOAT_EQ(obj(b).get<ButtonZ>()->scale, 1.2f);
    // The scale moves 0.3 / 60 = 0.005 a frame, so a turning point may be missed or passed by that
    // much.
    EXPECT_NEAR(lo, 1.0f, 0.3f / 60 + 1e-4);
    EXPECT_NEAR(hi, 1.2f, 0.3f / 60 + 1e-4);
    // From 1.0 to 1.2 at 0.3 per second takes 0.67 s, so 4 s hold about six turns, with one
    // allowed either way.
    EXPECT_GE(turns, 5);  // about 0.67 s per half cycle
    EXPECT_LE(turns, 7);
}

TEST_F(ButtonZTest, KeepsPulsingWhileHeldWhereButtonZfixStops) {
    ObjectRef a = button(), f = button();
    obj(a).add<ButtonZ>();
    obj(f).add<ButtonZfix>();
    step(1);
    world.time().timeScale = 0;
    float ax = x(a), fx = x(f);
    // Half a second moves the free-running button by about 0.15, less than the 0.2 to its peak, so
    // it can't have come back to the value it is compared with.
    step(30);
    EXPECT_NE(x(a), ax);
    EXPECT_EQ(x(f), fx);
    world.time().timeScale = 1;
    step(30);
    EXPECT_NE(x(f), fx);
}

// ---------- ButtonActiveTimer

struct TimerCase {
    float timeScale;
    float seconds;
    const char* tag;
};
void PrintTo(const TimerCase& c, std::ostream* os) { ::pp::test::printFields(os, c.timeScale, c.seconds, c.tag); }

class ButtonActiveTimerTest : public test::WorldFixture, public ::testing::TestWithParam<TimerCase> {};

TEST_P(ButtonActiveTimerTest, BecomesPressableAfterPointSixSeconds) {
    ObjectRef b;
    {
        SceneBuilder sb(world);
        b = sb.object("b_next").tag("Button").add<ButtonActiveTimer>();
    }
    EXPECT_EQ(obj(b).tag(), "Untagged");  // on creation
    world.time().timeScale = GetParam().timeScale;
    stepSeconds(GetParam().seconds);
    EXPECT_EQ(obj(b).tag(), GetParam().tag);
    // The component must be gone exactly when the tag is back, neither earlier nor later.
    EXPECT_EQ(obj(b).get<ButtonActiveTimer>() == nullptr, std::string(GetParam().tag) == "Button");
}

// The first two cases lie on either side of 0.6 s; the third shows that the wait does not run down
// while the time scale is 0.
INSTANTIATE_TEST_SUITE_P(ButtonActiveTimer, ButtonActiveTimerTest,
                         ::testing::Values(TimerCase{1, 0.5f, "Untagged"}, TimerCase{1, 0.7f, "Button"},
                                           TimerCase{0, 3.0f, "Untagged"}),
                         ::pp::test::CaseName());

// ---------- ScaleZfromZero

using ScaleZfromZeroTest = EffectFixture;

TEST_F(ScaleZfromZeroTest, EntersFromNothingThenRestsWithoutZoomSpeed) {
    ObjectRef b = button();
    obj(b).add<ScaleZfromZero>();
    world.frame(0);
    EXPECT_EQ(obj(b).localScale(), vec3(0.01f, 0.01f, 1));  // flipped to growing at once
    auto* c = obj(b).get<ScaleZfromZero>();
    EXPECT_EQ(c->trig, 1);

    // Growing from 0.01 to 1.2 takes just under 4 s, so 3.9 s is still before the peak and 4.1 s
    // is past it.
    stepSeconds(3.9f);
    EXPECT_EQ(c->step, 0);
    stepSeconds(0.2f);
    EXPECT_EQ(c->step, 1);           // peaked at 1.2 after about 4 s
    EXPECT_NEAR(x(b), 1.2f, 0.05f);  // within a few frames of the peak

    stepSeconds(1.0f);
    EXPECT_EQ(c->trig, 2);
    EXPECT_EQ(c->speed, 0.0f);
    float rest = x(b);
    // The scale is not clamped at 1 on the way down: it stops on the first frame below it, less
    // than 0.01 under.
    EXPECT_LT(rest, 1.0f);
    EXPECT_GT(rest, 0.99f);
    stepSeconds(1.0f);
    EXPECT_EQ(x(b), rest);
}

TEST_F(ScaleZfromZeroTest, PulsesAtZoomSpeedAfterTheEntrance) {
    ObjectRef b = button();
    obj(b).add<ScaleZfromZero>();
    auto* c = obj(b).get<ScaleZfromZero>();
    // Both speeds are set before any frame has run, so the entrance already uses them.
    c->zoomSpeed = 0.6f;
    c->startSpeed = 3.0f;
    stepSeconds(1.5f);  // entrance at 3 per second: about 0.4 s up, 0.07 s down
    EXPECT_GE(c->trig, 2);
    EXPECT_FLOAT_EQ(c->speed, 0.6f);
    float lo = 10, hi = 0;
    // A full pulse covers 0.4 at 0.6 per second, about 0.67 s, so these 2 s contain three of them.
    // The tolerance of 0.02 is two frames' movement.
    for (int i = 0; i < 120; ++i) {
        step(1);
        lo = std::min(lo, x(b));
        hi = std::max(hi, x(b));
    }
    EXPECT_NEAR(lo, 1.0f, 0.02f);
    EXPECT_NEAR(hi, 1.2f, 0.02f);
}

}  // namespace
}  // namespace pp
