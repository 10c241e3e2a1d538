// The match's camera, joystick and top bar: the clock, the pause button, the rank board and the crown.
#include "scenes/MatchParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "match/CameraMovement.h"
#include "match/guiRankSystem.h"
#include "scene/Animation.h"
#include "scene/AudioSource.h"
#include "scene/Camera.h"
#include "scene/Joystick.h"
#include "scene/SpriteRenderer.h"
#include "scenes/EdgeAnchor.h"
#include "scenes/LabelFit.h"
#include "scenes/PanelFit.h"
#include "scenes/Prefabs.h"
#include "scenes/ReadingOrder.h"
#include "scenes/Translations.h"

namespace pp::scenes::match {

namespace {

ObjectRef matchCamera(SceneBuilder& b, vec3 heroStart) {
    ObjectBuilder cam = b.object("Main Camera").tag("MainCamera").at(heroStart + CameraMovement::kOffset);
    cam.rot({std::atan2(18.0f, 15.5f) * 57.29578f, 0, 0});
    cam.add<Camera>([](Camera& c) { c.fieldOfView = 60; });
    cam.add<CameraMovement>([](CameraMovement& c) { c.speed = kCameraFollow; });
    cam.add<AudioSource>([](AudioSource& a) { a.clip = "eat"; });
    // the top bar and every panel shown at the camera or at "GUI" read in the language's order
    cam.add<ReadingOrder>();
    return cam.ref();
}

// The joystick and its knob (the stick the hero's leader reads).
std::pair<ObjectRef, ObjectRef> buildJoystick(SceneBuilder& b) {
    ObjectBuilder joy = b.object("JoystickBase").at({0, -100, 0});
    ObjectBuilder knob = joy.child("Stick");
    joy.add<Joystick>([&](Joystick& j) {
        j.knob = knob.ref();
        j.radius = 0.5f;
        j.blockingTags = {"Button", "ButtonNoEffect"};  // a press on a button is the button's
    });
    // drawn over the field while a thumb holds it: a pale rim and a solid knob, both facing
    // the camera
    ObjectBuilder rim = joy.child("rim");
    rim.layer(World::kLayerUI);  // with the interface, over the arrows and the first-press hint
    rim.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "ring";
        s.color = Color{1, 1, 1, 0.55f};
        s.boundsSize = vec3(1.3f, 1.3f, 0.01f);
        s.sortingOrder = 40;
    });
    ObjectBuilder face = joy.child("knobFace");
    face.layer(World::kLayerUI);
    face.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "informer";
        s.color = Color{1, 0.84f, 0.31f, 0.95f};
        s.boundsSize = vec3(0.5f, 0.5f, 0.01f);
        s.sortingOrder = 41;
    });
    joy.obj().get<Joystick>()->rim = rim.ref();
    joy.obj().get<Joystick>()->knobFace = face.ref();
    return {joy.ref(), knob.ref()};
}

// "GUI" and the labels and buttons of the top bar, on the interface plane in front of the camera.
void buildTopBar(SceneBuilder& b, ObjectRef camera) {
    // interface plane, 2 units in front of the camera
    b.object("GUI", camera).layer(World::kLayerUI).at({0, 0, 2});
    // the clock top right, beside the rank board
    ObjectBuilder t = b.object("t_timer", camera).layer(World::kLayerUI).at({0.38f, 1.04f, 2});
    // the top edge on a tall phone too, the right one on a wide screen
    t.add<EdgeAnchor>([](EdgeAnchor& a) { a.side = 1; });
    label(t, "2:00", 0.09f);
    ObjectBuilder tut = b.object("tutorial", camera).layer(World::kLayerUI).at({0, -0.5f, 2});
    label(tut, phrase::tutorial().en, 0.06f);
    translated(tut, phrase::tutorial());
    fitLabel(tut, 1.15f, 0.3f);
    tut.add<PanelFit>([](PanelFit& f) {  // its box, low on the screen
        f.middle = -0.5f;
        f.half = 0.15f;
    });
    // the pause button in the top bar, between the rank board and the clock
    ObjectBuilder pauseButton = button(b.object("pauseHolder", camera).layer(World::kLayerUI).at({0, 1.06f, 2}),
                                       "b_pause", {0, 0, 0}, {0.13f, 0.13f}, "", "Button", false);
    pauseButton.obj().get<SpriteRenderer>()->sprite = "icon_pause";
    pauseButton.obj().parent()->add<EdgeAnchor>();
    // the count-down before a paused match runs on
    ObjectBuilder count = b.object("t_resumeCount", camera).layer(World::kLayerUI).at({0, 0.5f, 2});
    label(count, "", 0.2f, rgb(0xffd54f));
    ObjectBuilder extra = b.object("extraTime", camera).layer(World::kLayerUI).at({0.38f, 0.9f, 2});
    extra.add<EdgeAnchor>([](EdgeAnchor& a) { a.side = 1; });
    label(extra, phrase::extraTimeSign().en, 0.08f, rgb(0xffd54f));
    translated(extra, phrase::extraTimeSign());
    fitLabel(extra, 0.48f, 0.12f);
}

}  // namespace

