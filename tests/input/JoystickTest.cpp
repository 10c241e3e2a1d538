// The floating joystick: where its base appears, how the knob and the axes follow a drag, the
// keys, and the hero of the real match walking the way the player drags.
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "match/Controll.h"
#include "profile/ProfileStore.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/Joystick.h"
#include "scene/SceneObject.h"
#include "scenes/Scenes.h"

using namespace pp;

namespace {

constexpr vec3 kHome{0, -100, 0};

struct Stick : test::WorldFixture {
    ObjectRef base, knob, button;
    explicit Stick(vec2 screen = {720, 1280}) {
        world.setScreenSize(screen);
        SceneBuilder b(world);
        addMainCamera({0, 18, -15.5f}, {49, 0, 0});
        auto j = b.object("JoystickBase").at(kHome);
        auto k = j.child("Stick");
        j.add<Joystick>([&](Joystick& s) {
            s.knob = k.ref();
            s.blockingTags = {"Button"};
        });
        base = j.ref();
        knob = k.ref();
        step();
    }
    Input& in() { return world.input(); }
    void down(vec2 p) {
        in().pointer = p;
        in().pointerDown = in().pointerHeld = true;
        step();
        in().pointerDown = false;
    }
    void move(vec2 p) {
        in().pointer = p;
        step();
    }
    void up() {
        in().pointerHeld = false;
        in().pointerUp = true;
        step();
        in().pointerUp = false;
    }
    vec2 screenOf(ObjectRef r) { return world.worldToScreen(world.resolve(r)->position()); }
    vec2 axes() { return {in().horizontal, in().vertical}; }
    float reach() { return world.resolve(base)->get<Joystick>()->screenRadius * 1280; }
};

}  // namespace

