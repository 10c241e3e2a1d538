// The match scene "game": a fenced 100 x 100 field with garden beds, scenery, boost spawn points,
// the hero and nine bots, farmers, the match controller, the interface and every template.
#include <cmath>
#include <string>

#include "match/ArrowGUI.h"
#include "match/Bot.h"
#include "match/CameraMovement.h"
#include "match/CoinsEffect.h"
#include "match/Controll.h"
#include "match/CountPetsBox.h"
#include "match/DestroyFar.h"
#include "match/EndLevel.h"
#include "match/Farmer.h"
#include "match/GenerateEvnironment.h"
#include "match/GoAwayCoordinate999.h"
#include "match/GoldPayout.h"
#include "match/Gradka.h"
#include "match/GrassDirtScale.h"
#include "match/MainSystem.h"
#include "match/Minion.h"
#include "match/Names.h"
#include "match/OnBoost.h"
#include "match/OnFood.h"
#include "match/OnTextLayer.h"
#include "match/ParticlesBase.h"
#include "match/Rotate.h"
#include "match/YourPlace.h"
#include "match/guiRankSystem.h"
#include "match/textCountPet.h"
#include "platform/Device.h"
#include "scene/Animation.h"
#include "scene/AudioSource.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/CircleCollider.h"
#include "scene/Image.h"
#include "scene/Joystick.h"
#include "scene/MeshRenderer.h"
#include "scene/ParticleEffect.h"
#include "scene/Rigidbody.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scenes/BotNames.h"
#include "scenes/Decor.h"
#include "scenes/EdgeAnchor.h"
#include "scenes/LabelFit.h"
#include "scenes/Meshes.h"
#include "scenes/Palette.h"
#include "scenes/Prefabs.h"
#include "scenes/ReadingOrder.h"
#include "scenes/Scenes.h"
#include "scenes/SkinCatalogue.h"
#include "scenes/Translations.h"
#include "services/CoinCounter.h"

namespace pp::scenes {

namespace {

constexpr float kHalfField = 50;
constexpr int kLayerBotPets = 8;
constexpr int kLayerHeroPets = 9;

// Level settings: brisk but readable on a phone.
constexpr float kHeroSpeed = 5.2f;
constexpr float kBotSpeed = 4.6f;
constexpr float kCameraFollow = 4.0f;

ObjectBuilder sound(SceneBuilder& b, const std::string& name, const std::string& clip, bool loop = false,
                    bool autoplay = false) {
    ObjectBuilder s = b.object(name).at({0, -200, 0});
    s.add<AudioSource>([&](AudioSource& a) {
        a.clip = clip;
        a.loop = loop;
        a.playOnCreate = autoplay;
    });
    return s;
}

ObjectBuilder effect(SceneBuilder& b, ObjectRef parent, const std::string& name, const std::string& kind,
                     float lifetime) {
    ObjectBuilder e = b.object(name, parent);
    e.add<ParticleEffect>([&](ParticleEffect& p) {
        p.effect = kind;
        p.lifetime = lifetime;
    });
    return e;
}

// The pet: body and backpack wear the leader's skin; the shield shows during a shield boost.
ObjectRef petTemplate(SceneBuilder& b, ObjectRef templates) {
    ObjectBuilder pet = b.object("pet", templates);
    pet.tag("Untagged").layer(kLayerBotPets);
    ObjectBuilder body = pet.child("body");
    body.add<MeshRenderer>([](MeshRenderer& r) {
        r.mesh = "pet_body";
        r.skinned = true;
        // body and trim come from the leader's skin; the eyes stay dark
        r.materials = {Material{"body", {}}, Material{"trim", {}}, Material{"eyes", rgb(int(palette::kInk))}};
        meshBounds(r.mesh, r.boundsCenter, r.boundsSize);
    });
    body.add<Animation>([](Animation& a) { a.enabled = false; });
    ObjectBuilder pack = pet.child("backpack");
    pack.at({0, 0.3f, -0.2f});
    pack.add<MeshRenderer>([](MeshRenderer& r) {
        r.mesh = "pet_backpack";
        r.materials = {Material{"backpack", {}}};
        meshBounds(r.mesh, r.boundsCenter, r.boundsSize);
    });
    pack.add<Animation>([](Animation& a) { a.enabled = false; });
    ObjectBuilder shield = pet.child("shieldEffect");
    shield.at({0, 0.36f, 0});
    shield.add<MeshRenderer>([](MeshRenderer& r) {
        r.mesh = "bubble";
        r.materials = {Material{"shield", Color{0.4f, 0.8f, 1, 0.4f}}};
    });
    pet.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.32f; });
    pet.add<Rigidbody>([](Rigidbody& r) { r.mass = 0.1f; });
    pet.add<Minion>([&](Minion& m) {
        m.enabled = false;  // bound and enabled by its leader
        m.body = body.ref();
        m.backpack = pack.ref();
        m.shieldEffect = shield.ref();
    });
    return pet.ref();
}

