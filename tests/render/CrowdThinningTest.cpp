// A packed crowd's see-through shapes: the members it covers on all sides are thinned to the few
// that stand for them, and the same ones from frame to frame; members at the edge, lone ones and
// larger ones among small ones keep their own. In a match that is its pets' shield bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

TEST(CrowdThinning, APackedClusterSharesOneSoftEllipseAndARingKeepsItsOwn) {
    const render::CrowdThinning rule{2.0f, 5, 0, 1, 1};
    const render::ClusterLook look{6, 0.6f, 70};
    {  // a packed block: its inside makes way for one ellipse about as large
        std::vector<Quad> quads;
        std::vector<CrowdMember> members;
        crowd(quads, members, 12, 12, 0.65f, {0, 0, 0});
        std::vector<bool> drop;
        render::clusterShadows(quads, members, rule, look, drop);
        ASSERT_EQ(quads.size(), 145u);
        ASSERT_EQ(drop.size(), 145u);
        // the front and back rows, one side of each row between (the other side's neighbours stand
        // half a gap out, above and below), and the ellipse
        EXPECT_EQ(kept(drop), 24u + 10u + 1u);
        const Quad& e = quads.back();
        EXPECT_FALSE(drop.back());
        EXPECT_NEAR(e.center.x, 0.65f * 5.75f, 0.1f);
        EXPECT_NEAR(e.center.z, 0.65f * 0.866f * 5.5f, 0.1f);
        EXPECT_EQ(e.center.y, 0.0f);  // on the ground
        EXPECT_GT(std::min(glm::length(e.axisX), glm::length(e.axisY)), 2.0f);
        EXPECT_LT(std::max(glm::length(e.axisX), glm::length(e.axisY)), 5.0f);
        EXPECT_EQ(e.color.a, 70);
        EXPECT_GT(e.param0, 0.35f);  // a dark core, a soft edge
    }
    {  // a ring three deep around an empty middle fills little of its ellipse: each keeps its own
        std::vector<Quad> quads;
        std::vector<CrowdMember> members;
        for (int row = 0; row < 3; ++row) {
            const float r = 4.0f + 0.6f * float(row);
            const int n = int(6.2831853f * r / 0.62f);
            for (int i = 0; i < n; ++i) {
                const float a = (float(i) + 0.5f * float(row % 2)) * 6.2831853f / float(n);
                members.push_back({uint32_t(quads.size()), uint32_t(quads.size())});
                quads.push_back(blob({r * std::cos(a), 0, r * std::sin(a)}, 0.4f));
            }
        }
        const size_t n = quads.size();
        std::vector<bool> drop;
        render::clusterShadows(quads, members, rule, look, drop);
        EXPECT_EQ(quads.size(), n);
        EXPECT_EQ(kept(drop), n);
    }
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
    void pet(vec3 at, bool shielded, ObjectRef parent = {}) {
        ObjectRef r = world.create("pet", parent);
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

TEST(CrowdThinning, APackedShieldedCrowdDrawsBubblesAtItsEdgeAndOneShadowInside) {
    CrowdFixture f;
    for (int i = 0; i < 150; ++i) f.pet(packed(i, 15, 0.64f) - vec3(4.5f, 0, 0), true);
    f.gather.gather(f.world, f.list);
    // 46 stand at the edge; of the sides of the rows set in by half a gap, neighbours stand all round
    EXPECT_LT(f.count(QuadKind::Bubble), 50u);
    EXPECT_GT(f.count(QuadKind::Bubble), 30u);
    size_t wide = 0;
    for (const Quad& q : f.list.quads) wide += q.kind == QuadKind::Shadow && glm::length(q.axisX) > 1.5f;
    EXPECT_EQ(f.count(QuadKind::Shadow), f.count(QuadKind::Bubble) + 1);  // the edge's own, one under the inside
    EXPECT_EQ(wide, 1u);
    EXPECT_EQ(f.list.meshes.size(), 150u);  // every pet itself is drawn
}

TEST(CrowdThinning, CrowdsSideBySideAreEachTheirOwn) {
    struct Case {
        bool twoParents;
        size_t insides;
    } cases[] = {{true, 2}, {false, 1}};
    size_t bubbles[2] = {0, 0};
    for (size_t k = 0; k < 2; ++k) {
        CrowdFixture f;
        ObjectRef parents[2] = {f.world.create("crowd"), f.world.create("crowd")};
        for (int c = 0; c < 2; ++c)  // two blocks of 8 x 8, their edges as close as their pets
            for (int i = 0; i < 64; ++i)
                f.pet(packed(i, 8, 0.64f) + vec3(c ? 0.64f * 8 : 0, 0, 0) - vec3(5, 0, 0), true,
                      parents[cases[k].twoParents ? c : 0]);
        f.gather.gather(f.world, f.list);
        size_t insides = size_t(std::count_if(f.list.quads.begin(), f.list.quads.end(), [](const Quad& q) {
            return q.kind == QuadKind::Shadow && glm::length(q.axisX) > 1.0f;
        }));
        EXPECT_EQ(insides, cases[k].insides) << "two parents: " << cases[k].twoParents;
        bubbles[k] = f.count(QuadKind::Bubble);
    }
    EXPECT_GE(bubbles[0], bubbles[1] + 6);  // the seam between two crowds keeps bubbles, on each row one side
}

TEST(CrowdThinning, ALonePetAndAFewTogetherKeepTheirBubbles) {
    CrowdFixture f;
    f.pet({0, 0, 0}, true);
    for (int i = 0; i < 6; ++i) f.pet(packed(i, 3, 0.64f) + vec3(4, 0, 0), true);  // two rows of three
    f.gather.gather(f.world, f.list);
    EXPECT_EQ(f.count(QuadKind::Bubble), 7u);
    EXPECT_EQ(f.count(QuadKind::Shadow), 7u);
}
