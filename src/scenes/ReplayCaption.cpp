// The caption over a "See how" replay: a strip low on the screen saying it is a replay and how to
// leave it, so that the replay (which shows the match's own interface) is not taken for the match.
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scenes/LabelFit.h"
#include "scenes/MatchParts.h"
#include "scenes/PanelFit.h"
#include "scenes/Prefabs.h"
#include "scenes/Translations.h"

namespace pp::scenes::match {

namespace {

constexpr float kStripY = -0.86f;
constexpr vec2 kStrip{1.2f, 0.3f};
constexpr int kOrder = 220;  // over every label and arrow of the match's interface

ObjectBuilder captionLine(ObjectBuilder& strip, const char* name, float y, const Phrase& text, float size,
                          Color color) {
    ObjectBuilder l = strip.child(name);
    l.layer(World::kLayerUI).at({0, y, -0.01f});
    label(l, text.en, size, color);
    translated(l, text);
    fitLabel(l, kStrip.x - 0.12f, kStrip.y * 0.45f);
    l.obj().get<TextMesh>()->sortingOrder = kOrder + 1;
    return l;
}

}  // namespace

void buildReplayCaption(World& replay) {
    ObjectRef camera = replay.find("Main Camera");
    if (!camera.exists()) return;
    ReadingDepth reading(2);  // on the interface plane, read like the match's own labels
    SceneBuilder b(replay);
    ObjectBuilder strip = b.object("replayCaption", camera);
    strip.layer(World::kLayerUI).at({0, kStripY, 2});
    strip.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "panel";
        s.color = Color{0.149f, 0.196f, 0.22f, 0.88f};
        s.boundsSize = vec3(kStrip, 0.01f);
        s.sortingOrder = kOrder;
    });
    strip.add<PanelFit>([](PanelFit& f) {  // kept in view on a wide screen
        f.middle = kStripY;
        f.half = kStrip.y / 2;
    });
    captionLine(strip, "t_replay", 0.045f, phrase::replay(), 0.075f, rgb(0xffd54f));
    captionLine(strip, "t_tapToGoBack", -0.075f, phrase::tapToGoBack(), 0.042f, rgb(0xffffff));
    // the match's pause button does nothing here: it is not drawn (its collider stays, so the
    // taped presses meet what they met in the match)
    if (auto* pause = replay.findComponent<SpriteRenderer>("b_pause")) pause->enabled = false;
}

}  // namespace pp::scenes::match