// The pet-count box over a leader's head: count label, name label, boost icon, shield visual.
struct LeaderParts {
    ObjectRef box, score, count, name;
};

LeaderParts countBox(ObjectBuilder& leader) {
    LeaderParts p;
    ObjectBuilder box = leader.child("countBox");
    // tipped back to face the camera looking down on the field, so the count reads at a glance
    box.at({0, 2, 0}).rot({std::atan2(18.0f, 15.5f) * 57.29578f, 0, 0});
    box.add<CountPetsBox>();
    box.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "count_bg";
        s.boundsSize = vec3(1.4f, 0.56f, 0.01f);
    });
    ObjectBuilder score = box.child("scoreBox");
    score.add<SpriteRenderer>([](SpriteRenderer& s) {  // the same plate: the two read as one box
        s.sprite = "score_bg";
        s.boundsSize = vec3(1.4f, 0.56f, 0.01f);
    });
    ObjectBuilder count = box.child("count");
    label(count, "0", 0.21f);  // four digits fit the box
    count.add<OnTextLayer>();
    ObjectBuilder name = box.child("name");
    name.at({0, 0.62f, 0});
    label(name, "", 0.2f);
    name.add<OnTextLayer>();
    box.child("boostIco", [](ObjectBuilder& o) { o.at({1.0f, 0, 0}).add<SpriteRenderer>(); });
    box.child("shieldEffect", [](ObjectBuilder& o) {
        // a bubble around the whole leader, hanging from the box over its head
        o.at({0, -0.95f, 0}).scale(2.3f);
        o.add<MeshRenderer>([](MeshRenderer& r) {
            r.mesh = "bubble";
            r.materials = {Material{"shield", Color{0.4f, 0.8f, 1, 0.4f}}};
        });
    });
    p.box = box.ref();
    p.score = score.ref();
    p.count = count.ref();
    p.name = name.ref();
    return p;
}

ObjectRef leader(SceneBuilder& b, const std::string& name, vec3 at, bool isBot, ObjectRef pet, ObjectRef arrow,
                 ObjectRef joyBase, ObjectRef joyKnob) {
    ObjectBuilder l = b.object(name).tag("MainMinion").at(at);
    // the ring on the ground under the leader (its figure is the skin): the hero's glows
    prop(l, "leader", vec3(1, 1.8f, 1));
    l.obj().get<MeshRenderer>()->materials[0].color = rgb(int(isBot ? palette::kBotRing : palette::kHeroRing));
    LeaderParts parts = countBox(l);
    l.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.6f; });
    l.add<Rigidbody>([](Rigidbody& r) { r.mass = 1; });
    l.add<AudioSource>([](AudioSource& a) { a.clip = "win"; });
    if (isBot) {
        l.add<Names>();  // before the leader: it names the bot in its creation step
        l.add<Bot>([&](Bot& bot) { bot.Arrow = arrow; });
    }
    l.add<Controll>([&](Controll& c) {
        c.minionPrabaf = pet;
        c.maxMinions = 150;
        c.bot = isBot;
        c.speed = isBot ? kBotSpeed : kHeroSpeed;
        c.JoystickBase = joyBase;
        c.Stick = joyKnob;
        c.countPetsBox = parts.box;
        c.score_box = parts.score;
        c.text = parts.count;
        c.textName = parts.name;
        if (!isBot) c.nameIfNone = inLanguage(phrase::you(), device::language());
    });
    return l.ref();
}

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
};
// A strip below the rank board, for what shows while the match runs on or waits for a tap.
constexpr PanelShape kBanner{{1.2f, 0.4f}, 0.3f, 0.07f, {1.04f, 0.18f}};

