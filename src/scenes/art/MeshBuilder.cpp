/*
 * Turns primitives into a triangle list in two stages. The shape methods compute corners in local
 * space and hand them to tri, which applies the current transform and settles the winding; emit
 * then appends three fresh vertices stamped with the current slot and sway. The state setters only
 * affect later calls, so they must come before the shape they are meant for. finish runs
 * shareVertices over the collected list and measures the bounds, leaving the builder's own mesh as
 * it was.
 */
#include "scenes/art/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

namespace pp::art {

namespace {
constexpr float kPi = 3.14159265358979f;
}

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

// Clamped before the cast, so -1 becomes 0 and 7 becomes 3 instead of wrapping.
MeshBuilder& MeshBuilder::slot(int s) {
    slot_ = uint8_t(std::clamp(s, 0, 3));
    return *this;
}

MeshBuilder& MeshBuilder::bendByHeight(float y0, float y1) {
    byHeight_ = true;
    y0_ = y0;
    // An empty or reversed range becomes one unit tall, which keeps the division in bendAt away
    // from zero.
    y1_ = y1 > y0 ? y1 : y0 + 1;
    return *this;
}

MeshBuilder& MeshBuilder::bendFixed(int b) {
    byHeight_ = false;
    fixed_ = uint8_t(std::clamp(b, 0, 255));
    return *this;
}

// Saves the matrix alone: slot and sway settings carry on past the matching pop.
MeshBuilder& MeshBuilder::push() {
    stack_.push_back(m_);
    return *this;
}

// With nothing saved, the current transform stays in force.
MeshBuilder& MeshBuilder::pop() {
    if (!stack_.empty()) {
        m_ = stack_.back();
        stack_.pop_back();
    }
    return *this;
}

// Each transform call multiplies on the right, so the last one called acts on the points first.
// After translate({0, 1, 0}).scale({2, 2, 2}), the point (0, 1, 0) is doubled to (0, 2, 0) and
// then moved to (0, 3, 0).
MeshBuilder& MeshBuilder::translate(vec3 t) {
    m_ = glm::translate(m_, t);
    return *this;
}

MeshBuilder& MeshBuilder::rotate(float degrees, vec3 axis) {
    // The axis may have any length but zero, as normalising divides by it.
    m_ = glm::rotate(m_, glm::radians(degrees), glm::normalize(axis));
    return *this;
}

MeshBuilder& MeshBuilder::scale(vec3 s) {
    m_ = glm::scale(m_, s);
    return *this;
}

uint8_t MeshBuilder::bendAt(float y) const {
    if (!byHeight_) return fixed_;
    float t = std::clamp((y - y0_) / (y1_ - y0_), 0.0f, 1.0f);
    return uint8_t(std::lround(t * 255.0f));
}

void MeshBuilder::emit(vec3 a, vec3 b, vec3 c) {
    vec3 n = glm::cross(b - a, c - a);
    // Twice the triangle's area. The test below is written as a negated "greater than" so that a
    // NaN length is dropped too.
    float len = glm::length(n);
    // Slivers carry no surface and give no usable normal.
    if (!(len > 1e-7f)) return;
    n /= len;
    auto base = uint32_t(mesh_.vertices.size());
    for (vec3 p : {a, b, c}) {
        render::MeshVertex v;
        v.px = p.x;
        v.py = p.y;
        v.pz = p.z;
        v.nx = n.x;
        v.ny = n.y;
        v.nz = n.z;
        v.slot = slot_;
        v.bend = bendAt(p.y);
        mesh_.vertices.push_back(v);
    }
    for (uint32_t i = 0; i < 3; ++i) mesh_.indices.push_back(base + i);
}

void MeshBuilder::tri(vec3 a, vec3 b, vec3 c, vec3 inside) {
    auto w = [&](vec3 p) { return vec3(m_ * glm::vec4(p, 1)); };
    // The inside point goes through the same matrix, so the facing test also holds under mirroring
    // or uneven scaling.
    vec3 A = w(a), B = w(b), C = w(c), I = w(inside);
    vec3 n = glm::cross(B - A, C - A);
    // Swaps two corners if the normal points towards the inside. For (0,0,0), (1,0,0), (0,0,1) the
    // normal is (0,-1,0); with inside at (0,-1,0) the dot product is -1, so the swap makes the
    // face look up.
    if (glm::dot(n, (A + B + C) / 3.0f - I) < 0) std::swap(B, C);
    emit(A, B, C);
}

void MeshBuilder::triWound(vec3 a, vec3 b, vec3 c) {
    auto w = [&](vec3 p) { return vec3(m_ * glm::vec4(p, 1)); };
    vec3 A = w(a), B = w(b), C = w(c);
    // A mirroring transform turns the winding over.
    if (glm::determinant(glm::mat3(m_)) < 0) std::swap(B, C);
    emit(A, B, C);
}

void MeshBuilder::box(vec3 c, vec3 h) {
    vec3 p[8];
    // Bits 0, 1 and 2 of the index choose the + side in x, y and z: corner 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) p[i] = c + vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    // Corners run round each face's edge, so both halves meet along the diagonal f[0] to f[2]. The
    // direction round doesn't matter, as tri sets the winding.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        tri(p[f[0]], p[f[1]], p[f[2]], c);
        tri(p[f[0]], p[f[2]], p[f[3]], c);
    }
}

