// The renderer's pieces that need no window: back-to-front order, instancing batches, and the
// draw list gathered from a small world (crowds batch, unknown meshes stand in, fills and fades
// reach the quads, what is behind the camera is left out).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../scene/SceneTestUtil.h"
#include "platform/render/DrawList.h"
#include "platform/render/PlaceholderText.h"
#include "scene/Animation.h"
#include "scene/Camera.h"
#include "scene/DrawGather.h"
#include "scene/Image.h"
#include "scene/MeshRenderer.h"
#include "scene/ParticleEffect.h"
#include "scene/Rigidbody.h"
#include "scene/ScreenImage.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scene/UIText.h"
#include "scenes/Meshes.h"
#include "scenes/SpriteShapes.h"

using namespace pp;
using render::Quad;
using render::QuadKind;

namespace {

Quad quad(int order, float depth, uint32_t seq) {
    Quad q;
    q.order = order;
    q.depth = depth;
    q.seq = seq;
    return q;
}

}  // namespace

// A sorted list as kinds, one letter a quad: A an arrow (full shader), c a disc (light), o a light
// quad over the meshes; the runs come back as "F3 L2 ..." (full or light, and how many quads).
std::string runsOf(const std::string& kinds) {
    std::vector<Quad> quads;
    for (char k : kinds) {
        Quad q;
        q.kind = k == 'A' ? QuadKind::Arrow : QuadKind::Circle;
        q.order = k == 'o' ? render::kOverMeshesOrder : 0;
        quads.push_back(q);
    }
    std::string out;
    size_t next = 0;
    for (const render::QuadRun& r : render::quadRuns(quads, true)) {
        EXPECT_EQ(r.first, next) << kinds << ": runs cover the list in order";
        next = r.end;
        out += (out.empty() ? "" : " ") + std::string(r.full ? "F" : "L") + std::to_string(r.end - r.first);
    }
    EXPECT_EQ(next, quads.size()) << kinds;
    return out;
}