Panel panel(SceneBuilder& b, ObjectRef templates, const std::string& name, const Phrase* title, Color color,
            float depth, const PanelShape& shape = {}) {
    ObjectBuilder p = b.object(name, templates);
    p.layer(World::kLayerUI);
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

// Particle effects, sounds and the floating pet-count label shared by the whole match.
struct SharedEffects {
    ObjectRef deathPuff, respawnPuff, vanishPuff, boostBurst, foodBurst;
};

SharedEffects buildSharedEffects(SceneBuilder& b, ObjectRef templates) {
    SharedEffects fx;
    fx.deathPuff = effect(b, templates, "deathPuff", "puff_grey", 1.0f);
    fx.respawnPuff = effect(b, templates, "respawnPuff", "sparkle", 0.8f);
    fx.vanishPuff = effect(b, templates, "vanishPuff", "puff_white", 1.0f);
    fx.boostBurst = effect(b, templates, "boostBurst", "burst", 1.0f);
    for (const char* shared : {"newPetEffect", "killEffect"}) {
        ObjectBuilder e = b.object(shared).at({999, 999, 999});
        e.add<ParticleEffect>([&](ParticleEffect& p) { p.effect = shared; });
        e.add<GoAwayCoordinate999>();
    }
    {
        ObjectBuilder t = b.object("textCountPet").at({0, -300, 0});
        label(t, "", 0.35f, rgb(0xffffff));
        t.add<textCountPet>();
        t.add<OnTextLayer>();
    }
    for (int i = 1; i <= 11; ++i) sound(b, "voice" + std::to_string(i), "voice" + std::to_string(i));
    sound(b, "wohoo", "wohoo");
    sound(b, "ouch", "ouch");
    sound(b, "DefeatSound", "defeat");
    sound(b, "Music", "music", true, true);
    sound(b, "petEaten", "chomp");
    sound(b, "petLost", "pet_lost");
    fx.foodBurst = effect(b, templates, "foodBurst", "crumbs", 0.6f);
    return fx;
}

// ---- interface panels

struct Interface {
    ObjectRef camera, joystick, knob;
};

// The camera over the hero's start, the joystick and the labels on the interface plane.
Interface buildCameraAndHud(SceneBuilder& b, vec3 heroStart) {
    Interface ui;
    ObjectBuilder cam = b.object("Main Camera").tag("MainCamera").at(heroStart + CameraMovement::kOffset);
    cam.rot({std::atan2(18.0f, 15.5f) * 57.29578f, 0, 0});
    cam.add<Camera>([](Camera& c) { c.fieldOfView = 60; });
    cam.add<CameraMovement>([](CameraMovement& c) { c.speed = kCameraFollow; });
    cam.add<AudioSource>([](AudioSource& a) { a.clip = "eat"; });
    // the top bar and every panel shown at the camera or at "GUI" read in the language's order
    cam.add<ReadingOrder>();
    ui.camera = cam.ref();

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
    rim.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "ring";
        s.color = Color{1, 1, 1, 0.55f};
        s.boundsSize = vec3(1.3f, 1.3f, 0.01f);
        s.sortingOrder = 40;
    });
    ObjectBuilder face = joy.child("knobFace");
    face.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "informer";
        s.color = Color{1, 0.84f, 0.31f, 0.95f};
        s.boundsSize = vec3(0.5f, 0.5f, 0.01f);
        s.sortingOrder = 41;
    });
    joy.obj().get<Joystick>()->rim = rim.ref();
    joy.obj().get<Joystick>()->knobFace = face.ref();
    ui.joystick = joy.ref();
    ui.knob = knob.ref();

    // interface plane, 2 units in front of the camera
    b.object("GUI", ui.camera).layer(World::kLayerUI).at({0, 0, 2});
    // the clock top right, beside the rank board
    ObjectBuilder t = b.object("t_timer", ui.camera).layer(World::kLayerUI).at({0.38f, 1.04f, 2});
    t.add<EdgeAnchor>();  // the top edge on a tall phone too
    label(t, "2:00", 0.09f);
    ObjectBuilder tut = b.object("tutorial", ui.camera).layer(World::kLayerUI).at({0, -0.5f, 2});
    label(tut, phrase::tutorial().en, 0.06f);
    translated(tut, phrase::tutorial());
    fitLabel(tut, 1.15f, 0.3f);
    // the pause button in the top bar, between the rank board and the clock
    ObjectBuilder pauseButton = button(b.object("pauseHolder", ui.camera).layer(World::kLayerUI).at({0, 1.06f, 2}),
                                       "b_pause", {0, 0, 0}, {0.13f, 0.13f}, "", "Button", false);
    pauseButton.obj().get<SpriteRenderer>()->sprite = "icon_pause";
    pauseButton.obj().parent()->add<EdgeAnchor>();
    // the count-down before a paused match runs on
    ObjectBuilder count = b.object("t_resumeCount", ui.camera).layer(World::kLayerUI).at({0, 0.5f, 2});
    label(count, "", 0.2f, rgb(0xffd54f));
    ObjectBuilder extra = b.object("extraTime", ui.camera).layer(World::kLayerUI).at({0.38f, 0.9f, 2});
    extra.add<EdgeAnchor>();
    label(extra, phrase::extraTimeSign().en, 0.08f, rgb(0xffd54f));
    translated(extra, phrase::extraTimeSign());
    fitLabel(extra, 0.48f, 0.12f);
    return ui;
}

