#include "platform/render/InterfaceOverWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pp::render {

namespace {

// The depth of a quad's farthest corner: its middle's, and its half extents turned toward the view.
float farthestDepth(const glm::mat4& view, const Quad& q) {
    const glm::vec4 c = view * glm::vec4(q.center, 1);
    const glm::vec4 x = view * glm::vec4(q.axisX, 0), y = view * glm::vec4(q.axisY, 0);
    return c.z + std::abs(x.z) + std::abs(y.z);
}

// A point of a box in clip space, with its distance along the view.
struct Seen {
    glm::vec4 clip;
    float depth;
};

// Cuts a convex polygon down to where `side` (a plane in clip space) is not negative.
std::vector<Seen> cut(const std::vector<Seen>& poly, const glm::vec4& side) {
    std::vector<Seen> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Seen &a = poly[i], &b = poly[(i + 1) % poly.size()];
        const float da = glm::dot(side, a.clip), db = glm::dot(side, b.clip);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            out.push_back({a.clip + (b.clip - a.clip) * t, a.depth + (b.depth - a.depth) * t});
        }
    }
    return out;
}

// The nearest distance along the view of what the camera sees of a box (infinity: none of it):
// its faces cut to the view's sides and near plane.
float nearestSeen(const glm::mat4& proj, const glm::mat4& viewModel, const LocalBox& box) {
    Seen corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? box.hi.x : box.lo.x, (i & 2) ? box.hi.y : box.lo.y, (i & 4) ? box.hi.z : box.lo.z);
        const glm::vec4 v = viewModel * glm::vec4(p, 1);
        corners[i] = {proj * v, v.z};
    }
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    static const glm::vec4 kSides[5] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}};
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& face : kFaces) {
        std::vector<Seen> poly{corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        for (const glm::vec4& side : kSides) poly = cut(poly, side);
        for (const Seen& s : poly) nearest = std::min(nearest, s.depth);
    }
    return nearest;
}

}  // namespace

void depthRange(const glm::mat4& viewModel, const LocalBox& box, float& nearest, float& farthest) {
    const glm::vec3 mid = (box.lo + box.hi) * 0.5f, half = (box.hi - box.lo) * 0.5f;
    const float depth = (viewModel * glm::vec4(mid, 1)).z;
    float reach = 0;
    for (int axis = 0; axis < 3; ++axis) reach += std::abs(viewModel[axis].z) * half[axis];
    nearest = depth - reach;
    farthest = depth + reach;
}

size_t firstInterfaceQuad(const std::vector<Quad>& quads) {
    return size_t(std::partition_point(quads.begin(), quads.end(), [](const Quad& q) { return q.pass == 0; }) -
                  quads.begin());
}

bool interfaceInFront(const DrawList& list, std::span<const LocalBox> bounds, size_t first) {
    if (!list.hasCamera || bounds.empty()) return true;
    float farthest = -std::numeric_limits<float>::infinity();
    for (size_t i = first; i < list.quads.size(); ++i)
        farthest = std::max(farthest, farthestDepth(list.camera.view, list.quads[i]));
    if (!std::isfinite(farthest)) return first >= list.quads.size();  // nothing to hide, or a broken quad
    // a margin for what the mesh shader moves (a waddle) and for rounding
    const float clear = farthest + 0.02f * std::max(1.0f, std::abs(farthest));
    for (const MeshItem& m : list.meshes) {
        const LocalBox& box = m.mesh < bounds.size() ? bounds[m.mesh] : bounds[0];
        const glm::mat4 viewModel = list.camera.view * m.instance.model;
        float nearest = 0, far = 0;
        depthRange(viewModel, box, nearest, far);
        if (nearest > clear || far <= 0) continue;  // beyond, or wholly behind the camera
        // reaching nearer (a floor that runs on under the camera): what of it is in view
        if (!(nearestSeen(list.camera.projection, viewModel, box) > clear)) return false;
    }
    return true;
}

}  // namespace pp::render