// The thumb's reach is as long on a screen turned on its side as on the same screen held upright.
TEST(Joystick, TheReachKeepsItsLengthWhenTheScreenTurns) {
    struct Case {
        vec2 screen;
        float reach;  // pixels for a full deflection
    };
    const Case cases[] = {{{720, 1280}, 102.4f},
                          {{1280, 720}, 102.4f},
                          {{2560, 720}, 102.4f},
                          {{768, 1024}, 81.92f},
                          {{1024, 768}, 81.92f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Stick f(c.screen);
        vec2 press = c.screen * 0.6f;
        f.down(press);
        f.move(press + vec2(c.reach * 0.5f, 0));
        EXPECT_NEAR(f.axes().x, 0.5f, 0.01f);
        f.move(press + vec2(0, -c.reach * 0.98f));
        EXPECT_NEAR(f.axes().y, 0.98f, 0.01f);
        f.up();
    }
}

TEST(Joystick, BaseAppearsUnderThePressAndTheKnobFollowsTheDrag) {
    Stick f;
    vec2 press{500, 900};
    f.down(press);
    EXPECT_NEAR(glm::distance(f.screenOf(f.base), press), 0, 1.0f);
    EXPECT_EQ(f.axes(), vec2(0));
    float r = f.reach();
    struct Case {
        vec2 offset;  // pixels from the press (screen y down)
        vec2 axes;
    };
    const Case cases[] = {
        {{r, 0}, {1, 0}},             // right: full
        {{0, r * 0.5f}, {0, -0.5f}},  // half way down
        {{-3 * r, 0}, {-1, 0}},       // past the rim: clamped
        {{r * 0.1f, 0}, {0, 0}},      // inside the dead zone: centred
        {{r * 2, -r * 2}, {0.7071f, 0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        f.move(press + c.offset);
        EXPECT_NEAR(f.axes().x, c.axes.x, 0.03f);
        EXPECT_NEAR(f.axes().y, c.axes.y, 0.03f);
        // the knob shows the way the thumb went (its swing up and down looks shorter through
        // the tilted camera)
        vec2 knob = f.screenOf(f.knob) - press;
        if (glm::length(c.axes) > 0)
            EXPECT_GT(glm::dot(glm::normalize(knob), glm::normalize(c.offset)), 0.9f);
        else
            EXPECT_LT(glm::length(knob), r * 0.15f);
        if (c.offset.y == 0) {
            EXPECT_NEAR(std::abs(knob.x), std::min(std::abs(c.offset.x), r), 2.0f);
        }
        EXPECT_NEAR(glm::distance(f.screenOf(f.base), press), 0, 1.0f);
    }
    f.up();
    EXPECT_EQ(f.axes(), vec2(0));
    EXPECT_EQ(f.world.resolve(f.base)->position(), kHome);  // hidden again
}

TEST(Joystick, KeysWinWhileHeldAndATapLeavesScriptAxesAlone) {
    Stick f;
    f.in().keyAxes = {1, 1};
    f.step();
    EXPECT_NEAR(f.axes().x, 0.7071f, 1e-4f);  // a diagonal is normalised
    EXPECT_NEAR(f.axes().y, 0.7071f, 1e-4f);
    vec2 press{300, 700};
    f.down(press);
    f.move(press + vec2(-f.reach(), 0));  // the stick says left: the keys still win
    EXPECT_GT(f.axes().x, 0.7f);
    f.in().keyAxes = {0, 0};
    f.step();
    EXPECT_NEAR(f.axes().x, -1, 0.03f);  // keys let go: the stick takes over
    f.up();
    f.step();
    EXPECT_EQ(f.axes(), vec2(0));

    f.in().horizontal = 0.5f;  // set by a script, say
    f.down(press);
    f.up();
    EXPECT_EQ(f.in().horizontal, 0.5f);
}

TEST(Joystick, APressOnAButtonShowsNoJoystick) {
    Stick f;
    SceneBuilder b(f.world);
    auto cam = f.world.mainCamera();
    auto btn = b.object("b_crowd", cam).tag("Button").layer(5).at({0, 0, 2});
    btn.add<BoxCollider>([](BoxCollider& c) { c.size = {1, 1, 0.01f}; });
    f.step();
    f.down(f.screenOf(btn.ref()));
    EXPECT_EQ(f.world.resolve(f.base)->position(), kHome);
    EXPECT_FALSE(f.world.resolve(f.base)->get<Joystick>()->dragging());
}

// In the real match a drag to the right turns the hero to walk right, and a drag up sends it
// up the field (+z).
TEST(Joystick, TheHeroWalksTheWayTheDragPoints) {
    struct Case {
        vec2 drag;  // pixels
        vec3 way;
    };
    const Case cases[] = {{{150, 0}, {1, 0, 0}}, {{-150, 0}, {-1, 0, 0}}, {{0, -150}, {0, 0, 1}}};
    installProfile(std::make_unique<MemoryProfile>());
    scenes::registerAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way.x + 2 * c.way.z);
        test::WorldFixture f;
        f.world.setScreenSize({720, 1280});
        f.world.random().reseed(5);
        f.world.loadSceneNow("game");
        f.step(2);
        Input& in = f.world.input();
        vec2 press{360, 1000};
        in.pointer = press;
        in.pointerDown = in.pointerHeld = true;
        f.step();
        in.pointerDown = false;
        in.pointer = press + c.drag;
        f.step(40);
        vec3 a = f.world.find("Hero")->position();
        f.step(30);
        vec3 d = f.world.find("Hero")->position() - a;
        d.y = 0;
        EXPECT_GT(glm::dot(glm::normalize(d), c.way), 0.95f) << d.x << " " << d.z;
        vec2 base = f.world.worldToScreen(f.world.find("JoystickBase")->position());
        vec2 knob = f.world.worldToScreen(f.world.find("Stick")->position());
        EXPECT_NEAR(glm::distance(base, press), 0, 1.0f);  // the base keeps to the press
        EXPECT_GT(glm::dot(glm::normalize(knob - base), glm::normalize(c.drag)), 0.9f);
    }
    installProfile(nullptr);
}
