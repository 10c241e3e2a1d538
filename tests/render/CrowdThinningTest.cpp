// A packed crowd's see-through shapes: the members it covers on all sides are thinned to the few
// that stand for them, and the same ones from frame to frame; members at the edge, lone ones and
// larger ones among small ones keep their own. In a match that is its pets' shield bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../scene/SceneTestUtil.h"
#include "platform/render/CrowdThinning.h"
#include "scene/CircleCollider.h"
#include "scene/DrawGather.h"
#include "scene/MeshRenderer.h"
#include "scenes/SpriteShapes.h"

using namespace pp;
using render::CrowdMember;
using render::CrowdThinning;
using render::Quad;
using render::QuadKind;

namespace {

Quad blob(glm::vec3 at, float r) {
    Quad q;
    q.center = at;
    q.axisX = {r, 0, 0};
    q.axisY = {0, 0, r};
    q.kind = QuadKind::Shadow;
    q.color = render::Rgba8{30, 40, 20, 100};
    return q;
}

// Where the k-th of a crowd packed as pets pack (rows `gap` apart across, every other row
// shifted by half a gap) stands, `cols` to a row.
glm::vec3 packed(int k, int cols, float gap) {
    int row = k / cols, col = k % cols;
    return {(float(col) + 0.5f * float(row % 2)) * gap, 0, float(row) * gap * 0.866f};
}

void crowd(std::vector<Quad>& quads, std::vector<CrowdMember>& members, int rows, int cols, float gap, glm::vec3 origin,
           float r = 0.4f) {
    for (int i = 0; i < rows * cols; ++i) {
        members.push_back({uint32_t(quads.size()), uint32_t(i)});
        quads.push_back(blob(origin + packed(i, cols, gap), r));
    }
}

size_t kept(const std::vector<bool>& drop) { return size_t(std::count(drop.begin(), drop.end(), false)); }

const CrowdThinning kRule{2.0f, 5, 3, 1.3f, 1.5f};

}  // namespace

TEST(CrowdThinning, APackedCrowdKeepsFewItsEdgeAndLoneMembersKeepTheirOwn) {
    std::vector<Quad> quads;
    std::vector<CrowdMember> members;
    crowd(quads, members, 12, 12, 0.65f, {0, 0, 0});  // 144 packed, 100 inside
    members.push_back({uint32_t(quads.size()), 999});
    quads.push_back(blob({30, 0, 30}, 0.4f));  // alone
    const std::vector<Quad> before = quads;
    std::vector<bool> drop;
    render::thinCrowd(quads, members, kRule, drop);
    EXPECT_LT(kept(drop), 95u);             // of 145
    EXPECT_GT(kept(drop), 24u + 1u + 20u);  // the front and back rows, the lone one, some inside
    int standing = 0;
    for (int i = 0; i < 144; ++i) {
        const Quad& q = quads[size_t(i)];
        if (i / 12 == 0 || i / 12 == 11) {  // the front and back rows are nobody's inside
            EXPECT_FALSE(drop[size_t(i)]) << "edge member " << i;
            EXPECT_EQ(glm::length(q.axisX), 0.4f);
        } else if (!drop[size_t(i)] && glm::length(q.axisX) > 0.41f) {  // stands for its neighbours
            ++standing;
            EXPECT_NEAR(glm::length(q.axisX), 0.52f, 1e-5);
            EXPECT_NEAR(glm::length(q.axisY), 0.52f, 1e-5);
            EXPECT_EQ(q.color.a, 150);
        }
    }
    EXPECT_GT(standing, 20);
    EXPECT_FALSE(drop.back());
    EXPECT_EQ(glm::length(quads.back().axisX), 0.4f);
    EXPECT_EQ(quads.back().color, before.back().color);

    render::eraseMarked(quads, drop);
    EXPECT_EQ(quads.size(), kept(drop));
    for (const Quad& q : quads) EXPECT_GE(glm::length(q.axisX), 0.4f);
}

TEST(CrowdThinning, TheSameMembersStandForTheCrowdAsItMoves) {
    auto keptOwners = [](glm::vec3 shift, uint32_t jitterSeed) {
        std::vector<Quad> quads;
        std::vector<CrowdMember> members;
        crowd(quads, members, 10, 10, 0.65f, shift);
        for (size_t i = 0; i < quads.size(); ++i) {  // pets jostle a little
            uint32_t h = (uint32_t(i) * 2654435761u) ^ jitterSeed;
            quads[i].center.x += 0.04f * (float(h % 100) / 100.0f - 0.5f);
            quads[i].center.z += 0.04f * (float((h / 100) % 100) / 100.0f - 0.5f);
        }
        std::vector<bool> drop;
        render::thinCrowd(quads, members, kRule, drop);
        std::set<uint32_t> out;
        for (const CrowdMember& m : members)
            if (!drop[m.quad]) out.insert(m.owner);
        return out;
    };
    EXPECT_EQ(keptOwners({0, 0, 0}, 1), keptOwners({3.3f, 0, -7.1f}, 77));
}

