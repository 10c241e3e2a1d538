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

namespace {

// The members' sizes and where they stand, filed for the neighbours' search.
struct Crowd {
    std::vector<float> radius;
    Grid grid;
    bool valid = false;

    Crowd(const std::vector<Quad>& quads, const std::vector<CrowdMember>& members, float reach) {
        radius.resize(members.size());
        std::vector<float> sized;
        sized.reserve(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            radius[i] = glm::length(quads[members[i].quad].axisX);
            if (radius[i] > 1e-4f && radius[i] < 1e29f) sized.push_back(radius[i]);
        }
        if (sized.empty()) return;
        valid = true;
        // squares as wide as a typical member's reach: one just appearing (tiny) would otherwise
        // cut the ground so fine that every search walks thousands of empty squares
        std::nth_element(sized.begin(), sized.begin() + long(sized.size() / 2), sized.end());
        grid.cell = reach * sized[sized.size() / 2];
        grid.byCell.reserve(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            const glm::vec3& c = quads[members[i].quad].center;
            grid.byCell.emplace_back(Grid::key(grid.at(c.x), grid.at(c.z)), uint32_t(i));
        }
        std::sort(grid.byCell.begin(), grid.byCell.end());
    }

    // Calls `near(j)` for the members within `reach` of member i's centre (not i itself) until it
    // returns false.
    template <class Near>
    void neighbours(const std::vector<Quad>& quads, const std::vector<CrowdMember>& members, size_t i, float reach,
                    Near&& near) const {
        const glm::vec3 c = quads[members[i].quad].center;
        if (!(reach < 64 * grid.cell)) return;  // far larger than the crowd: nobody is near
        const int x0 = grid.at(c.x - reach), x1 = grid.at(c.x + reach);
        const int z0 = grid.at(c.z - reach), z1 = grid.at(c.z + reach);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto [lo, hi] = std::equal_range(grid.byCell.begin(), grid.byCell.end(),
                                                 std::pair<uint64_t, uint32_t>(Grid::key(x, z), 0),
                                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (auto it = lo; it != hi; ++it) {
                    size_t j = it->second;
                    if (j == i) continue;
                    const glm::vec3& o = quads[members[j].quad].center;
                    float dx = o.x - c.x, dz = o.z - c.z;
                    if (dx * dx + dz * dz < reach * reach && !near(j)) return;
                }
            }
    }
};

// A member is covered when neighbours stand on every side of it, one in each quarter of the ground
// around it: packed neighbours are never a quarter turn apart, and a member at an edge has half the
// turn empty, which holds a whole quarter.
constexpr unsigned kSides = 4;

std::vector<bool> covered(const std::vector<Quad>& quads, const std::vector<CrowdMember>& members,
                          const CrowdThinning& rule, const Crowd& crowd) {
    std::vector<bool> out(members.size(), false);
    if (!crowd.valid || members.size() <= size_t(std::max(0, rule.packed))) return out;
    constexpr unsigned kAllSides = (1u << kSides) - 1;
    for (size_t i = 0; i < members.size(); ++i) {
        int near = 0;
        unsigned sides = 0;
        const glm::vec3 c = quads[members[i].quad].center;
        crowd.neighbours(quads, members, i, rule.reach * crowd.radius[i], [&](size_t j) {
            if (crowd.radius[j] < 0.75f * crowd.radius[i] || members[j].group != members[i].group) return true;
            ++near;
            const glm::vec3& o = quads[members[j].quad].center;
            sides |= 1u << (unsigned(o.x >= c.x) | unsigned(o.z >= c.z) << 1);
            return near < rule.packed || sides != kAllSides;
        });
        out[i] = near >= rule.packed && sides == kAllSides;  // else at the edge, or alone
    }
    return out;
}

// One soft ellipse over the centres given, each member `r` across: its axes follow the centres'
// spread (two standard deviations reach the edge of an evenly filled disc).
Quad clusterQuad(const Quad& like, const std::vector<glm::vec3>& at, float r, const ClusterLook& look) {
    glm::vec3 mean(0);
    for (glm::vec3 p : at) mean += p;
    mean /= float(at.size());
    float xx = 0, zz = 0, xz = 0;
    for (glm::vec3 p : at) {
        glm::vec3 d = p - mean;
        xx += d.x * d.x, zz += d.z * d.z, xz += d.x * d.z;
    }
    xx /= float(at.size()), zz /= float(at.size()), xz /= float(at.size());
    const float mid = 0.5f * (xx + zz), half = std::sqrt(0.25f * (xx - zz) * (xx - zz) + xz * xz);
    const float angle = 0.5f * std::atan2(2 * xz, xx - zz);
    const float a = 2 * std::sqrt(std::max(0.0f, mid + half)) + r, b = 2 * std::sqrt(std::max(0.0f, mid - half)) + r;
    Quad q = like;
    q.kind = QuadKind::Shadow;
    q.center = mean;
    q.axisX = glm::vec3(std::cos(angle), 0, std::sin(angle)) * a;
    q.axisY = glm::vec3(-std::sin(angle), 0, std::cos(angle)) * b;
    q.color.a = look.alpha;
    q.param0 = std::clamp(1 - r / std::max(b, 1e-4f), 0.35f, 0.95f);  // where its soft edge begins
    return q;
}

}  // namespace