struct Panels {
    ObjectRef halfTimeGo, tapToContinue, rewardCrowdGame, endLevel, extraTimeOffer, pause;
};

// Panel templates: those cloned at the camera sit 2 units in front of it; those cloned under
// "GUI" are already there.
Panels buildPanels(SceneBuilder& b, ObjectRef templates) {
    World& w = b.world();
    constexpr float kAtCamera = 2.0f;
    Panels out;
    {
        // the match still runs: a strip, not a screen-filling panel
        Panel p = panel(b, templates, "halfTimeGo", &phrase::halfTimeIn(), rgb(0x263238), kAtCamera, kBanner);
        ObjectBuilder s = p.face.child("t_timerHalf");
        s.layer(World::kLayerUI).at({0, -0.1f, -0.01f});
        label(s, "5 sec", 0.065f);
        out.halfTimeGo = p.root;
    }
    out.tapToContinue = panel(b, templates, "tapToContinue", &phrase::halfTimeTap(), rgb(0x263238), kAtCamera,
                              PanelShape{{1.2f, 0.4f}, 0.3f, 0, {1.04f, 0.34f}})
                            .root;
    {
        Panel p = panel(b, templates, "rewardCrowdGame", &phrase::secondHalfOffer(), rgb(0x37474f), kAtCamera,
                        PanelShape{{1.2f, 0.9f}, -0.35f, 0.3f, {1.04f, 0.26f}});
        matchButton(p.face, "b_crowd", {0, 0, -0.02f}, {0.7f, 0.18f}, phrase::watchVideo());
        matchButton(p.face, "b_nocrowd", {0, -0.3f, -0.02f}, {0.5f, 0.14f}, phrase::noThanks());
        out.rewardCrowdGame = p.root;
    }
    {
        // top to bottom: the title, the place, the gold won (beside a coin), the two buttons
        Panel p = panel(b, templates, "EndLevel", &phrase::matchOver(), rgb(0x37474f), 0,
                        PanelShape{{1.2f, 1.6f}, 0, 0.64f, {1.04f, 0.2f}});
        ObjectBuilder root(w, p.root);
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
        matchButton(root, "b_receivex2", {0, -0.2f, -0.02f}, {0.7f, 0.18f}, phrase::doubleGold());
        matchButton(root, "b_toMainMenu", {0, -0.5f, -0.02f}, {0.5f, 0.14f}, phrase::toMenu());
        out.endLevel = p.root;
    }
    {
        Panel p = panel(b, templates, "ExtraTime", &phrase::extraTimeOffer(), rgb(0x37474f), 0);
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
        out.extraTimeOffer = p.root;
    }
    {
        Panel p = panel(b, templates, "pausePanel", &phrase::paused(), rgb(0x37474f), 0,
                        PanelShape{{1.2f, 0.9f}, 0, 0.25f, {1.04f, 0.2f}});
        matchButton(p.face, "b_resume", {0, -0.02f, -0.02f}, {0.7f, 0.18f}, phrase::resume());
        matchButton(p.face, "b_toMainMenu", {0, -0.28f, -0.02f}, {0.5f, 0.14f}, phrase::toMenu());
        out.pause = p.root;
    }
    for (ObjectRef p :
         {out.halfTimeGo, out.tapToContinue, out.rewardCrowdGame, out.endLevel, out.extraTimeOffer, out.pause})
        drawAboveTheInterface(p);
    return out;
}

