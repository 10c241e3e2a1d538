#pragma once
// A packed crowd's see-through shapes (its shield bubbles, its blob shadows) lie many deep: each
// pixel under it is blended two or three times over for a look that fewer layers give. Of the
// members a crowd covers on all sides, one in a few (always the same ones, chosen by their owners)
// stands for its neighbours, or none does; members at a crowd's edge and lone ones keep their own.
// The shadows of a cluster's covered members may instead make way for one soft shadow under it.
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

// One soft shadow in place of a packed cluster's own.
struct ClusterLook {
    int least = 6;        // covered members of one group, at least so many, make a cluster
    float filled = 0.6f;  // a cluster filling less of its ellipse than this (a ring, a bent line) keeps its own
    uint8_t alpha = 70;   // as dark as the members' own shadows overlapping between them
};

// Marks in `drop` the covered members of each cluster (a group's covered members) of at least
// `look.least`, and appends one shadow for each: an ellipse fitted to its members, its edge as
// soft as a member is wide.
void clusterShadows(std::vector<Quad>& quads, const std::vector<CrowdMember>& members, const CrowdThinning& rule,
                    const ClusterLook& look, std::vector<bool>& drop);

// Removes the marked quads, keeping the others' order.
void eraseMarked(std::vector<Quad>& quads, const std::vector<bool>& drop);

}  // namespace pp::render
