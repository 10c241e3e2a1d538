#pragma once
// A small match scene for the display and camera components: a hero, a main camera, one bot with
// its pet container and a pointer-arrow template.
#include "match/ArrowGUI.h"
#include "match/Bot.h"
#include "match/Controll.h"
#include "scene/Camera.h"
#include "scene/SceneTestUtil.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"

namespace pp::test {

// Records the colour a bot is given.
struct ColorProbe : ComponentOf<ColorProbe> {
    static constexpr const char* kName = "ColorProbe";
    static void messages(MessageTable& t) { t.on("SetColorPets", &ColorProbe::SetColorPets); }
    Color got{0, 0, 0, 0};
    int calls = 0;
    void SetColorPets(Color c) { got = c, ++calls; }
};

struct HudScene : WorldFixture {
    ObjectRef hero, cam, bot, pets, arrowTemplate;
    static constexpr int kPets = 3;

    // A leader that does nothing by itself, so only the component under test acts.
    static void quietLeader(Controll& c) {
        c.clonned = true;
        c.bot = true;
        c.enabled = false;
    }

    void build(vec3 botPos, bool withBot = true) {
        SceneBuilder b(world);
        hero = b.object("Hero").tag("MainMinion").at({0, 0, 0});
        cam = addMainCamera({0, 18, -15.5f}, {50, 0, 0});
        arrowTemplate = b.object("Arrow").inactive().at({0, -50, 0}).child("arrow", [](ObjectBuilder& a) {
            ObjectRef metka = a.child("metka");
            ObjectRef sprite = a.child("sprite").at({0, 2, 0}).add<SpriteRenderer>();
            ObjectRef badge =
                a.child("badge").at({0, 2.2f, 0}).child("count", [](ObjectBuilder& c) { c.add<TextMesh>(); });
            a.add<ArrowGUI>([=](ArrowGUI& g) {
                g.metka = metka;
                g.sprite = sprite;
                g.badge = badge;
            });
        });
        if (!withBot) return;
        ObjectRef templ = arrowTemplate;
        bot = b.object("Bot1")
                  .tag("MainMinion")
                  .at(botPos)
                  .add<Controll>(quietLeader)
                  .add<ColorProbe>()
                  .add<Bot>([=](Bot& c) { c.Arrow = templ; });
        pets = b.object("Bot1Main");
        for (int i = 0; i < kPets; ++i) b.object("pet" + std::to_string(i), pets);
    }

    Bot& botc() { return *obj(bot).get<Bot>(); }
    Controll& leader() { return *obj(bot).get<Controll>(); }
    int activePets() {
        int n = 0;
        for (auto p : obj(pets).children()) n += obj(p).activeSelf();
        return n;
    }
    ObjectRef arrowRoot() {
        for (auto c : obj(cam).children()) return c;
        return {};
    }
    ArrowGUI* arrow() {
        ObjectRef r = arrowRoot();
        if (!r.exists() || obj(r).childCount() == 0) return nullptr;
        return obj(obj(r).child(0)).get<ArrowGUI>();
    }
};

}  // namespace pp::test