std::vector<bool> coveredMembers(const std::vector<Quad>& quads, const std::vector<CrowdMember>& members,
                                 const CrowdThinning& rule) {
    return covered(quads, members, rule, Crowd(quads, members, rule.reach));
}

void thinCrowd(std::vector<Quad>& quads, const std::vector<CrowdMember>& members, const CrowdThinning& rule,
               std::vector<bool>& drop) {
    drop.resize(quads.size(), false);
    if (rule.keepOneIn == 1 || rule.keepOneIn < 0) return;
    const std::vector<bool> inside = coveredMembers(quads, members, rule);
    std::vector<uint32_t> keepers;
    for (size_t i = 0; i < members.size(); ++i) {
        if (!inside[i]) continue;
        if (rule.keepOneIn > 1 && hashMix(members[i].owner) % uint32_t(rule.keepOneIn) == 0)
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

void clusterShadows(std::vector<Quad>& quads, const std::vector<CrowdMember>& members, const CrowdThinning& rule,
                    const ClusterLook& look, std::vector<bool>& drop) {
    drop.resize(quads.size(), false);
    const Crowd crowd(quads, members, rule.reach);
    const std::vector<bool> inside = covered(quads, members, rule, crowd);
    // a group's covered members are its cluster: one that is not a packed whole (a crowd split in
    // two, a ring) fills too little of its ellipse and keeps its members' own
    std::vector<std::pair<uint32_t, uint32_t>> byCluster;  // (group, member), in member order
    for (uint32_t i = 0; i < members.size(); ++i)
        if (inside[i]) byCluster.emplace_back(members[i].group, i);
    std::stable_sort(byCluster.begin(), byCluster.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<glm::vec3> at;
    for (size_t k = 0; k < byCluster.size();) {
        size_t end = k;
        while (end < byCluster.size() && byCluster[end].first == byCluster[k].first) ++end;
        if (end - k >= size_t(std::max(1, look.least))) {
            at.clear();
            float r = 0;
            for (size_t m = k; m < end; ++m) {
                const Quad& q = quads[members[byCluster[m].second].quad];
                at.push_back(q.center);
                r = std::max(r, crowd.radius[byCluster[m].second]);
                drop[members[byCluster[m].second].quad] = true;
            }
            Quad q = clusterQuad(quads[members[byCluster[k].second].quad], at, r, look);
            // each member stands on about 1.9 r^2 of ground, packed as pets pack
            const float area = 3.14159265f * glm::length(q.axisX) * glm::length(q.axisY);
            if (1.9f * r * r * float(end - k) >= look.filled * area) {
                quads.push_back(q);
                drop.push_back(false);
            } else {
                for (size_t m = k; m < end; ++m) drop[members[byCluster[m].second].quad] = false;
            }
        }
        k = end;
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