TEST(DrawList, FewLightQuadsBesideFullOnesShareTheirCall) {
    struct Case {
        const char* kinds;
        const char* runs;
    };
    const Case cases[] = {
        {"AcAcAcAcAcAcc", "F13"},  // arrows with their badges: one call, not thirteen
        {"ccccccAcA", "L6 F3"},    // a long light run keeps the lighter shader
        {"AccccA", "F6"},          // as many as are carried
        {"AcccccA", "F1 L5 F1"},   // one more is not
        {"ccA", "F3"},             // on either side
        {"AoA", "F1 L1 F1"},       // not across a change of the depth test
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(runsOf(c.kinds), c.runs) << c.kinds;
}

TEST(DrawList, QuadsGoBackToFrontBySortingOrderThenDepthThenGatherOrder) {
    struct Case {
        const char* what;
        std::vector<Quad> in;
        std::vector<uint32_t> expectedSeq;
    };
    const Case cases[] = {
        {"farther first", {quad(0, 1, 0), quad(0, 5, 1), quad(0, 3, 2)}, {1, 2, 0}},
        {"order beats depth", {quad(2, 9, 0), quad(0, 1, 1), quad(1, 50, 2)}, {1, 2, 0}},
        {"equal keys keep gather order", {quad(0, 2, 0), quad(0, 2, 1), quad(0, 2, 2)}, {0, 1, 2}},
        {"negative orders (shadows) first", {quad(0, 1, 0), quad(-1000, 0.5f, 1)}, {1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Quad> q = c.in;
        render::sortQuads(q);
        std::vector<uint32_t> got;
        for (auto& x : q) got.push_back(x.seq);
        EXPECT_EQ(got, c.expectedSeq) << c.what;
    }
}

TEST(DrawList, BatchesOneDrawPerMeshWithOpaqueBeforeSeeThrough) {
    std::vector<render::MeshItem> items;
    for (int i = 0; i < 300; ++i) {  // three crowds of one pet mesh, interleaved, plus props
        render::MeshItem it;
        it.mesh = 7;
        it.instance.motion.x = float(i);
        items.push_back(it);
        if (i % 50 == 0) {
            render::MeshItem prop;
            prop.mesh = 2;
            items.push_back(prop);
            prop.mesh = 7;
            prop.transparent = true;  // a shield bubble on the same mesh id stays apart
            items.push_back(prop);
        }
    }
    std::vector<render::MeshInstance> inst;
    auto batches = render::batchMeshes(items, inst);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_FALSE(batches[0].transparent);
    EXPECT_FALSE(batches[1].transparent);
    EXPECT_TRUE(batches[2].transparent);
    EXPECT_EQ(batches[0].mesh, 2u);
    EXPECT_EQ(batches[1].mesh, 7u);
    EXPECT_EQ(batches[1].count, 300u);
    EXPECT_EQ(inst.size(), items.size());
    // each batch's range holds its own instances, in the order they were gathered
    for (uint32_t k = 0; k < batches[1].count; ++k) EXPECT_EQ(inst[batches[1].first + k].motion.x, float(k));
}

// Opaque meshes near to far (the depth test then spares what stands behind), the field under
// everything after all smaller ones, see-through ones far to near (blended over what is behind).
TEST(DrawList, OpaqueGoNearToFarWithTheBackdropLastAndSeeThroughFarToNear) {
    auto item = [](uint32_t mesh, float depth, bool transparent = false, float radius = 1) {
        render::MeshItem it;
        it.mesh = mesh;
        it.depth = depth;
        it.radius = radius;
        it.transparent = transparent;
        it.instance.motion.x = depth;  // to tell them apart
        return it;
    };
    const std::vector<render::MeshItem> items = {
        item(1, 0, false, 70),  // the ground, gathered first
        item(3, 9),
        item(3, 2),
        item(3, 5),
        item(2, 8, true),
        item(2, 3, true),
        item(4, 6),
        item(4, 1),
    };
    std::vector<render::MeshInstance> inst;
    auto batches = render::batchMeshes(items, inst);
    ASSERT_EQ(batches.size(), 4u);
    std::vector<uint32_t> meshes;
    for (auto& b : batches) meshes.push_back(b.mesh);
    EXPECT_EQ(meshes, (std::vector<uint32_t>{3, 4, 1, 2}));
    std::vector<float> depths;
    for (auto& i : inst) depths.push_back(i.motion.x);
    EXPECT_EQ(depths, (std::vector<float>{2, 5, 9, 1, 6, 0, 8, 3}));
}

namespace {

struct GatherFixture : test::WorldFixture {
    std::vector<std::string> unknown;
    DrawGather gather{[this](const std::string& name, bool& known) {
                          known = name == "pet_body";
                          if (!known) unknown.push_back(name);
                          return known ? 5u : 0u;
                      },
                      scenes::spriteShape, scenes::effectLook, nullptr, scenes::lighting()};
    render::DrawList list;

    GatherFixture() { addMainCamera({0, 10, -10}, {45, 0, 0}); }
    ObjectRef meshAt(const std::string& mesh, vec3 at, Color c = {}) {
        ObjectRef r = world.create(mesh);
        obj(r).setPosition(at);
        auto& m = obj(r).add<MeshRenderer>();
        m.mesh = mesh;
        m.materials = {Material{"body", c}};
        return r;
    }
    ObjectRef sprite(const std::string& name, vec3 at, Color c, int order = 0) {
        ObjectRef r = world.create(name);
        obj(r).setPosition(at);
        auto& s = obj(r).add<SpriteRenderer>();
        s.sprite = name;
        s.color = c;
        s.sortingOrder = order;
        s.boundsSize = vec3(1, 1, 0.01f);
        return r;
    }
};

}  // namespace

TEST(DrawGather, ACrowdIsOneBatchAndUnknownMeshesStandInAsBoxes) {
    GatherFixture f;
    for (int i = 0; i < 60; ++i) f.meshAt("pet_body", {float(i % 10) - 5, 0, float(i / 10)});
    f.meshAt("no_such_mesh", {0, 0, 2});
    f.meshAt("pet_body", {0, 0, -40});  // behind the camera: not drawn
    f.gather.gather(f.world, f.list);
    ASSERT_TRUE(f.list.hasCamera);
    EXPECT_EQ(f.list.meshes.size(), 61u);
    std::vector<render::MeshInstance> inst;
    auto batches = render::batchMeshes(f.list.meshes, inst);
    EXPECT_EQ(batches.size(), 2u);  // the crowd and the stand-in box
    EXPECT_EQ(f.unknown, std::vector<std::string>{"no_such_mesh"});
}

// A big scaled mesh whose middle is off the screen still reaches into it: its bounds grow with its
// scale, so it is drawn; the same mesh unscaled there is left out.
TEST(DrawGather, AScaledMeshOffTheEdgeIsKeptByItsScaledBounds) {
    for (float scale : {1.0f, 60.0f}) {
        GatherFixture f;
        ObjectRef m = f.meshAt("pet_body", {40, 0, 0});
        f.obj(m).setLocalScale(vec3(scale));
        f.gather.gather(f.world, f.list);
        EXPECT_EQ(f.list.meshes.size(), scale > 1 ? 1u : 0u) << scale;
    }
}

TEST(DrawGather, SpritesCarryShapeColourFillAndOrder) {
    GatherFixture f;
    f.sprite("button", {0, 0, 0}, Color{1, 0.7f, 0, 1}, 3);
    f.sprite("coin", {1, 0, 0}, Color{1, 1, 1, 0.5f});
    f.sprite("invisible", {2, 0, 0}, Color{1, 1, 1, 0});  // fully faded: nothing drawn
    ObjectRef ring = f.world.create("ring");
    auto& im = f.obj(ring).add<Image>();
    im.sprite = "circleGI";
    im.fillAmount = 0.25f;
    f.gather.gather(f.world, f.list);
    ASSERT_EQ(f.list.quads.size(), 3u);
    // order 3 goes last
    EXPECT_EQ(f.list.quads.back().kind, QuadKind::RoundBox);
    EXPECT_EQ(f.list.quads.back().color, (render::Rgba8{255, 179, 0, 255}));
    bool sawRing = false, sawCoin = false;
    for (const Quad& q : f.list.quads) {
        if (q.kind == QuadKind::Ring) {
            sawRing = true;
            EXPECT_NEAR(q.param1, 0.25f, 1e-6);
        }
        if (q.kind == scenes::spriteShape("coin").kind) {
            sawCoin = true;
            EXPECT_EQ(q.color.a, 128);
        }
    }
    EXPECT_TRUE(sawRing);
    EXPECT_TRUE(sawCoin);
}

TEST(DrawGather, NoCameraDrawsNoWorld) {
    test::WorldFixture w;
    DrawGather g{nullptr, scenes::spriteShape, scenes::effectLook};
    ObjectRef r = w.world.create("x");
    w.obj(r).add<MeshRenderer>().mesh = "pet_body";
    render::DrawList list;
    g.gather(w.world, list);
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.meshes.empty());
}

// Screen images and text placed on the screen are pixels from the top-left, over the world;
// the shape fills its share of the image (a round button inside its touch area).
TEST(DrawGather, ScreenImagesAndPlacedTextAreDrawnInPixels) {
    GatherFixture f;
    ObjectRef card = f.world.create("card");
    auto& im = f.obj(card).add<ScreenImage>();
    im.sprite = "ad_close";
    im.center = {600, 60};
    im.size = {100, 100};
    im.sortingOrder = 10;
    auto& t = f.obj(card).add<UIText>();
    t.text = "X";
    t.onScreen = true;
    t.screenPosition = {600, 60};
    t.sortingOrder = 11;
    render::PlaceholderText text;
    f.gather.setTextEngine(&text);
    f.gather.gather(f.world, f.list);
    EXPECT_TRUE(f.list.quads.empty());
    ASSERT_FALSE(f.list.screenQuads.empty());
    const Quad& q = f.list.screenQuads.front();
    EXPECT_EQ(q.kind, QuadKind::Circle);
    EXPECT_EQ(q.center, glm::vec3(600, 60, 0));
    float extent = scenes::spriteShape("ad_close").extent;
    EXPECT_FLOAT_EQ(glm::length(q.axisX), 50 * extent);
    EXPECT_FLOAT_EQ(glm::length(q.axisY), 50 * extent);
    EXPECT_LT(q.axisY.y, 0) << "a shape's up is up the screen";
    EXPECT_EQ(q.order, 10);
    EXPECT_EQ(f.list.screenQuads.back().order, 11) << "the letter over its button";
}

// The renderer culls the inner sides of meshes: every triangle must be wound the same way
// relative to its outward normal, or faces of the game's art would vanish.
TEST(DrawList, EveryGameMeshIsWoundTheWayCullingExpects) {
    for (const render::MeshData& m : scenes::buildMeshes()) {
        int wrong = 0, total = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& c = m.vertices[m.indices[i + 2]];
            glm::vec3 pa(a.px, a.py, a.pz), pb(b.px, b.py, b.pz), pc(c.px, c.py, c.pz);
            glm::vec3 face = glm::cross(pb - pa, pc - pa);
            if (glm::length(face) < 1e-9f) continue;  // a degenerate sliver shows nothing either way
            ++total;
            // counter-clockwise about the outward normal (which the left-handed view puts on the
            // screen clockwise)
            if (glm::dot(face, glm::vec3(a.nx, a.ny, a.nz)) < 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << m.name << ": " << wrong << " of " << total << " triangles face inward";
    }
}

namespace {

// Every character a box 0.6 em wide: enough to see where labels go and how big they are.
struct BoxText : render::TextEngine {
    render::GlyphAtlasImage image;
    render::TextBlock layout(const std::string& utf8, render::TextAlign) override {
        render::TextBlock b;
        float w = 0.6f * float(utf8.size());
        for (size_t i = 0; i < utf8.size(); ++i)
            b.quads.push_back({-w / 2 + 0.6f * float(i), -0.35f, -w / 2 + 0.6f * float(i + 1), 0.35f, 0, 1, 1, 0});
        b.width = w;
        b.height = 1;
        b.inkHeight = 0.7f;
        return b;
    }
    render::TextExtent measure(const std::string& utf8) override { return {0.6f * float(utf8.size()), 0.7f, 1}; }
    const render::GlyphAtlasImage& atlas() const override { return image; }
};

}  // namespace

TEST(DrawGather, ACaptionShrinksIntoItsButtonAndReadsOnIt) {
    struct Case {
        const char* caption;
        Color button, text;
        bool shrinks, turnsDark;
    };
    const Case cases[] = {
        {"Play", Color{1, 0.7f, 0, 1}, Color{0.1f, 0.1f, 0.1f, 1}, false, false},
        {"Paramètres du son et de la musique", Color{1, 0.7f, 0, 1}, Color{0.1f, 0.1f, 0.1f, 1}, true, false},
        {"Home", Color{1, 1, 1, 1}, Color{1, 1, 1, 1}, false, true},  // white on white
    };
    for (const Case& c : cases) {
        GatherFixture f;
        BoxText text;
        f.gather.setTextEngine(&text);
        ObjectRef button = f.sprite("button", {0, 0, 0}, c.button);
        f.obj(button).get<SpriteRenderer>()->boundsSize = vec3(2, 0.7f, 0.01f);
        ObjectRef label = f.world.create("label", button);
        f.obj(label).setLocalPosition({0, 0, -0.01f});
        auto& t = f.obj(label).add<TextMesh>();
        t.text = c.caption;
        t.characterSize = 0.2f;  // natural em 0.4
        t.color = c.text;
        f.gather.gather(f.world, f.list);
        float x0 = 1e9f, x1 = -1e9f;
        render::Rgba8 colour;
        for (const Quad& q : f.list.quads)
            if (q.kind == QuadKind::Glyph) {
                x0 = std::min(x0, q.center.x - glm::length(q.axisX));
                x1 = std::max(x1, q.center.x + glm::length(q.axisX));
                colour = q.color;
            }
        ASSERT_LT(x0, x1) << c.caption;
        EXPECT_LE(x1 - x0, 2.0f * 0.9f) << c.caption << ": the caption runs off its button";
        float natural = 0.6f * 0.4f * float(std::string(c.caption).size());
        EXPECT_EQ(x1 - x0 < natural * 0.99f, c.shrinks) << c.caption;
        EXPECT_EQ(colour.r < 100, c.turnsDark || c.text.r < 0.5f) << c.caption;
        // and the caption draws over its button
        EXPECT_EQ(f.list.quads.front().kind, QuadKind::RoundBox) << c.caption;
    }
}

namespace {

// Figures as the game builds them: a leader wearing a skin (figure and accessory under the skin
// root, which carries the walk) over a ring that must not move; a pet whose body and backpack
// each carry the walk; decor walking in place; and a skin on a stand.
struct FigureFixture : test::WorldFixture {
    std::vector<std::string> names{"leader", "dog", "acc_cap", "pet_body", "pet_backpack", "fox", "acc_bow", "bear"};
    DrawGather gatherer() {
        return DrawGather{[this](const std::string& name, bool& known) {
                              auto it = std::find(names.begin(), names.end(), name);
                              known = it != names.end();
                              return known ? uint32_t(it - names.begin()) + 1 : 0u;
                          },
                          scenes::spriteShape, scenes::effectLook};
    }
    DrawGather gather = gatherer();
    render::DrawList list;
    ObjectRef leader, pet, parts[8];
    FigureFixture() {
        addMainCamera({0, 10, -10}, {45, 0, 0});
        leader = world.create("Hero");
        obj(leader).setPosition({-2, 0, 6});
        obj(leader).add<Rigidbody>();
        parts[0] = mesh(leader, "leader", {});
        ObjectRef skin = world.create("skin", leader);
        obj(skin).add<Animation>();
        parts[1] = mesh(skin, "dog", {});
        parts[2] = mesh(skin, "acc_cap", {});
        pet = world.create("pet");
        obj(pet).setPosition({1, 0, 6});
        obj(pet).add<Rigidbody>();
        parts[3] = mesh(pet, "pet_body", {});
        parts[4] = mesh(pet, "pet_backpack", {0, 0.3f, -0.2f});
        for (int k : {3, 4}) obj(parts[k]).add<Animation>();
        ObjectRef decor = world.create("decor");
        obj(decor).setPosition({3, 0, 8});
        parts[5] = decor;
        obj(decor).add<MeshRenderer>().mesh = "fox";
        obj(decor).add<Animation>();
        parts[6] = mesh(decor, "acc_bow", {});
        obj(parts[6]).add<Animation>();
        ObjectRef stand = world.create("stand");
        obj(stand).setPosition({-3, 0, 8});
        ObjectRef shown = world.create("skin", stand);
        obj(shown).add<Animation>();
        parts[7] = mesh(shown, "bear", {});
    }
    ObjectRef mesh(ObjectRef parent, const std::string& name, vec3 local) {
        ObjectRef r = world.create(name, parent);
        obj(r).setLocalPosition(local);
        obj(r).add<MeshRenderer>().mesh = name;
        return r;
    }
    // Each part's sway and hop (how far its drawn origin is from the object's own) this frame.
    struct Motion {
        float sway, lift;
        glm::vec3 hop;
    };
    std::vector<Motion> frame(bool walking) {
        if (walking)
            for (ObjectRef r : {leader, pet}) obj(r).setPosition(obj(r).position() + vec3(4 * dt, 0, 0));
        step();
        gather.gather(world, list);
        std::vector<Motion> out(8, Motion{0, 0, glm::vec3(1e9f)});
        for (const auto& item : list.meshes) {
            size_t k = item.mesh - 1;
            if (k >= 8) continue;
            out[k] = {item.instance.motion.x, item.instance.motion.y,
                      glm::vec3(item.instance.model[3]) - obj(parts[k]).position()};
        }
        return out;
    }
};

}  // namespace

TEST(DrawGather, AFiguresPartsWaddleTogetherAndOnlyWhileItWalks) {
    FigureFixture f;
    const std::vector<std::pair<int, int>> together = {{1, 2}, {3, 4}, {5, 6}};  // figure, its part
    float leaderMost = 0, petMost = 0, decorMost = 0;
    for (int i = 0; i < 60; ++i) {
        auto m = f.frame(true);
        for (auto [a, b] : together) {
            SCOPED_TRACE("frame " + std::to_string(i) + " parts " + std::to_string(a) + "/" + std::to_string(b));
            EXPECT_FLOAT_EQ(m[a].sway, m[b].sway);
            EXPECT_NEAR(glm::distance(m[a].hop, m[b].hop), 0, 1e-5f);
        }
        EXPECT_EQ(m[0].sway, 0) << "the leader's ring stays flat on the ground";
        EXPECT_NEAR(glm::length(m[0].hop), 0, 1e-5f);
        EXPECT_EQ(m[7].sway, 0) << "a skin on a stand stands";
        EXPECT_NEAR(glm::length(m[7].hop), 0, 1e-5f);
        EXPECT_NEAR(m[4].lift, 0.3f, 1e-4f) << "the backpack sways as the body does at its height";
        leaderMost = std::max(leaderMost, std::fabs(m[1].sway));
        petMost = std::max(petMost, std::fabs(m[3].sway));
        decorMost = std::max(decorMost, std::fabs(m[5].sway));
    }
    EXPECT_GT(leaderMost, 0.05f);
    EXPECT_GT(petMost, 0.05f);
    EXPECT_GT(decorMost, 0.05f);
    // standing still, the leader and the pet come to rest within a moment; decor walks on
    for (int i = 0; i < 30; ++i) f.frame(false);
    auto m = f.frame(false);
    for (int k : {1, 2, 3, 4}) {
        EXPECT_EQ(m[k].sway, 0) << "part " << k;
        EXPECT_NEAR(glm::length(m[k].hop), 0, 1e-5f) << "part " << k;
    }
}

// A screenshot gathers again a frame the window has gathered already: a figure away from the game
// for a while (100 frames here) comes back drawn the same as where each frame was gathered once.
TEST(DrawGather, AFrameIsDrawnTheSameHoweverOftenTheFramesBeforeItWereGathered) {
    FigureFixture f;
    DrawGather thrice = f.gatherer();
    render::DrawList other;
    for (int i = 0; i < 260; ++i) {
        f.obj(f.pet).setActive(i < 60 || i >= 160);
        f.obj(f.pet).setPosition(f.obj(f.pet).position() + vec3((i / 30 % 2 ? -4 : 4) * f.dt, 0, 0));  // to and fro
        f.frame(false);
        for (int k = 0; k < 3; ++k) thrice.gather(f.world, other);
        ASSERT_EQ(other.meshes.size(), f.list.meshes.size()) << "frame " << i;
        for (size_t m = 0; m < other.meshes.size(); ++m) {
            SCOPED_TRACE("frame " + std::to_string(i) + " mesh " + std::to_string(f.list.meshes[m].mesh));
            EXPECT_EQ(other.meshes[m].instance.motion, f.list.meshes[m].instance.motion);
            EXPECT_EQ(other.meshes[m].instance.model, f.list.meshes[m].instance.model);
        }
    }
}

// Drawing keeps no clock of its own: a frame gathered alone (a screenshot, the frame a window
// shows after many it did not) comes out as where every frame before it was gathered, walks
// easing in and out and bursts part-way through included.
TEST(DrawGather, AFrameGatheredAloneIsDrawnAsWhenEveryFrameBeforeItWas) {
    FigureFixture f;
    ObjectRef fx = f.world.create("fx");
    f.obj(fx).setPosition({0, 1, 7});
    f.obj(fx).add<ParticleEffect>().effect = "burst";
    render::DrawList alone;
    for (int i = 0; i < 200; ++i) {
        if (i == 20 || i == 120) f.obj(fx).get<ParticleEffect>()->play();
        // walks, stops, and walks again, checked where the walks ease in and out
        f.frame(i < 50 || (i >= 90 && i < 150));
        if (i % 7 != 3) continue;
        DrawGather fresh = f.gatherer();
        fresh.gather(f.world, alone);
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_EQ(alone.meshes.size(), f.list.meshes.size());
        for (size_t m = 0; m < alone.meshes.size(); ++m) {
            EXPECT_EQ(alone.meshes[m].instance.motion, f.list.meshes[m].instance.motion) << "mesh " << m;
            EXPECT_EQ(alone.meshes[m].instance.model, f.list.meshes[m].instance.model) << "mesh " << m;
        }
        ASSERT_EQ(alone.quads.size(), f.list.quads.size());
        for (size_t q = 0; q < alone.quads.size(); ++q) {
            EXPECT_EQ(alone.quads[q].center, f.list.quads[q].center) << "quad " << q;
            EXPECT_EQ(alone.quads[q].color.a, f.list.quads[q].color.a) << "quad " << q;
        }
    }
}

TEST(DrawGather, AShieldBubbleIsOneCameraFacingDisc) {
    GatherFixture f;
    ObjectRef b = f.meshAt("bubble", {0, 1, 5}, Color{0.4f, 0.8f, 1, 0.4f});
    f.obj(b).setLocalScale(vec3(2.3f));
    f.gather.gather(f.world, f.list);
    EXPECT_TRUE(f.list.meshes.empty());
    ASSERT_EQ(f.list.quads.size(), 1u);
    const Quad& q = f.list.quads[0];
    EXPECT_EQ(q.kind, QuadKind::Bubble);
    EXPECT_NEAR(glm::length(q.axisX), 1.15f, 1e-4f);
    EXPECT_NEAR(glm::length(q.axisY), 1.15f, 1e-4f);
    const glm::vec3 fwd = f.obj(f.world.mainCamera()).forward();
    EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(glm::cross(q.axisX, q.axisY)), fwd)), 1, 1e-4f) << "faces the viewer";
    EXPECT_EQ(q.color.a, 102);
    // on the near side of the shell, so that the pet inside is behind it
    EXPECT_NEAR(glm::distance(q.center, f.list.camera.position),
                glm::distance(glm::vec3(0, 1, 5), f.list.camera.position) - 1.15f, 1e-3f);
}

TEST(DrawGather, FiguresOnShowAreLitFromTheViewerTheFieldByTheSun) {
    struct Case {
        float pitch;
        float showcase;
    };
    for (Case c : {Case{0, 1}, Case{10, 1}, Case{45, 0}, Case{60, 0}}) {
        GatherFixture f;
        f.obj(f.world.mainCamera()).setEulerAngles({c.pitch, 0, 0});
        f.gather.gather(f.world, f.list);
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        EXPECT_NEAR(f.list.camera.showcase, c.showcase, 1e-4f);
        const glm::vec3 fwd = f.obj(f.world.mainCamera()).forward();
        if (c.showcase > 0.5f)  // the light comes from the viewer's side, low enough for faces
            EXPECT_LT(glm::dot(f.list.camera.sunDir, fwd), -0.5f);
        else
            EXPECT_NEAR(glm::distance(f.list.camera.sunDir, glm::normalize(glm::vec3(-0.45f, 0.8f, -0.4f))), 0, 1e-4f);
    }
}
