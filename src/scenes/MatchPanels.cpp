// The match's panel templates: half time, the second-half offer, the result, extra time and pause.
#include "scenes/MatchParts.h"

#include <string>

#include "match/CoinsEffect.h"
#include "match/EndLevel.h"
#include "match/GoldPayout.h"
#include "match/YourPlace.h"
#include "scene/AudioSource.h"
#include "scene/Image.h"
#include "scene/SpriteRenderer.h"
#include "scenes/LabelFit.h"
#include "scenes/PanelFit.h"
#include "scenes/Prefabs.h"
#include "scenes/Translations.h"
#include "services/CoinCounter.h"

namespace pp::scenes::match {

namespace {

// A panel template of the interface. Its root is cloned at the camera (or at "GUI") and its face
// sits `depth` in front of that point, where the pointer rays reach it.
struct Panel {
    ObjectRef root;
    ObjectBuilder face;
};

// Where a panel's face sits on the interface plane (half extents 0.65 x 1.15 on a portrait
// screen) and where its title goes on it.
struct PanelShape {
    vec2 size{1.2f, 1.6f};
    float y = 0;
    float titleY = 0.55f;
    vec2 titleBox{1.04f, 0.34f};
    float lowestButton = 0;  // the height of its smallest button, kept on a wide screen
};
// The hero and its crowd stand in the screen's middle third (y within about +-0.38): what shows
// while the match runs on, waits for a tap or is paused sits in the lower third, clear of them.
// A strip near the bottom, for what shows while the match runs on or waits for a tap.
constexpr PanelShape kBanner{{1.2f, 0.4f}, -0.84f, 0.07f, {1.04f, 0.18f}};

Panel panel(SceneBuilder& b, ObjectRef templates, const std::string& name, const Phrase* title, Color color,
            float depth, const PanelShape& shape = {}) {
    ObjectBuilder p = b.object(name, templates);
    p.layer(World::kLayerUI);
    p.add<PanelFit>([&](PanelFit& f) {
        f.middle = shape.y;
        f.half = shape.size.y / 2;
        f.lowest = shape.lowestButton;
    });
    ObjectBuilder face = p.child("face");
    face.layer(World::kLayerUI).at({0, shape.y, depth});
    face.add<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = "panel";
        s.color = color;
        s.boundsSize = vec3(shape.size, 0.01f);
    });
    if (title) {
        ObjectBuilder t = face.child("title");
        t.layer(World::kLayerUI).at({0, shape.titleY, -0.01f});
        label(t, title->en, 0.09f);
        translated(t, *title);
        fitLabel(t, shape.titleBox.x, shape.titleBox.y);
    }
    return Panel{p.ref(), face};
}

// Match panels show while the match may be held (time scale 0): their buttons are pressable at once.
ObjectBuilder matchButton(ObjectBuilder parent, const std::string& name, vec3 at, vec2 size, const Phrase& text) {
    ObjectBuilder b = button(parent, name, at, size, text.en, "Button", false);
    if (ObjectRef l = b.obj().findChild("label"); l.exists()) {
        ObjectBuilder lb(b.obj().world(), l);
        translated(lb, text);
        fitCaption(lb, size);
    }
    return b;
}

