/*
 * Sets up one world per CrowdScene and hands out references to what it made. A test constructs the
 * scene, calls build() with its leaders, and only then uses probe(), ctl() and sound(), which look
 * up objects that build() creates. Leaders, pets and labels report back through the two probes:
 * CrowdProbe keeps its record on "_MainSystem", while LabelProbe writes to a single list shared by
 * its clones. The scene constructor empties that list, so one scene's labels don't show up in the
 * next.
 */
#pragma once
// A small match scene for leader and pet tests: "_MainSystem" (with a recorder of the messages
// it receives), the skin catalogue, shared effects, the floating-label template, sounds, garden
// beds, a pet template and leaders built on demand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../scene/SceneTestUtil.h"
#include "match/Controll.h"
#include "match/GoAwayCoordinate999.h"
#include "match/MainSystem.h"
#include "match/Minion.h"
#include "match/textCountPet.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/Animation.h"
#include "scene/AudioSource.h"
#include "scene/BoxCollider.h"
#include "scene/CircleCollider.h"
#include "scene/MeshRenderer.h"
#include "scene/Rigidbody.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "services/SkinCollector.h"

namespace pp::test {

// Records what reaches "_MainSystem": the end of the match and effect requests.
class CrowdProbe : public ComponentOf<CrowdProbe> {
public:
    static constexpr const char* kName = "CrowdProbe";
    static void messages(MessageTable& t) {
        t.on("GameFinished", &CrowdProbe::GameFinished);
        t.on("SetPos", &CrowdProbe::SetPos);
        t.on("ClonePart", &CrowdProbe::ClonePart);
    }
    int finished = 0;
    // Sampled inside the handler, because a later look at the world could not tell whether the
    // Hero was still there when the match ended. A second GameFinished overwrites it.
    bool heroPresentAtFinish = false;
    std::vector<vec3> puffs;
    void GameFinished() {
        ++finished;
        heroPresentAtFinish = world().find("Hero").exists();
    }
    void SetPos(vec3 p) { puffs.push_back(p); }
    // Accepts the request and drops its index; tests count effects through the positions in
    // `puffs`.
    void ClonePart(int) {}
};

// Rides on the floating-label template; every clone reports the text it was given.
class LabelProbe : public ComponentOf<LabelProbe> {
public:
    static constexpr const char* kName = "LabelProbe";
    static void messages(MessageTable& t) { t.on("startText", &LabelProbe::startText); }
    // Static, because each clone carries its own LabelProbe and a test has no handle on the
    // clones. The list outlives any one scene.
    static std::vector<std::string>& shown() {
        static std::vector<std::string> v;
        return v;
    }
    void startText(std::string s) { shown().push_back(std::move(s)); }
};

struct LeaderSpec {
    // Leaders left at the defaults would share this name and the origin, so give each further one
    // its own name and place.
    std::string name = "Hero";
    vec3 at{0};
    bool bot = false;
    // The pool holds one pet fewer than this: CrowdWalkTest sets pets + 1 to get exactly `pets`,
    // so 6 gives 5.
    int maxMinions = 6;
    float speed = 0;
    bool staticBody = false;  // no Rigidbody: physics cannot push it
};

struct CrowdScene : WorldFixture {
    ObjectRef mainSystem, petTemplate, deathFx, respFx, killEffect, newPetEffect, bootIcon;
    std::vector<ObjectRef> leaders;

    CrowdScene() {
        installProfile(nullptr);
        LabelProbe::shown().clear();
    }

    CrowdProbe& probe() { return *obj(mainSystem).get<CrowdProbe>(); }
    Controll& ctl(ObjectRef r) { return *obj(r).get<Controll>(); }
    AudioSource& sound(const std::string& name) { return *obj(world.find(name)).get<AudioSource>(); }