// The rank board on the interface plane and the crown over the leading crowd.
void buildRankBoard(SceneBuilder& b, ObjectRef camera, const std::vector<ObjectRef>& leaders) {
    // the crown object follows the leader's feet; its model floats over the name label and turns
    ObjectBuilder crown = b.object("crown").at({0, 2.6f, 0});
    ObjectBuilder crownModel = crown.child("model");
    crownModel.at({0, 3.75f, 0}).scale(1.3f);  // above the name plate, which stays readable
    prop(crownModel, "crown");
    crownModel.add<Animation>([](Animation& a) { a.clip = "spin"; });
    // top left of the interface plane (half extents 0.65 x 1.15 on a portrait screen), a third
    // of the screen wide; the rows sit 0.5 apart in the board's own units
    constexpr float kBoardScale = 0.12f;
    // its rows' text at the readable floor of the interface plane
    const float rowText = std::max(0.165f, minimumCharacterSize() / kBoardScale);
    ObjectBuilder board =
        b.object("rankBoard", camera).layer(World::kLayerUI).at({-0.41f, 1.095f, 2}).scale(kBoardScale);
    board.add<EdgeAnchor>();
    std::vector<ObjectRef> rows;
    for (int i = 0; i < 10; ++i) {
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
            label(o, "", rowText);
        });
        row.child("count", [&](ObjectBuilder& o) {
            o.layer(World::kLayerUI).at({-1.35f, 0, -0.01f});
            label(o, "0", rowText);
        });
        rows.push_back(row.ref());
    }
    board.add<guiRankSystem>([&](guiRankSystem& g) {
        g.crown = crown.ref();
        g.unitsGUI = rows;
        g.units = leaders;
        g.unitsTemp = std::vector<ObjectRef>(10);
        g.unitsScore = std::vector<int>(10, 0);
        // a name fits between the count and the row's right end; a long one shrinks, then ends in "…"
        g.nameWidth = 2.3f;
        g.nameMinSize = rowText;
    });
}

// ---- pickups

struct Boosts {
    std::vector<ObjectRef> templates;
    ObjectRef speedIcon;
};

// Boost templates (speed, shield, crowd) and the speed icon shown over a boosted leader.
Boosts buildBoosts(SceneBuilder& b, ObjectRef templates, ObjectRef burst) {
    Boosts out;
    ObjectBuilder ico = b.object("speedIcon", templates);
    ico.add<SpriteRenderer>([](SpriteRenderer& s) { s.sprite = "boost_speed"; });
    out.speedIcon = ico;
    const char* kinds[] = {"speedUp", "shield", "crowd"};
    for (int i = 0; i < 3; ++i) {
        ObjectBuilder bo = b.object(kinds[i], templates);
        prop(bo, std::string("boost_") + kinds[i]);
        bo.add<Rotate>([](Rotate& r) { r.rotRate = {0, 90, 0}; });
        bo.add<Animation>([](Animation& an) { an.clip = "hover"; });  // floats over the grass
        bo.add<CircleCollider>([](CircleCollider& c) {
            c.isTrigger = true;
            c.radius = 0.7f;
        });
        bo.add<AudioSource>([&](AudioSource& a) { a.clip = std::string("boost_") + kinds[i]; });  // its own sound
        bo.add<OnBoost>([&](OnBoost& o) {
            o.nameBoost = kinds[i];
            o.effect = burst;
        });
        out.templates.push_back(bo.ref());
    }
    return out;
}