TEST(CrowdThinning, LargerMembersAreNotCoveredBySmallerOnes) {
    std::vector<Quad> quads;
    std::vector<CrowdMember> members;
    crowd(quads, members, 9, 9, 0.65f, {-2.6f, 0, -2.6f}, 0.5f);
    // a leader's bubble in the middle of its pets, five times their size
    members.push_back({uint32_t(quads.size()), 500});
    quads.push_back(blob({0, 0, 0}, 2.5f));
    std::vector<bool> drop;
    render::thinCrowd(quads, members, kRule, drop);
    EXPECT_FALSE(drop.back());
    EXPECT_EQ(glm::length(quads.back().axisX), 2.5f);
    EXPECT_LT(kept(drop), quads.size() - 20);  // its pets are thinned all the same
}

TEST(CrowdThinning, FewOrDegenerateMembersAreLeftAsTheyAre) {
    struct Case {
        const char* what;
        std::vector<Quad> quads;
    };
    const Case cases[] = {
        {"fewer than make a crowd", {blob({0, 0, 0}, 0.4f), blob({0.3f, 0, 0}, 0.4f), blob({0, 0, 0.3f}, 0.4f)}},
        {"all of no size", std::vector<Quad>(40, blob({0, 0, 0}, 0))},
        {"far larger than the field", std::vector<Quad>(40, blob({0, 0, 0}, 1e30f))},
    };
    for (const Case& c : cases) {
        std::vector<Quad> quads = c.quads;
        std::vector<CrowdMember> members;
        for (size_t i = 0; i < quads.size(); ++i) members.push_back({uint32_t(i), uint32_t(i)});
        std::vector<bool> drop;
        render::thinCrowd(quads, members, kRule, drop);
        EXPECT_EQ(kept(drop), quads.size()) << c.what;
    }
}

namespace {

// Pets as the match makes them: a body mesh, a circle collider (its blob shadow) and, when
// shielded, a bubble child.
struct CrowdFixture : test::WorldFixture {
    DrawGather gather{[](const std::string& name, bool& known) {
                          known = name == "pet_body";
                          return known ? 5u : 0u;
                      },
                      scenes::spriteShape, scenes::effectLook};
    render::DrawList list;
    CrowdFixture() { addMainCamera({0, 15, -12}, {50, 0, 0}); }
    void pet(vec3 at, bool shielded) {
        ObjectRef r = world.create("pet");
        obj(r).setPosition(at);
        obj(r).add<MeshRenderer>().mesh = "pet_body";
        obj(r).add<CircleCollider>().radius = 0.32f;
        if (shielded) {
            ObjectRef s = world.create("shieldEffect", r);
            obj(s).setLocalPosition({0, 0.36f, 0});
            auto& m = obj(s).add<MeshRenderer>();
            m.mesh = "bubble";
            m.materials = {Material{"shield", Color{0.4f, 0.8f, 1, 0.4f}}};
        }
    }
    size_t count(QuadKind k) const {
        return size_t(std::count_if(list.quads.begin(), list.quads.end(), [k](const Quad& q) { return q.kind == k; }));
    }
};

}  // namespace

TEST(CrowdThinning, APackedShieldedCrowdGathersFewerBubblesThanPetsAndAShadowEach) {
    CrowdFixture f;
    for (int i = 0; i < 150; ++i) f.pet(packed(i, 15, 0.64f) - vec3(4.5f, 0, 0), true);
    f.gather.gather(f.world, f.list);
    EXPECT_LT(f.count(QuadKind::Bubble), 105u);
    EXPECT_GT(f.count(QuadKind::Bubble), 60u);  // the edge and half the inside
    EXPECT_EQ(f.count(QuadKind::Shadow), 150u);
    EXPECT_EQ(f.list.meshes.size(), 150u);  // every pet itself is drawn
}

TEST(CrowdThinning, ALonePetAndAFewTogetherKeepTheirBubbles) {
    CrowdFixture f;
    f.pet({0, 0, 0}, true);
    for (int i = 0; i < 6; ++i) f.pet(packed(i, 3, 0.64f) + vec3(4, 0, 0), true);  // two rows of three
    f.gather.gather(f.world, f.list);
    EXPECT_EQ(f.count(QuadKind::Bubble), 7u);
    EXPECT_EQ(f.count(QuadKind::Shadow), 7u);
}
