#pragma once
// A packed crowd's see-through shapes (its shield bubbles) lie many deep: each pixel under it is
// blended two or three times over for a look that fewer layers give. Of the members a crowd covers on all
// sides, one in a few (always the same ones, chosen by their owners) stands for its neighbours;
// members at a crowd's edge and lone ones keep their own.
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"

namespace pp::render {

// A quad that others alike may stand for: where it is in the quads, and a number that stays
// with its owner from frame to frame (so that the same members stand for a crowd each frame).
struct CrowdMember {
    uint32_t quad = 0;
    uint32_t owner = 0;
};

struct CrowdThinning {
    float reach = 2.0f;      // neighbours count within so many of a member's radii (on the ground)
    int packed = 5;          // with so many neighbours of about its size or larger it is covered
    int keepOneIn = 3;       // of the covered members, one in so many stands for the others
    float grow = 1.0f;       // a covered member that stands for others: its radius grows so much
    float alphaGain = 1.0f;  // and its colour's alpha so much
};

// Marks in `drop` (sized to the quads) the covered members that others stand for, and grows the
// ones that stand for them. Members are of one kind; a quad's radius is its x half extent.
void thinCrowd(std::vector<Quad>& quads, const std::vector<CrowdMember>& members, const CrowdThinning& rule,
               std::vector<bool>& drop);

// Removes the marked quads, keeping the others' order.
void eraseMarked(std::vector<Quad>& quads, const std::vector<bool>& drop);

}  // namespace pp::render