Interface buildCameraAndHud(SceneBuilder& b, vec3 heroStart) {
    Interface ui;
    ui.camera = matchCamera(b, heroStart);
    std::tie(ui.joystick, ui.knob) = buildJoystick(b);
    buildTopBar(b, ui.camera);
    return ui;
}

namespace {

// The crown object follows the leader's feet; its model floats over the name label and turns.
ObjectRef buildCrown(SceneBuilder& b) {
    ObjectBuilder crown = b.object("crown").at({0, 2.6f, 0});
    ObjectBuilder crownModel = crown.child("model");
    crownModel.at({0, 3.75f, 0}).scale(1.3f);  // above the name plate, which stays readable
    prop(crownModel, "crown");
    crownModel.add<Animation>([](Animation& a) { a.clip = "spin"; });
    return crown.ref();
}

// Row i of the rank board (0 is the hero's), with its name and count labels at `textSize`.
ObjectRef rankRow(ObjectBuilder& board, int i, float textSize) {
    ObjectBuilder row = board.child(i == 0 ? "numHero" : "num" + std::to_string(i));
    row.layer(World::kLayerUI).at({0, -0.5f * float(i), 0});
    row.child("bgCount", [](ObjectBuilder& o) {
        o.layer(World::kLayerUI).add<SpriteRenderer>([](SpriteRenderer& s) {
            s.sprite = "row";
            s.boundsSize = vec3(3.6f, 0.45f, 0.01f);
        });
    });
    // the hero's row takes no leader colour: a dark plate of its own, so its count reads,
    // in a bright frame that marks it as the player's own
    if (i == 0) {
        row.child("heroFrame", [](ObjectBuilder& o) {
            o.layer(World::kLayerUI).at({0, 0, -0.005f}).add<SpriteRenderer>([](SpriteRenderer& s) {
                s.sprite = "frame";
                s.color = rgb(0xffd54f);
                s.boundsSize = vec3(3.72f, 0.52f, 0.01f);
            });
        });
        row.child("heroPlate", [](ObjectBuilder& o) {
            o.layer(World::kLayerUI).at({0, 0, 0.005f}).add<SpriteRenderer>([](SpriteRenderer& s) {
                s.sprite = "row";
                s.color = rgb(0x3e2723, 0.75f);
                s.boundsSize = vec3(3.6f, 0.45f, 0.01f);
            });
        });
    }
    row.child("name", [&](ObjectBuilder& o) {
        o.layer(World::kLayerUI).at({0.38f, 0, -0.01f});  // up to 11 letters
        label(o, "", textSize);
    });
    row.child("count", [&](ObjectBuilder& o) {
        o.layer(World::kLayerUI).at({-1.35f, 0, -0.01f});
        label(o, "0", textSize);
    });
    return row.ref();
}

}  // namespace

// The rank board on the interface plane and the crown over the leading crowd.
void buildRankBoard(SceneBuilder& b, ObjectRef camera, const std::vector<ObjectRef>& leaders) {
    ObjectRef crown = buildCrown(b);
    // top left of the interface plane (half extents 0.65 x 1.15 on a portrait screen), a third
    // of the screen wide; the rows sit 0.5 apart in the board's own units
    constexpr float kBoardScale = 0.12f;
    // its rows' text at the readable floor of the interface plane
    const float rowText = std::max(0.165f, minimumCharacterSize() / kBoardScale);
    ObjectBuilder board =
        b.object("rankBoard", camera).layer(World::kLayerUI).at({-0.41f, 1.095f, 2}).scale(kBoardScale);
    board.add<EdgeAnchor>([](EdgeAnchor& a) { a.side = -1; });  // the top left corner
    std::vector<ObjectRef> rows;
    rows.reserve(10);
    for (int i = 0; i < 10; ++i) rows.push_back(rankRow(board, i, rowText));
    board.add<guiRankSystem>([&](guiRankSystem& g) {
        g.crown = crown;
        g.unitsGUI = rows;
        g.units = leaders;
        g.unitsTemp = std::vector<ObjectRef>(10);
        g.unitsScore = std::vector<int>(10, 0);
        // a name fits between the count and the row's right end; a long one shrinks, then ends in "…"
        g.nameWidth = 2.3f;
        g.nameMinSize = rowText;
    });
}
}  // namespace pp::scenes::match