void MeshBuilder::cylinder(vec3 base, float r0, float r1, float height, int sides, bool capBottom, bool capTop,
                           float turnDegrees) {
    sides = std::max(sides, 3);
    vec3 inside = base + vec3(0, height * (r1 > 0 ? 0.5f : 0.25f), 0);
    auto ring = [&](float r, float y, int i) {
        float a = (float(i) / float(sides)) * 2 * kPi + glm::radians(turnDegrees);
        return base + vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    vec3 bottomC = base, topC = base + vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        vec3 a0 = ring(r0, 0, i), a1 = ring(r0, 0, i + 1);
        vec3 b0 = ring(r1, height, i), b1 = ring(r1, height, i + 1);
        // When r0 is 0 the two lower corners coincide and emit drops this one; when r1 is 0 it is
        // the whole side and the next is skipped.
        tri(a0, a1, b1, inside);
        if (r1 > 0) tri(a0, b1, b0, inside);
        if (capBottom && r0 > 0) tri(bottomC, a1, a0, inside);
        if (capTop && r1 > 0) tri(topC, b0, b1, inside);
    }
}

void MeshBuilder::sphere(vec3 c, vec3 r, int segments, int rings, float turnDegrees) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto at = [&](int ring, int seg) {
        float theta = float(ring) / float(rings) * kPi;  // from the top pole
        float phi = float(seg) / float(segments) * 2 * kPi + glm::radians(turnDegrees);
        return c + vec3(std::sin(theta) * std::cos(phi) * r.x, std::cos(theta) * r.y,
                        std::sin(theta) * std::sin(phi) * r.z);
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            vec3 a = at(i, j), b = at(i, j + 1), d = at(i + 1, j), e = at(i + 1, j + 1);
            // Each cell is a quad except at the poles, where one edge shrinks to a point and only
            // one triangle is kept. Six segments and four rings give 36 triangles, not 48.
            if (i > 0) tri(a, b, e, c);
            if (i < rings - 1) tri(a, e, d, c);
        }
}

// Caps are fans around the average of the corners, which lies inside only if the polygon is
// convex; the facing test relies on that too.
void MeshBuilder::prism(const std::vector<vec2>& poly, float depth) {
    if (poly.size() < 3) return;
    vec2 mid(0);
    for (vec2 p : poly) mid += p;
    mid /= float(poly.size());
    float hz = depth / 2;
    vec3 inside(mid, 0);
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        vec2 a = poly[i], b = poly[(i + 1) % n];
        tri(vec3(mid, hz), vec3(a, hz), vec3(b, hz), inside);
        tri(vec3(mid, -hz), vec3(a, -hz), vec3(b, -hz), inside);
        tri(vec3(a, -hz), vec3(b, -hz), vec3(b, hz), inside);
        tri(vec3(a, -hz), vec3(b, hz), vec3(a, hz), inside);
    }
}

void MeshBuilder::disc(vec3 c, float radius, int sides, const std::vector<float>& jitter) {
    sides = std::max(sides, 3);
    auto at = [&](int i) {
        // The first modulo gives the closing corner the same jitter as corner 0, so the outline
        // meets; the second repeats a list shorter than `sides`.
        float j = jitter.empty() ? 1.0f : jitter[size_t(i % sides) % jitter.size()];
        float a = float(i) / float(sides) * 2 * kPi;
        return c + vec3(std::cos(a), 0, std::sin(a)) * radius * j;
    };
    for (int i = 0; i < sides; ++i) tri(c, at(i), at(i + 1), c - vec3(0, 1, 0));
}

