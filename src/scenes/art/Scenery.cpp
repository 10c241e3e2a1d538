// The field: ground, fence, trees, bushes, rocks, flowers, ground patches and garden beds.
#include <cmath>
#include <string>
#include <vector>

#include "scenes/art/Art.h"
#include "scenes/art/MeshBuilder.h"

namespace pp::art {

namespace {

// The play field is 100 units across; the ground reaches past the fence so the view never ends
// in the void.
constexpr float kFieldHalf = 50;
constexpr float kGroundHalf = 90;

void ground(Meshes& out) {
    // Mown stripes (slots 0 and 1) on a slab whose top is at local y = 0.5; dirt sides (slot 2).
    // The renderer works fog out at the vertices: the stripes and sides are cut into cells a few
    // units long, over which the fog's change is as good as straight.
    MeshBuilder m("ground");
    m.bendFixed(0);
    const int stripes = 18, columns = 2, rows = 36;
    const float w = 2 * kGroundHalf / float(stripes), cw = w / float(columns), ch = 2 * kGroundHalf / float(rows);
    for (int i = 0; i < stripes; ++i) {
        m.slot(i % 2);
        for (int k = 0; k < columns; ++k)
            for (int j = 0; j < rows; ++j) {
                float x0 = -kGroundHalf + w * float(i) + cw * float(k), x1 = x0 + cw;
                float z0 = -kGroundHalf + ch * float(j), z1 = z0 + ch;
                glm::vec3 a(x0, 0.5f, z0), b(x1, 0.5f, z0), c(x1, 0.5f, z1), d(x0, 0.5f, z1);
                m.tri(a, b, c, {0, -1, 0});
                m.tri(a, c, d, {0, -1, 0});
            }
    }
    // the slab's sides, from just under the stripes down (its top and bottom never show)
    m.slot(2);
    const float top = 0.49f, bottom = -0.99f;
    const glm::vec3 inside(0, -0.25f, 0);
    for (int side = 0; side < 4; ++side) {
        m.push().rotate(90.0f * float(side), {0, 1, 0});
        for (int j = 0; j < rows; ++j) {
            float x0 = -kGroundHalf + ch * float(j), x1 = x0 + ch;
            glm::vec3 a(x0, bottom, kGroundHalf), b(x1, bottom, kGroundHalf), c(x1, top, kGroundHalf),
                d(x0, top, kGroundHalf);
            m.tri(a, b, c, inside);
            m.tri(a, c, d, inside);
        }
        m.pop();
    }
    out.push_back(m.finish());
}

// A white picket fence along x (or z) of the given length, standing on y = 0; slot 0 pickets,
// slot 1 rails.
render::MeshData fence(const std::string& name, float length, bool alongZ) {
    MeshBuilder m(name);
    m.bendFixed(0);
    if (alongZ) m.rotate(90, {0, 1, 0});
    const float step = 1.0f;
    int n = int(length / step);
    float start = -float(n) * step / 2;
    for (int i = 0; i <= n; ++i) {
        float x = start + step * float(i);
        m.slot(0).box({x, 0.5f, 0}, {0.2f, 0.5f, 0.06f});
        m.cylinder({x, 1.0f, 0}, 0.28f, 0, 0.22f, 4, false, false, 45);
    }
    m.slot(1);
    for (float y : {0.3f, 0.75f}) m.box({0, y, -0.1f}, {length / 2, 0.07f, 0.04f});
    return m.finish();
}

void trees(Meshes& out) {
    {
        // A round leafy tree: leaves slot 0, bark 1, darker leaves 2.
        MeshBuilder m("tree");
        m.bendByHeight(0.8f, 3.4f);
        m.slot(1).cylinder({0, 0, 0}, 0.26f, 0.18f, 1.5f, 6, false, false);
        m.slot(0).sphere({0, 2.2f, 0}, {1.05f, 0.95f, 1.05f}, 8, 5);
        m.slot(2).sphere({0.55f, 1.75f, 0.3f}, {0.6f, 0.5f, 0.6f}, 6, 4);
        m.slot(2).sphere({-0.45f, 1.85f, -0.45f}, {0.55f, 0.5f, 0.55f}, 6, 4);
        out.push_back(m.finish());
    }
    {
        // A pine for variety: three stacked cones.
        MeshBuilder m("pine");
        m.bendByHeight(0.8f, 3.6f);
        m.slot(1).cylinder({0, 0, 0}, 0.2f, 0.16f, 0.8f, 6, false, false);
        m.slot(2).cylinder({0, 0.7f, 0}, 1.0f, 0, 1.4f, 8, true, false, 10);
        m.slot(0).cylinder({0, 1.4f, 0}, 0.8f, 0, 1.3f, 8, true, false, 30);
        m.slot(2).cylinder({0, 2.1f, 0}, 0.55f, 0, 1.3f, 8, true, false, 5);
        out.push_back(m.finish());
    }
}

void bush(Meshes& out) {
    // leaves 0, lighter leaves 1, berries 2
    MeshBuilder m("bush");
    m.bendByHeight(0.0f, 1.0f);
    m.slot(0).sphere({0, 0.42f, 0}, {0.7f, 0.5f, 0.6f}, 7, 4);
    m.slot(1).sphere({0.42f, 0.32f, 0.2f}, {0.42f, 0.36f, 0.42f}, 6, 4);
    m.slot(1).sphere({-0.4f, 0.3f, -0.15f}, {0.4f, 0.34f, 0.4f}, 6, 4);
    const float berries[5][3] = {
        {0.2f, 0.8f, 0.3f}, {-0.3f, 0.7f, 0.35f}, {0.55f, 0.55f, 0.4f}, {-0.55f, 0.5f, 0.1f}, {0.05f, 0.75f, -0.35f}};
    for (auto& b : berries) m.slot(2).sphere({b[0], b[1], b[2]}, {0.07f, 0.07f, 0.07f}, 4, 2);
    out.push_back(m.finish());
}

void rock(Meshes& out) {
    // stone 0, darker stone 1: a few faceted lumps
    MeshBuilder m("rock");
    m.bendFixed(0);
    m.push().rotate(20, {0, 1, 0}).rotate(8, {1, 0, 1});
    m.slot(0).sphere({0, 0.3f, 0}, {0.7f, 0.5f, 0.55f}, 5, 3);
    m.pop();
    m.push().rotate(-35, {0, 1, 0});
    m.slot(1).sphere({0.45f, 0.18f, 0.35f}, {0.38f, 0.3f, 0.34f}, 5, 3);
    m.slot(1).sphere({-0.5f, 0.12f, -0.25f}, {0.3f, 0.2f, 0.26f}, 4, 3);
    m.pop();
    out.push_back(m.finish());
}

void flowers(Meshes& out) {
    // petals 0, stems and leaves 1, flower hearts 2
    MeshBuilder m("flowers");
    m.bendByHeight(0.0f, 0.9f);
    m.scale({1.5f, 1.5f, 1.5f});
    const float spots[6][3] = {{0, 0, 0.55f},       {0.3f, 0.2f, 0.45f},   {-0.28f, 0.15f, 0.5f},
                               {0.1f, -0.3f, 0.4f}, {-0.2f, -0.25f, 0.6f}, {0.35f, -0.15f, 0.35f}};
    m.slot(1).disc({0, 0.02f, 0}, 0.45f, 7, {1.0f, 0.8f, 1.1f, 0.9f, 1.0f, 0.85f, 1.05f});
    for (auto& s : spots) {
        float x = s[0], z = s[1], h = s[2];
        m.slot(1).cylinder({x, 0, z}, 0.025f, 0.02f, h, 3, false, false);
        m.push().translate({x, h, z});
        m.slot(0).sphere({0, 0, 0}, {0.14f, 0.035f, 0.14f}, 5, 2);
        m.slot(2).sphere({0, 0.015f, 0}, {0.04f, 0.03f, 0.04f}, 4, 2);
        m.pop();
    }
    out.push_back(m.finish());
}

void patches(Meshes& out) {
    // Unit-size patches lying on the ground (their objects are scaled up a few times).
    const std::vector<float> jag = {1.0f, 0.82f, 0.95f, 0.75f, 1.05f, 0.88f, 0.97f, 0.8f, 1.0f, 0.9f, 0.78f};
    {
        // grass 0, tufts 1
        MeshBuilder m("grass_patch");
        m.bendByHeight(0.0f, 0.12f);
        m.slot(0).disc({0, 0.005f, 0}, 0.5f, 11, jag);
        const float tufts[6][2] = {{0.2f, 0.1f},  {-0.25f, 0.15f}, {0.05f, -0.28f},
                                   {-0.1f, 0.3f}, {0.3f, -0.18f},  {-0.3f, -0.12f}};
        for (auto& t : tufts)
            for (int k = 0; k < 3; ++k) {
                m.push().translate({t[0], 0, t[1]}).rotate(120.0f * float(k), {0, 1, 0}).rotate(18, {1, 0, 0});
                m.slot(1).cylinder({0, 0, 0}, 0.025f, 0, 0.13f, 3, false, false);
                m.pop();
            }
        out.push_back(m.finish());
    }
    {
        // dirt 0, pebbles 1
        MeshBuilder m("dirt_patch");
        m.bendFixed(0);
        m.slot(0).disc({0, 0.005f, 0}, 0.5f, 11, jag);
        const float pebbles[4][2] = {{0.15f, 0.12f}, {-0.2f, -0.1f}, {0.05f, -0.25f}, {-0.1f, 0.22f}};
        for (auto& p : pebbles) m.slot(1).sphere({p[0], 0.01f, p[1]}, {0.05f, 0.03f, 0.04f}, 4, 2);
        out.push_back(m.finish());
    }
}

void beds(Meshes& out) {
    {
        // A raised wooden frame, 3 x 3, 0.3 high: planks 0, corner posts 1.
        MeshBuilder m("garden_bed");
        m.bendFixed(0);
        m.slot(0);
        m.box({0, 0.15f, 1.42f}, {1.5f, 0.15f, 0.08f});
        m.box({0, 0.15f, -1.42f}, {1.5f, 0.15f, 0.08f});
        m.box({1.42f, 0.15f, 0}, {0.08f, 0.15f, 1.34f});
        m.box({-1.42f, 0.15f, 0}, {0.08f, 0.15f, 1.34f});
        m.slot(1);
        for (float x : {-1.42f, 1.42f})
            for (float z : {-1.42f, 1.42f}) m.box({x, 0.18f, z}, {0.12f, 0.18f, 0.12f});
        out.push_back(m.finish());
    }
    {
        // Soil inside the frame with ridged rows and sprouts: soil 0, ridges 1, sprouts 2.
        MeshBuilder m("soil");
        m.bendFixed(0);
        m.slot(0).box({0, 0.07f, 0}, {1.34f, 0.07f, 1.34f});
        for (int r = 0; r < 4; ++r) {
            float x = -0.96f + 0.64f * float(r);
            m.slot(1).push().translate({x, 0.14f, 0});
            m.prism({{-0.18f, 0}, {0.18f, 0}, {0, 0.08f}}, 2.5f);
            m.pop();
            for (int k = 0; k < 5; ++k) {
                float z = -1.0f + 0.5f * float(k);
                m.push().translate({x, 0.2f, z}).rotate(float(k * 47 + r * 23), {0, 1, 0});
                m.slot(2).cylinder({-0.04f, 0, 0}, 0.035f, 0, 0.12f, 3, false, false);
                m.slot(2).cylinder({0.04f, 0, 0}, 0.035f, 0, 0.1f, 3, false, false);
                m.pop();
            }
        }
        out.push_back(m.finish());
    }
    {
        // The food holder: a small stake, hidden in play.
        MeshBuilder m("holder");
        m.bendFixed(0).slot(0);
        m.box({0, 0.3f, 0}, {0.04f, 0.3f, 0.04f});
        out.push_back(m.finish());
    }
}

}  // namespace

void buildScenery(Meshes& out) {
    ground(out);
    out.push_back(fence("fence", 2 * kFieldHalf + 2, false));
    out.push_back(fence("fence_z", 2 * kFieldHalf, true));
    trees(out);
    bush(out);
    rock(out);
    flowers(out);
    patches(out);
    beds(out);
}

}  // namespace pp::art
