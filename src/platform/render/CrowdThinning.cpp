/*
 * Thins a crowd in two passes over members filed in a sorted ground grid: the first counts each
 * member's close neighbours and marks it or keeps it, the second enlarges the kept ones. Marking
 * and removing are separate steps because members name their quads by index: the indices hold
 * until eraseMarked closes the gaps, so thinCrowd has to run first, on the same list in the same
 * order.
 */
#include "platform/render/CrowdThinning.h"

#include "base/Hash.h"

#include <algorithm>
#include <cmath>

namespace pp::render {

namespace {

// Members filed by a square of the ground, for the neighbours' search.
struct Grid {
    float cell = 1;
    std::vector<std::pair<uint64_t, uint32_t>> byCell;  // (cell key, member), sorted

    static uint64_t key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }
    // Floors rather than truncates: with a cell of 2, -0.5 falls in cell -1 and 0.5 in cell 0,
    // where a plain cast would put both in 0.
    int at(float v) const { return int(std::floor(v / cell)); }
};

}  // namespace

void thinCrowd(std::vector<Quad>& quads, const std::vector<CrowdMember>& members, const CrowdThinning& rule,
               std::vector<bool>& drop) {
    drop.resize(quads.size(), false);
    // A member is not its own neighbour, so a crowd of 5 with packed at 5 gives nobody more than 4
    // and nothing can be covered.
    if (members.size() <= size_t(std::max(0, rule.packed)) || rule.keepOneIn <= 1) return;
    std::vector<float> radius(members.size());
    float smallest = 1e30f;
    for (size_t i = 0; i < members.size(); ++i) {
        radius[i] = glm::length(quads[members[i].quad].axisX);
        if (radius[i] > 1e-4f) smallest = std::min(smallest, radius[i]);
    }
    if (smallest > 1e29f) return;
    Grid grid;
    // Sized to the smallest member's reach, so that one searches at most 3 cells a side; a member
    // three times as large searches up to 7.
    grid.cell = rule.reach * smallest;
    grid.byCell.reserve(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        const glm::vec3& c = quads[members[i].quad].center;
        grid.byCell.emplace_back(Grid::key(grid.at(c.x), grid.at(c.z)), uint32_t(i));
    }
    std::sort(grid.byCell.begin(), grid.byCell.end());

    std::vector<uint32_t> keepers;
    for (size_t i = 0; i < members.size(); ++i) {
        const glm::vec3 c = quads[members[i].quad].center;
        const float reach = rule.reach * radius[i];
        int near = 0;
        const int x0 = grid.at(c.x - reach), x1 = grid.at(c.x + reach);
        const int z0 = grid.at(c.z - reach), z1 = grid.at(c.z + reach);
        // Also bounds the loops below; written as a negation, it skips a reach that is not a
        // number too.
        if (!(reach < 64 * grid.cell)) continue;  // far larger than the crowd: nothing covers it
        for (int x = x0; x <= x1 && near < rule.packed; ++x)
            for (int z = z0; z <= z1 && near < rule.packed; ++z) {
                auto [lo, hi] = std::equal_range(grid.byCell.begin(), grid.byCell.end(),
                                                 std::pair<uint64_t, uint32_t>(Grid::key(x, z), 0),
                                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (auto it = lo; it != hi && near < rule.packed; ++it) {
                    size_t j = it->second;
                    // For a radius of 1, a neighbour of 0.8 counts and one of 0.7 does not.
                    if (j == i || radius[j] < 0.75f * radius[i]) continue;
                    const glm::vec3& o = quads[members[j].quad].center;
                    float dx = o.x - c.x, dz = o.z - c.z;
                    near += dx * dx + dz * dz < reach * reach;
                }
            }
        if (near < rule.packed) continue;  // at the edge, or alone
        if (hashMix(members[i].owner) % uint32_t(rule.keepOneIn) == 0)
            keepers.push_back(uint32_t(i));
        else
            drop[members[i].quad] = true;
    }
    // grown only now, so that every member's neighbours were counted at their own sizes
    for (uint32_t i : keepers) {
        Quad& q = quads[members[i].quad];
        q.axisX *= rule.grow;
        q.axisY *= rule.grow;
        q.color.a = uint8_t(std::min(255.0f, std::round(float(q.color.a) * rule.alphaGain)));
    }
}

void eraseMarked(std::vector<Quad>& quads, const std::vector<bool>& drop) {
    size_t out = 0;
    for (size_t i = 0; i < quads.size(); ++i)
        if (i >= drop.size() || !drop[i]) {
            if (out != i) quads[out] = quads[i];
            ++out;
        }
    quads.resize(out);
}

}  // namespace pp::render