// Food set templates and the garden beds that grow them.
void buildGardens(SceneBuilder& b, ObjectRef templates, ObjectRef burst) {
    std::vector<ObjectRef> foodSets;
    for (int k = 0; k < 3; ++k) {
        ObjectBuilder set = b.object("foodSet" + std::to_string(k), templates);
        int n = 5 + 2 * k;
        for (int i = 0; i < n; ++i) {
            float a = float(i) / float(n) * 6.2831853f;
            float r = 0.6f + 0.5f * float(i % 2);
            ObjectBuilder food = set.child("food");
            food.tag("Food").at({std::cos(a) * r, 0.2f, std::sin(a) * r});
            prop(food, k == 0 ? "carrot" : k == 1 ? "cabbage" : "apple", vec3(0.4f));
            food.add<Animation>([](Animation& an) {
                an.clip = "hover";
                an.speed = 0.7f;
            });
            food.add<CircleCollider>([](CircleCollider& c) {
                c.isTrigger = true;
                c.radius = 0.3f;
            });
            food.add<OnFood>([&](OnFood& f) { f.effect = burst; });
        }
        foodSets.push_back(set.ref());
    }
    for (int n = 0; n < 24; ++n) {
        int col = n % 6, row = n / 6;
        vec3 at(-37.5f + 15.0f * float(col), 0, -30.0f + 20.0f * float(row) + (col % 2 ? 5.0f : 0.0f));
        ObjectBuilder bed = b.object("gradkaEmpty (" + std::to_string(n) + ")").at(at);
        prop(bed, "garden_bed", vec3(3, 0.3f, 3));
        bed.child("soil", [](ObjectBuilder& s) { prop(s, "soil"); });
        bed.child("holder", [](ObjectBuilder& h) { prop(h, "holder", vec3(1)); });
        bed.add<Gradka>([&](Gradka& g) { g.food = foodSets; });
    }
}

// ---- field and scenery

// The ground, its fence, scenery generators and ground patches.
void buildField(SceneBuilder& b, ObjectRef templates) {
    ObjectBuilder ground = b.object("ground").at({0, -0.5f, 0});
    prop(ground, "ground");
    const float h = kHalfField;
    struct Fence {
        vec3 at;
        vec3 size;
    };
    for (Fence f : {Fence{{0, 0, h}, {2 * h + 2, 1.2f, 1}}, Fence{{0, 0, -h}, {2 * h + 2, 1.2f, 1}},
                    Fence{{h, 0, 0}, {1, 1.2f, 2 * h}}, Fence{{-h, 0, 0}, {1, 1.2f, 2 * h}}}) {
        ObjectBuilder fence = b.object("fence").at(f.at);
        prop(fence, f.size.x > f.size.z ? "fence" : "fence_z");
        fence.add<BoxCollider>([&](BoxCollider& c) { c.size = f.size; });
    }

    // scenery templates: bush, tree, rock, flowers
    std::vector<ObjectRef> scenery;
    struct Kind {
        const char* name;
        int colour;
        float radius;
        bool solid;
    };
    for (Kind k : {Kind{"bush", 0x558b2f, 0.8f, true}, Kind{"tree", 0x2e7d32, 0.6f, true},
                   Kind{"rock", 0x9e9e9e, 0.7f, true}, Kind{"flowers", 0xf06292, 0.5f, false}}) {
        ObjectBuilder s = b.object(k.name, templates);
        // its generator raises a clone 2 units, so the model stands that far below the object
        ObjectBuilder model = s.child("model");
        model.at({0, -2, 0});
        prop(model, k.name);
        s.add<CircleCollider>([&](CircleCollider& c) {
            c.radius = k.radius;
            c.isTrigger = !k.solid;
        });
        s.add<DestroyFar>();
        scenery.push_back(s.ref());
    }
    // scenery generators on a loose ring of spots around the beds
    for (int i = 0; i < 28; ++i) {
        float a = float(i) * 0.224f * 3.14159265f;
        float r = 12.0f + float((i * 37) % 30);
        vec3 at(std::cos(a) * r, 0, std::sin(a) * r);
        at = glm::clamp(at, vec3(-kHalfField + 3), vec3(kHalfField - 3));
        ObjectBuilder g = b.object("generator").at(at);
        // a static trigger: it asks for the scenery standing in it at its own tick
        g.add<CircleCollider>([](CircleCollider& c) {
            c.isTrigger = true;
            c.radius = 1.2f;
        });
        g.add<GenerateEvnironment>([&](GenerateEvnironment& ge) {
            ge.Objects = scenery;
            ge.miniEnv = i % 3 == 0;
        });
    }
    // ground patches
    for (int i = 0; i < 40; ++i) {
        vec3 at(float((i * 53) % 90) - 45, 0.3f, float((i * 29) % 90) - 45);
        ObjectBuilder patch = b.object(i % 2 ? "grass" : "dirt").at(at).scale(3);
        prop(patch, i % 2 ? "grass_patch" : "dirt_patch");
        patch.add<GrassDirtScale>();
    }
    buildWoods(b, kHalfField);
}