// A panel or pop-up draws above every label, arrow and rank row of the match (and its opaque
// face hides them); within the panel its parts keep their own order.
constexpr int kPanelOrder = 200;
void drawAboveTheInterface(ObjectRef root) {
    SceneObject* o = root.get();
    if (!o) return;
    for (auto& c : o->components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->sortingOrder += kPanelOrder;
    for (ObjectRef child : o->children()) drawAboveTheInterface(child);
}

// Those cloned at the camera sit 2 units in front of it; those cloned under "GUI" are already there.
constexpr float kAtCamera = 2.0f;

// Half time: the match still runs, so a strip with the seconds left, not a screen-filling panel.
ObjectRef halfTimePanel(SceneBuilder& b, ObjectRef templates) {
    Panel p = panel(b, templates, "halfTimeGo", &phrase::halfTimeIn(), rgb(0x263238), kAtCamera, kBanner);
    ObjectBuilder s = p.face.child("t_timerHalf");
    s.layer(World::kLayerUI).at({0, -0.1f, -0.01f});
    label(s, "5 sec", 0.065f);
    return p.root;
}

ObjectRef tapToContinuePanel(SceneBuilder& b, ObjectRef templates) {
    return panel(b, templates, "tapToContinue", &phrase::halfTimeTap(), rgb(0x263238), kAtCamera,
                 PanelShape{{1.2f, 0.4f}, kBanner.y, 0, {1.04f, 0.34f}})
        .root;
}

// The offer of a bigger crowd for the second half.
ObjectRef secondHalfOfferPanel(SceneBuilder& b, ObjectRef templates) {
    Panel p = panel(b, templates, "rewardCrowdGame", &phrase::secondHalfOffer(), rgb(0x37474f), kAtCamera,
                    PanelShape{{1.2f, 0.76f}, -0.74f, 0.2f, {1.04f, 0.24f}, 0.14f});
    matchButton(p.face, "b_crowd", {0, -0.05f, -0.02f}, {0.7f, 0.18f}, phrase::watchVideo());
    matchButton(p.face, "b_nocrowd", {0, -0.26f, -0.02f}, {0.5f, 0.14f}, phrase::noThanks());
    return p.root;
}

// The match's result. Top to bottom: the title, the place, the gold won (beside a coin), the two buttons.
ObjectRef resultPanel(SceneBuilder& b, ObjectRef templates) {
    Panel p = panel(b, templates, "EndLevel", &phrase::matchOver(), rgb(0x37474f), 0,
                    PanelShape{{1.2f, 1.6f}, 0, 0.64f, {1.04f, 0.2f}, 0.14f});
    ObjectBuilder root(b.world(), p.root);
    root.add<EndLevel>();
    root.add<AudioSource>([](AudioSource& a) {
        a.clip = "result";
        a.playOnCreate = true;
    });
    // how the match ended, under the title
    ObjectBuilder ending = root.child("t_ending");
    ending.layer(World::kLayerUI).at({0, 0.47f, -0.01f});
    label(ending, "", 0.042f, rgb(0xffffff));
    ObjectBuilder place = root.child("place");
    place.layer(World::kLayerUI).at({0, 0.3f, -0.01f});
    label(place, "-", 0.11f, rgb(0xffd54f));
    place.add<YourPlace>();
    ObjectBuilder coins = root.child("t_yourCoins");
    coins.layer(World::kLayerUI).at({0.1f, 0.08f, -0.01f});
    label(coins, "0", 0.1f, rgb(0xffe082));
    coins.add<CoinCounter>();
    coins.add<AudioSource>([](AudioSource& a) { a.clip = "coin"; });  // at each coin's landing
    // the won gold rises from the panel's foot into the counter, coin by coin
    ObjectBuilder coin = root.child("flyingCoin");
    coin.layer(World::kLayerUI).inactive().add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "coin";
        s.boundsSize = vec3(0.1f, 0.1f, 0.01f);
        s.sortingOrder = 10;  // over the panel's labels and buttons
    });
    coin.add<CoinsEffect>([](CoinsEffect& c) { c.targetName = "t_yourCoins"; });
    root.add<GoldPayout>([&](GoldPayout& g) {
        g.coin = coin.ref();
        g.counter = coins.ref();
        g.from = vec3(0, -0.72f, -0.03f);
        g.spread = 0.6f;
    });
    root.child("coinIcon", [](ObjectBuilder& o) {
        o.layer(World::kLayerUI).at({-0.36f, 0.08f, -0.01f}).add<SpriteRenderer>([](SpriteRenderer& s) {
            s.sprite = "coin";
            s.boundsSize = vec3(0.14f, 0.14f, 0.01f);
        });
    });
    matchButton(root, "b_receivex2", {0, -0.17f, -0.02f}, {0.7f, 0.18f}, phrase::doubleGold());
    // after a loss: how it happened (hidden after a match that ran out of time)
    matchButton(root, "b_seeHow", {0, -0.4f, -0.02f}, {0.5f, 0.14f}, phrase::seeHow());
    matchButton(root, "b_toMainMenu", {0, -0.62f, -0.02f}, {0.5f, 0.14f}, phrase::toMenu());
    return p.root;
}

// The offer of extra time, its seconds running down in a ring.
ObjectRef extraTimePanel(SceneBuilder& b, ObjectRef templates) {
    PanelShape shape;
    shape.lowestButton = 0.14f;
    Panel p = panel(b, templates, "ExtraTime", &phrase::extraTimeOffer(), rgb(0x37474f), 0, shape);
    ObjectBuilder ring = p.face.child("circleGI");
    ring.layer(World::kLayerUI).at({0, 0.25f, -0.01f});
    ring.add<Image>([](Image& i) {
        i.sprite = "ring";
        i.fillAmount = 1;
        i.boundsSize = vec3(0.4f, 0.4f, 0.01f);
    });
    // inside the ring that runs down the offer's seconds: the video's play sign (a media sign:
    // it points the same way in every language)
    p.face.child("playSign", [](ObjectBuilder& o) {
        o.layer(World::kLayerUI).at({0.01f, 0.25f, -0.015f}).add<SpriteRenderer>([](SpriteRenderer& s) {
            s.sprite = "ad_play";
            s.color = Color{1, 1, 1, 0.9f};
            s.boundsSize = vec3(0.2f, 0.2f, 0.01f);
        });
    });
    matchButton(p.face, "b_getit", {0, -0.1f, -0.02f}, {0.7f, 0.18f}, phrase::watchVideo());
    matchButton(p.face, "b_nothx", {0, -0.4f, -0.02f}, {0.5f, 0.14f}, phrase::noThanks());
    return p.root;
}

ObjectRef pausePanel(SceneBuilder& b, ObjectRef templates) {
    Panel p = panel(b, templates, "pausePanel", &phrase::paused(), rgb(0x37474f), 0,
                    PanelShape{{1.2f, 0.7f}, -0.74f, 0.21f, {1.04f, 0.16f}, 0.14f});
    matchButton(p.face, "b_resume", {0, 0, -0.02f}, {0.7f, 0.18f}, phrase::resume());
    matchButton(p.face, "b_toMainMenu", {0, -0.22f, -0.02f}, {0.5f, 0.14f}, phrase::toMenu());
    return p.root;
}

}  // namespace

Panels buildPanels(SceneBuilder& b, ObjectRef templates) {
    Panels out;
    out.halfTimeGo = halfTimePanel(b, templates);
    out.tapToContinue = tapToContinuePanel(b, templates);
    out.rewardCrowdGame = secondHalfOfferPanel(b, templates);
    out.endLevel = resultPanel(b, templates);
    out.extraTimeOffer = extraTimePanel(b, templates);
    out.pause = pausePanel(b, templates);
    for (ObjectRef p :
         {out.halfTimeGo, out.tapToContinue, out.rewardCrowdGame, out.endLevel, out.extraTimeOffer, out.pause})
        drawAboveTheInterface(p);
    return out;
}

}  // namespace pp::scenes::match
