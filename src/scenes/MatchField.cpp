// The match's field: the ground and its fence, the scenery and its generators, ground patches and spawn points.
#include "scenes/MatchParts.h"

#include <cmath>
#include <vector>

#include "match/DestroyFar.h"
#include "match/GenerateEvnironment.h"
#include "match/GrassDirtScale.h"
#include "match/MainSystem.h"
#include "scene/BoxCollider.h"
#include "scene/CircleCollider.h"
#include "scenes/Decor.h"
#include "scenes/Prefabs.h"

namespace pp::scenes::match {

namespace {

// The ground and the fence round it.
void groundAndFence(SceneBuilder& b) {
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
}

// Scenery templates: bush, tree, rock, flowers.
std::vector<ObjectRef> sceneryTemplates(SceneBuilder& b, ObjectRef templates) {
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
    return scenery;
}

// Scenery generators on a loose ring of spots around the beds.
void sceneryGenerators(SceneBuilder& b, const std::vector<ObjectRef>& scenery) {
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
}

void groundPatches(SceneBuilder& b) {
    for (int i = 0; i < 40; ++i) {
        vec3 at(float((i * 53) % 90) - 45, 0.3f, float((i * 29) % 90) - 45);
        ObjectBuilder patch = b.object(i % 2 ? "grass" : "dirt").at(at).scale(3);
        prop(patch, i % 2 ? "grass_patch" : "dirt_patch");
        patch.add<GrassDirtScale>();
    }
}

}  // namespace

void buildField(SceneBuilder& b, ObjectRef templates) {
    groundAndFence(b);
    std::vector<ObjectRef> scenery = sceneryTemplates(b, templates);
    sceneryGenerators(b, scenery);
    groundPatches(b);
    buildWoods(b, kHalfField);
}

// Boost spawn points and leader spawn points.
void buildSpawnPoints(SceneBuilder& b) {
    for (int i = 0; i < MainSystem::kBoostPoints; ++i) {
        float a = float(i) / float(MainSystem::kBoostPoints) * 6.2831853f;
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

}  // namespace pp::scenes::match