    // Builds the shared scene plus the given leaders in one build (creation hooks see everything);
    // `extra` adds more objects to the same build.
    void build(const std::vector<LeaderSpec>& specs, const std::function<void(SceneBuilder&)>& extra = {}) {
        SceneBuilder b(world);
        // Templates and effects stand at y -500 or lower, far from leaders, which start at the
        // origin by default.
        bootIcon =
            b.object("bootIcon").at({0, -500, 0}).add<SpriteRenderer>([](SpriteRenderer& s) { s.sprite = "boost"; });
        deathFx = b.object("deathFx").at({0, -500, 0});
        respFx = b.object("respFx").at({0, -500, 0});
        ObjectRef boot = bootIcon, death = deathFx, resp = respFx;
        mainSystem = b.object("_MainSystem")
                         .add<MainSystem>([&](MainSystem& m) {
                             m.enabled = false;  // only its lists are used here
                             m.Boots = {boot};
                             // Order matters, as the list is read by index: deathFx is 0, respFx
                             // is 1.
                             m.Effects = {death, resp};
                         })
                         .add<CrowdProbe>();

        ObjectBuilder skin = b.object("skin0").at({0, -600, 0});
        skin.child("Cube", [](ObjectBuilder& c) {
            c.add<MeshRenderer>([](MeshRenderer& m) {
                m.skinned = true;
                // Three materials with different names and colours, so a test can tell which one
                // was picked.
                m.materials = {Material{"m0", Color{1, 0, 0, 1}}, Material{"m1", Color{0, 1, 0, 1}},
                               Material{"m2", Color{0, 0, 1, 1}}};
            });
        });
        ObjectRef skinRef = skin;
        b.object("SkinCollector").add<SkinCollector>([&](SkinCollector& s) { s.skins = {skinRef}; });

        killEffect = b.object("killEffect").at({999, 999, 999}).add<GoAwayCoordinate999>();
        newPetEffect = b.object("newPetEffect").at({999, 999, 999}).add<GoAwayCoordinate999>();
        // LabelProbe sits on the template itself, so cloning brings it along and it receives
        // startText next to textCountPet.
        b.object("textCountPet").at({0, -700, 0}).add<TextMesh>().add<textCountPet>().add<LabelProbe>();
        for (const char* s : {"wohoo", "ouch", "DefeatSound", "Music", "EndLevel"}) b.object(s).add<AudioSource>();
        for (int i = 1; i <= 11; ++i) b.object("voice" + std::to_string(i)).add<AudioSource>();
        // Both ends are included: 24 beds, from "gradkaEmpty (0)" at x 100 to "gradkaEmpty (23)"
        // at x 123.
        for (int i = 0; i <= 23; ++i)
            b.object("gradkaEmpty (" + std::to_string(i) + ")").at({100.0f + float(i), 0, 200});

        ObjectBuilder pet = b.object("pet").tag("Untagged").at({-500, 0, -500});
        // The child references are taken first because the Minion setup below stores them.
        ObjectRef body = pet.child("body").add<MeshRenderer>().add<Animation>([](Animation& a) { a.enabled = false; });
        ObjectRef pack =
            pet.child("backpack").add<MeshRenderer>().add<Animation>([](Animation& a) { a.enabled = false; });
        ObjectRef shield = pet.child("shield");
        pet.add<Rigidbody>([](Rigidbody& r) { r.mass = 1; })
            .add<CircleCollider>([](CircleCollider& c) { c.radius = 0.2f; })
            .add<Minion>([&](Minion& m) {
                m.body = body;
                m.backpack = pack;
                m.shieldEffect = shield;
            });
        // Must be set before the loop over leaders, which gives each Controll this template to
        // clone.
        petTemplate = pet;

        // Emptied so that leaders[i] matches specs[i] of the latest build.
        leaders.clear();
        for (const LeaderSpec& s : specs) {
            ObjectBuilder l = b.object(s.name).tag("MainMinion").at(s.at);
            ObjectRef box = l.child("box");
            // A second builder opened on "box", so the icon, shield and labels become its children
            // and not the leader's.
            ObjectBuilder boxB(world, box);
            boxB.add<SpriteRenderer>();
            // Deliberately not the "boost" sprite of bootIcon, so a test can see whether the icon
            // was replaced.
            boxB.child("boostIco").add<SpriteRenderer>([](SpriteRenderer& sp) { sp.sprite = "stale"; });
            boxB.child("shieldEffect");
            ObjectRef label = boxB.child("text").add<TextMesh>();
            ObjectRef nameLabel = boxB.child("textName").add<TextMesh>();
            ObjectRef scoreBox = l.child("score_box").add<SpriteRenderer>();
            ObjectRef templ = petTemplate;
            if (!s.staticBody) l.add<Rigidbody>([](Rigidbody& r) { r.mass = 1; });
            l.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.5f; })
                .add<AudioSource>()
                .add<Controll>([&](Controll& c) {
                    c.minionPrabaf = templ;
                    c.maxMinions = s.maxMinions;
                    c.bot = s.bot;
                    c.speed = s.speed;
                    c.countPetsBox = box;
                    c.score_box = scoreBox;
                    c.text = label;
                    c.textName = nameLabel;
                });
            leaders.push_back(l);
        }
        // Runs last, so `extra` can already use `leaders`, petTemplate and the effect references.
        // An empty function must not be called, hence the check.
        if (extra) extra(b);
    }

    // Active pool objects of a leader.
    int shownPets(ObjectRef leader) {
        int n = 0;
        // exists() comes first: a pool entry may refer to a destroyed object, which must not be
        // asked for its active state.
        for (ObjectRef p : ctl(leader).allMinions)
            if (p.exists() && p->activeSelf()) ++n;
        return n;
    }
    // Holds scaled time: per-frame steps run with dt 0, no physics step.
    void hold() { world.time().timeScale = 0; }
};

// For TEST_F, where GoogleTest makes a new scene for each test; the test still calls build()
// itself. Tests that need several scenes in a loop use CrowdScene directly.
class CrowdFixture : public ::testing::Test, public CrowdScene {};

}  // namespace pp::test