// Boost spawn points and leader spawn points.
void buildSpawnPoints(SceneBuilder& b) {
    for (int i = 0; i < 34; ++i) {
        float a = float(i) / 34.0f * 6.2831853f;
        float r = 8.0f + float((i * 11) % 36);
        b.object("itemSpawn").tag("ItemRespawn").at({std::cos(a) * r, 0.5f, std::sin(a) * r});
    }
    // Fair starts: every two points at least 26 apart (a bot needs seconds to reach a hero that
    // has not moved yet), and none where the camera would show a farmer at the start, on
    // screens from 9:20 to 3:4. The centre is not one: tall screens see the north post from it.
    const vec2 starts[] = {{-42, -22}, {-25, -42}, {-24, 42}, {-21, 13}, {-16, -17},
                           {10, -17},  {20, -41},  {20, 14},  {24, 41},  {39, -21}};
    for (vec2 at : starts) b.object("spawn").tag("Respawn").at({at.x, 0, at.y});
}

// ---- leaders and crowds

// Skins, the pet template, the bots' arrow and the ten leaders (the hero first).
std::vector<ObjectRef> buildLeaders(SceneBuilder& b, ObjectRef templates, vec3 heroStart, const Interface& ui) {
    buildSkinCatalogue(b, templates);
    ObjectRef pet = petTemplate(b, templates);
    ObjectRef arrow;
    {
        ObjectBuilder root = b.object("arrowRoot", templates);
        ObjectBuilder a = root.child("arrow");
        a.layer(World::kLayerUI);
        ObjectBuilder sprite = a.child("sprite");
        sprite.layer(World::kLayerUI).at({0, 0.45f, 2});
        sprite.add<SpriteRenderer>([](SpriteRenderer& s) {
            s.sprite = "arrow";
            s.boundsSize = vec3(0.1f, 0.1f, 0.01f);
        });
        ObjectBuilder metka = a.child("metka");
        a.add<ArrowGUI>([&](ArrowGUI& g) {
            g.metka = metka.ref();
            g.sprite = sprite.ref();
        });
        arrow = root;
    }
    std::vector<ObjectRef> leaders;
    leaders.push_back(leader(b, "Hero", heroStart, false, pet, {}, ui.joystick, ui.knob));
    const char* botNames[] = {"1Bot", "2Bot", "3Bot", "4Bot", "5Bot", "6Bot", "7Bot", "8Bot", "9Bot"};
    for (int i = 0; i < 9; ++i)
        leaders.push_back(leader(b, botNames[i], vec3(0, 0, 20.0f + float(i)), true, pet, arrow, {}, {}));
    return leaders;
}