namespace {

// Corners at one place that sway alike can be one vertex: a triangle reads its face from its first
// vertex only. Each triangle first takes as its first corner a vertex that already carries its face
// (its neighbour in a flat quad), else a place no face has taken yet, else a copy of one of its own;
// the other corners then take whatever vertex stands at their place.
render::MeshData shareVertices(const render::MeshData& in) {
    // Sway is part of the key because it counts at every corner. Slot and normal are left out,
    // since only a triangle's first corner supplies them.
    struct Place {
        float x, y, z;
        uint8_t bend;
        bool operator==(const Place&) const = default;
    };
    struct PlaceHash {
        size_t operator()(const Place& p) const {
            uint32_t h = 2166136261u;
            for (float f : {p.x, p.y, p.z}) {
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                h = (h ^ bits) * 16777619u;
            }
            return (h ^ p.bend) * 16777619u;
        }
    };
    // Copied whole to keep the name and other fields, then emptied of geometry.
    render::MeshData out = in;
    out.vertices.clear();
    out.indices.clear();
    std::unordered_map<Place, std::vector<uint32_t>, PlaceHash> at;
    auto placeOf = [](const render::MeshVertex& v) { return Place{v.px, v.py, v.pz, v.bend}; };
    auto sameFace = [](const render::MeshVertex& a, const render::MeshVertex& b) {
        // Normals are unit length, so this allows about a quarter of a degree between faces.
        return a.slot == b.slot && a.nx * b.nx + a.ny * b.ny + a.nz * b.nz > 0.99999f;
    };
    auto add = [&](const render::MeshVertex& v) {
        auto i = uint32_t(out.vertices.size());
        out.vertices.push_back(v);
        at[placeOf(v)].push_back(i);
        return i;
    };
    const size_t triangles = in.indices.size() / 3;
    auto corner = [&](size_t t, int k) -> const render::MeshVertex& {
        return in.vertices[in.indices[t * 3 + size_t(k)]];
    };
    // First corners are all settled before any other corner is placed; otherwise plain corners
    // would occupy places that could still take a face. A flat quad (p0,p1,p2), (p0,p2,p3) adds p0
    // once here, then p1, p2 and p3 in the second pass: four vertices instead of six.
    std::vector<std::pair<int, uint32_t>> first(triangles);  // the corner that carries the face, its vertex
    for (size_t t = 0; t < triangles; ++t) {
        int k = -1;
        uint32_t index = 0;
        for (int c = 0; c < 3 && k < 0; ++c)
            if (auto it = at.find(placeOf(corner(t, c))); it != at.end())
                for (uint32_t i : it->second)
                    if (sameFace(out.vertices[i], corner(t, c))) {
                        k = c;
                        index = i;
                        break;
                    }
        for (int c = 0; c < 3 && k < 0; ++c)
            if (!at.count(placeOf(corner(t, c)))) {
                k = c;
                index = add(corner(t, c));
            }
        // All three places are held by other faces, so corner 0 gets a second vertex at its place.
        if (k < 0) index = add(corner(t, k = 0));
        first[t] = {k, index};
    }
    for (size_t t = 0; t < triangles; ++t) {
        auto [k, index] = first[t];
        out.indices.push_back(index);
        for (int step = 1; step < 3; ++step) {  // the rest in their turn, so the winding stays
            // Steps cyclically: with k = 2 the order is 2, 0, 1, which winds the same way as 0, 1,
            // 2.
            const render::MeshVertex& v = corner(t, (k + step) % 3);
            auto it = at.find(placeOf(v));
            out.indices.push_back(it != at.end() ? it->second.front() : add(v));
        }
    }
    return out;
}

}  // namespace

render::MeshData MeshBuilder::finish() {
    render::MeshData out = shareVertices(mesh_);
    // Returns before the bounds are set to infinity, so an empty mesh never carries infinite
    // limits.
    if (out.vertices.empty()) return out;
    float inf = std::numeric_limits<float>::infinity();
    out.minX = out.minY = out.minZ = inf;
    out.maxX = out.maxY = out.maxZ = -inf;
    for (auto& v : out.vertices) {
        out.minX = std::min(out.minX, v.px);
        out.minY = std::min(out.minY, v.py);
        out.minZ = std::min(out.minZ, v.pz);
        out.maxX = std::max(out.maxX, v.px);
        out.maxY = std::max(out.maxY, v.py);
        out.maxZ = std::max(out.maxZ, v.pz);
    }
    return out;
}

}  // namespace pp::art
