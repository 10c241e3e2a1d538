// The match's creatures: the pet template, the ten leaders with their count boxes, and the farmers.
#include "scenes/MatchParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "match/ArrowGUI.h"
#include "match/Bot.h"
#include "match/Controll.h"
#include "match/CountPetsBox.h"
#include "match/Farmer.h"
#include "match/Minion.h"
#include "match/Names.h"
#include "match/OnTextLayer.h"
#include "platform/Device.h"
#include "scene/Animation.h"
#include "scene/AudioSource.h"
#include "scene/CircleCollider.h"
#include "scene/MeshRenderer.h"
#include "scene/Rigidbody.h"
#include "scene/SpriteRenderer.h"
#include "scenes/LabelFit.h"
#include "scenes/Meshes.h"
#include "scenes/Palette.h"
#include "scenes/Prefabs.h"
#include "scenes/SkinCatalogue.h"
#include "scenes/Translations.h"

namespace pp::scenes::match {

namespace {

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
    // the plate, like its texts, stays readable over what stands in front (below the texts)
    box.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "count_bg";
        s.boundsSize = vec3(1.4f, 0.56f, 0.01f);
        s.sortingOrder = OnTextLayer::kDefaultOrder - 10;
    });
    ObjectBuilder score = box.child("scoreBox");
    score.add<SpriteRenderer>([](SpriteRenderer& s) {  // the same plate: the two read as one box
        s.sprite = "score_bg";
        s.boundsSize = vec3(1.4f, 0.56f, 0.01f);
        s.sortingOrder = OnTextLayer::kDefaultOrder - 9;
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

// The arrow template on the interface plane; each bot clones its own.
ObjectRef botArrow(SceneBuilder& b, ObjectRef templates) {
    ObjectBuilder root = b.object("arrowRoot", templates);
    ObjectBuilder a = root.child("arrow");
    a.layer(World::kLayerUI);
    ObjectBuilder sprite = a.child("sprite");
    sprite.layer(World::kLayerUI).at({0, 0.45f, 2});
    sprite.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "arrow";
        s.boundsSize = vec3(0.1f, 0.1f, 0.01f);
    });
    // beyond the tip, the bot's crowd on a dark disc, kept upright by the arrow
    ObjectBuilder badge = a.child("badge");
    badge.layer(World::kLayerUI).at({0, 0.54f, 2});
    badge.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "informer";
        s.color = rgb(0x263238, 0.85f);
        s.boundsSize = vec3(0.09f, 0.09f, 0.01f);
    });
    ObjectBuilder count = badge.child("count");
    count.layer(World::kLayerUI).at({0, 0, -0.005f});
    label(count, "", std::max(0.024f, minimumCharacterSize()));  // three digits fit the disc
    ObjectBuilder metka = a.child("metka");
    a.add<ArrowGUI>([&](ArrowGUI& g) {
        g.metka = metka.ref();
        g.sprite = sprite.ref();
        g.badge = badge.ref();
    });
    return root.ref();
}

}  // namespace

// Skins, the pet template, the bots' arrow and the ten leaders (the hero first).
std::vector<ObjectRef> buildLeaders(SceneBuilder& b, ObjectRef templates, vec3 heroStart, const Interface& ui) {
    buildSkinCatalogue(b, templates);
    ObjectRef pet = petTemplate(b, templates);
    ObjectRef arrow = botArrow(b, templates);
    std::vector<ObjectRef> leaders;
    leaders.push_back(leader(b, "Hero", heroStart, false, pet, {}, ui.joystick, ui.knob));
    const char* botNames[] = {"1Bot", "2Bot", "3Bot", "4Bot", "5Bot", "6Bot", "7Bot", "8Bot", "9Bot"};
    for (int i = 0; i < 9; ++i)
        leaders.push_back(leader(b, botNames[i], vec3(0, 0, 20.0f + float(i)), true, pet, arrow, {}, {}));
    return leaders;
}

// A farmer's mark at the screen's edge, on the interface plane, hidden until it walks in from off
// the screen. The marks' holder is turned half round (and each mark back) so that a mirrored
// layout leaves them where the farmers are.
ObjectRef farmerEdgeMark(SceneBuilder& b, ObjectRef holder) {
    ObjectBuilder m = b.object("farmerEdgeMark", holder).layer(World::kLayerUI).at(Farmer::kHiddenLocal);
    m.rot({0, 0, 180});
    m.add<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = "alert";
        s.color = rgb(0xe53935);
        s.boundsSize = vec3(0.13f, 0.13f, 0.01f);
        s.sortingOrder = 30;  // over the arrows
    });
    return m.ref();
}

void buildFarmers(SceneBuilder& b, ObjectRef camera) {
    ObjectRef marks = b.object("farmerMarks", camera).layer(World::kLayerUI).rot({0, 0, 180}).ref();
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
        ObjectRef edge = farmerEdgeMark(b, marks);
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
            fa.edgeMark = edge;
        });
    }
}

}  // namespace pp::scenes::match
