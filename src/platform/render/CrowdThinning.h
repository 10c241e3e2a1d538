#pragma once
// A packed crowd's see-through shapes (its shield bubbles, its blob shadows) lie many deep: each
// pixel under it is blended two or three times over for a look that fewer layers give. Of the
// members a crowd covers on all sides, one in a few (always the same ones, chosen by their owners)
// stands for its neighbours, or none does; members at a crowd's edge and lone ones keep their own.
// The covered members of a cluster may instead make way for one soft ellipse: shadows for one under
// the cluster, bubbles for one shield's wash over it.
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"

namespace pp::render {

// A quad that others alike may stand for: where it is in the quads, and a number that stays
// with its owner from frame to frame (so that the same members stand for a crowd each frame).
struct CrowdMember {
    uint32_t quad = 0;
    uint32_t owner = 0;
    uint32_t group = 0;  // only members of one group (one crowd) cover one another
};

struct CrowdThinning {
    float reach = 2.0f;      // neighbours count within so many of a member's radii (on the ground)
    int packed = 5;          // with so many neighbours of about its size or larger it is covered
    int keepOneIn = 3;       // of the covered members, one in so many stands for the others (0: none)
    float grow = 1.0f;       // a covered member that stands for others: its radius grows so much
    float alphaGain = 1.0f;  // and its colour's alpha so much
};

// Marks in `drop` (sized to the quads) the covered members that others stand for, and grows the
// ones that stand for them. Members are of one kind; a quad's radius is its x half extent.
void thinCrowd(std::vector<Quad>& quads, const std::vector<CrowdMember>& members, const CrowdThinning& rule,
               std::vector<bool>& drop);

// The members covered on all sides: with `rule.packed` neighbours of their group, about their size
// or larger, within `rule.reach` of their radii, and one of them in every quarter of the turn around.
std::vector<bool> coveredMembers(const std::vector<Quad>& quads, const std::vector<CrowdMember>& members,
                                 const CrowdThinning& rule);

// One soft ellipse in place of a packed cluster's members.
struct ClusterLook {
    int least = 6;        // covered members that touch, at least so many, make a cluster
    float filled = 0.6f;  // a cluster filling less of its ellipse than this (a ring, a bent line) keeps its own
    uint8_t alpha = 70;
    float whiten = 0;     // the members' colour mixed so far toward white
    bool lifted = false;  // laid over the members' tops, toward `eye`, instead of on the ground under them
};

// Marks in `drop` the covered members of each cluster (covered members that touch) of at least
// `look.least`, and appends one quad for each: an ellipse fitted to its members, its edge as soft
// as a member is wide. Shadows on the ground, a shield's wash over a crowd.
void clusterMembers(std::vector<Quad>& quads, const std::vector<CrowdMember>& members, const CrowdThinning& rule,
                    const ClusterLook& look, glm::vec3 eye, std::vector<bool>& drop);

// Removes the marked quads, keeping the others' order.
void eraseMarked(std::vector<Quad>& quads, const std::vector<bool>& drop);

}  // namespace pp::render
