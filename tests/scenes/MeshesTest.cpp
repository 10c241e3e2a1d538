// The game's own meshes: well formed, present for every name the scenes draw, skins told apart
// by colour, and a busy match frame within its triangle budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "../scene/SceneTestUtil.h"
#include "profile/ProfileStore.h"
#include "scene/MeshRenderer.h"
#include "scenes/Meshes.h"
#include "scenes/Scenes.h"
#include "scenes/SkinCatalogue.h"
#include "scenes/SpriteShapes.h"

using namespace pp;

namespace {

const std::map<std::string, render::MeshData>& meshes() {
    static const std::map<std::string, render::MeshData> byName = [] {
        std::map<std::string, render::MeshData> out;
        for (auto& m : scenes::buildMeshes()) out.emplace(m.name, m);
        return out;
    }();
    return byName;
}

long tris(const std::string& name) {
    auto it = meshes().find(name);
    return it == meshes().end() ? 0 : long(it->second.indices.size() / 3);
}

int maxSlot(const render::MeshData& m) {
    int s = 0;
    for (auto& v : m.vertices) s = std::max(s, int(v.slot));
    return s;
}

// CIE L*a*b* distance of two 0xRRGGBB colours (D65).
float deltaE(uint32_t a, uint32_t b) {
    auto lab = [](uint32_t c) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        float r = lin(float((c >> 16) & 255) / 255), g = lin(float((c >> 8) & 255) / 255),
              bl = lin(float(c & 255) / 255);
        float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.95047f;
        float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
        float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.08883f;
        auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
        return glm::vec3(116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)));
    };
    return glm::distance(lab(a), lab(b));
}

}  // namespace

TEST(Meshes, EveryMeshIsWellFormed) {
    std::set<std::string> names;
    for (const render::MeshData& m : scenes::buildMeshes()) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(names.insert(m.name).second) << "duplicate name";
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (auto& v : m.vertices) {
            EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-3f);
            EXPECT_LT(v.slot, 4);
            EXPECT_TRUE(v.px >= m.minX && v.px <= m.maxX && v.py >= m.minY && v.py <= m.maxY && v.pz >= m.minZ &&
                        v.pz <= m.maxZ);
        }
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            auto p = [&](size_t k) {
                auto& v = m.vertices[m.indices[t + k]];
                return glm::vec3(v.px, v.py, v.pz);
            };
            glm::vec3 n = glm::cross(p(1) - p(0), p(2) - p(0));
            EXPECT_GT(glm::length(n), 1e-7f) << "degenerate triangle " << t / 3;
            // flat shading: the stored normal is the face's own
            auto& v0 = m.vertices[m.indices[t]];
            EXPECT_GT(glm::dot(glm::normalize(n), glm::vec3(v0.nx, v0.ny, v0.nz)), 0.99f) << "triangle " << t / 3;
        }
    }
}

// Every mesh renderer in every scene (templates, skins and clones included) names a mesh that
// exists and gives a material to every slot that mesh uses.
TEST(Meshes, EverySceneMeshExistsAndHasItsMaterials) {
    test::WorldFixture f;
    installProfile(std::make_unique<MemoryProfile>());
    scenes::registerAll();
    for (const char* scene : {scenes::kStartup, "menu", "game"}) {
        f.world.loadSceneNow(scene);
        f.step(3);
        int renderers = 0;
        std::set<std::string> problems;  // one line per object name and mesh, not per clone
        f.world.forEachObject([&](const SceneObject& o) {
            for (auto& c : o.components()) {
                auto* mr = dynamic_cast<const MeshRenderer*>(c.get());
                if (!mr) continue;
                ++renderers;
                auto it = meshes().find(mr->mesh);
                if (it == meshes().end() && scenes::spriteShape(mr->mesh).kind == render::QuadKind::Bubble)
                    continue;  // drawn as a shape (the shield's bubble), not as a mesh
                if (it == meshes().end())
                    problems.insert("\"" + o.name() + "\" draws unknown mesh \"" + mr->mesh + "\"");
                else if (int(mr->materials.size()) <= maxSlot(it->second))
                    problems.insert("\"" + o.name() + "\" lacks materials for mesh \"" + mr->mesh + "\"");
            }
        });
        for (auto& p : problems) ADD_FAILURE() << scene << ": " << p;
        if (std::string(scene) != scenes::kStartup) {
            EXPECT_GT(renderers, 0) << scene;
        }
    }
}

// Pets show only a skin's body, backpack and trim colours, so those alone must tell any two
// skins apart: body and backpack count fully, the small trim half.
TEST(Meshes, SkinsDifferInColourAtAGlance) {
    const auto& looks = scenes::skinLooks();
    ASSERT_EQ(int(looks.size()), scenes::kSkinCount);
    for (size_t i = 0; i < looks.size(); ++i) {
        const auto& a = looks[i];
        EXPECT_TRUE(meshes().count(a.figure)) << i;
        if (*a.accessory) {
            EXPECT_TRUE(meshes().count(a.accessory)) << i;
        }
        // the backpack must stand out on the body it sits on
        EXPECT_GT(deltaE(a.body, a.backpack), 35.0f) << "skin " << i;
        for (size_t j = i + 1; j < looks.size(); ++j) {
            const auto& b = looks[j];
            float d = std::hypot(deltaE(a.body, b.body), deltaE(a.backpack, b.backpack), 0.5f * deltaE(a.trim, b.trim));
            EXPECT_GT(d, 30.0f) << "skins " << i << " and " << j;
        }
    }
}

TEST(Meshes, TriangleBudgets) {
    long pet = tris("pet_body") + tris("pet_backpack");
    EXPECT_GE(pet, 150);
    EXPECT_LE(pet, 300);
    long leader = 0;
    for (const auto& look : scenes::skinLooks()) {
        long t = tris(look.figure) + (*look.accessory ? tris(look.accessory) : 0) + tris("leader");
        leader = std::max(leader, t);
    }
    EXPECT_LT(leader, 800);
    for (const char* tree : {"tree", "pine"}) {
        EXPECT_GE(tris(tree), 60) << tree;
        EXPECT_LE(tris(tree), 200) << tree;
    }
    auto most = [](std::initializer_list<const char*> names) {
        long m = 0;
        for (auto* n : names) m = std::max(m, tris(n));
        return m;
    };
    // A busy match frame: ten leaders with 600 pets between them, three farmers, a dozen beds
    // with their food, scenery, patches, boosts, two fence sides, the ground and the crown.
    long frame = 600 * pet + 10 * leader + 3 * tris("farmer") + 12 * (tris("garden_bed") + tris("soil")) +
                 60 * most({"carrot", "cabbage", "apple"}) + 40 * most({"tree", "pine", "bush", "rock", "flowers"}) +
                 20 * most({"grass_patch", "dirt_patch"}) + 5 * most({"boost_speedUp", "boost_shield", "boost_crowd"}) +
                 2 * most({"fence", "fence_z"}) + tris("ground") + tris("crown") + 11 * 2 /* bubbles: one disc each */;
    EXPECT_LT(frame, 150000);
    RecordProperty("typicalFrameTriangles", std::to_string(frame));
}