// ---- farmers

void buildFarmers(SceneBuilder& b) {
    struct Post {
        vec3 at;
        float rotate;
        bool quiet;
    };
    for (Post p : {Post{{-40, 0, 40}, 0, false}, Post{{40, 0, 40}, 6, true}, Post{{40, 0, -40}, 0, false},
                   Post{{-40, 0, -40}, 10, true}, Post{{0, 0, 44}, 0, false}}) {
        ObjectBuilder f = b.object("farmer").tag("Farmer").at(p.at);
        prop(f, "farmer", vec3(1, 2, 1));
        f.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.6f; });
        f.add<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
        f.add<AudioSource>([](AudioSource& a) { a.clip = "farmer_call"; });
        ObjectBuilder mark = f.child("alert");
        mark.at({0, 2.9f, 0}).add<SpriteRenderer>([](SpriteRenderer& s) {
            s.sprite = "alert";
            s.color = rgb(0xe53935);
            s.boundsSize = vec3(0.8f, 0.8f, 0.01f);
        });
        f.add<Farmer>([&](Farmer& fa) {
            fa.speedRotate = p.rotate;
            fa.notTurnAtk = p.quiet;
            fa.alert = mark.ref();
        });
    }
}

// The match controller and the effect dispatcher.
void buildMatchController(SceneBuilder& b, const SharedEffects& fx, const Panels& panels, const Boosts& boosts) {
    ObjectBuilder ms = b.object("_MainSystem").at({0, 0, 0});
    ms.add<AudioSource>([](AudioSource& a) { a.clip = "click"; });
    ms.add<MainSystem>([&](MainSystem& m) {
        m.halfTimeGo = panels.halfTimeGo;
        m.tapToContinue = panels.tapToContinue;
        m.rewardCrowdGame = panels.rewardCrowdGame;
        m.EndLevel = panels.endLevel;
        m.ExtraTime = panels.extraTimeOffer;
        m.pausePanel = panels.pause;
        m.Boots = {boosts.speedIcon};
        m.bootsTemplates = boosts.templates;
        m.Effects = {fx.deathPuff, fx.respawnPuff};
        m.gameTimer = 120;
        const std::string lang = device::language();
        m.endingTexts = {inLanguage(phrase::endedByTime(), lang), inLanguage(phrase::endedByFarmer(), lang),
                         inLanguage(phrase::endedByRival(), lang)};
    });
    ms.add<ParticlesBase>([&](ParticlesBase& p) { p.particles = {fx.deathPuff, fx.vanishPuff}; });
}

}  // namespace

void registerMatchScene() {
    World::registerScene("game", [](SceneBuilder& b) {
        World& w = b.world();
        ReadingDepth reading(2);  // the interface plane and the panels shown on it
        Names::setNameList(botNameList());
        guiRankSystem::setTextWidth([](const std::string& text) { return measureText(text).width; });
        // The hero's herd (layer 9) flows through the bots' herds instead of shoving them, so
        // the hero can reach the pets it eats; each herd still spreads against itself.
        w.setLayerCollision(kLayerBotPets, kLayerHeroPets, false);

        // Templates live under an inactive holder: they are never found by name and never run,
        // while their clones come to life.
        ObjectRef templates = b.object("templates").at({0, -1000, 0}).inactive();

        // Creation order is part of a seeded run's outcome: keep it.
        SharedEffects fx = buildSharedEffects(b, templates);
        const vec3 heroStart(0, 0, 0);
        Interface ui = buildCameraAndHud(b, heroStart);
        Panels panels = buildPanels(b, templates);
        Boosts boosts = buildBoosts(b, templates, fx.boostBurst);
        buildMatchController(b, fx, panels, boosts);
        buildField(b, templates);
        buildGardens(b, templates, fx.foodBurst);
        buildSpawnPoints(b);
        std::vector<ObjectRef> leaders = buildLeaders(b, templates, heroStart, ui);
        buildFarmers(b);
        buildRankBoard(b, ui.camera, leaders);
    });
}

}  // namespace pp::scenes
