// Food, boosts, the crown, leader rings and the menu's stands.
#include <cmath>
#include <vector>

#include "scenes/art/Art.h"
#include "scenes/art/MeshBuilder.h"

namespace pp::art {

namespace {

constexpr float kPi = 3.14159265f;

// Food rests on a surface 0.06 below its object's origin (items sit 0.2 over the ground, on soil).
// Slot 0 the fruit, 1 leaves, 2 stalk.
void food(Meshes& out) {
    {
        MeshBuilder m("carrot");
        // standing on its tip, leaves up, so it reads from above
        m.bendFixed(0).slot(0);
        m.push().translate({0, -0.06f, 0}).rotate(12, {1, 0, 1});
        m.cylinder({0, 0, 0}, 0, 0.11f, 0.3f, 6, false, true);
        m.slot(1);
        for (int i = 0; i < 3; ++i) {
            m.push().translate({0, 0.29f, 0}).rotate(120.0f * float(i), {0, 1, 0}).rotate(25, {1, 0, 0});
            m.cylinder({0, 0, 0}, 0.04f, 0.0f, 0.2f, 3, false, false);
            m.pop();
        }
        m.pop();
        out.push_back(m.finish());
    }
    {
        MeshBuilder m("cabbage");
        m.bendFixed(0).slot(0).translate({0, 0.11f, 0});
        m.sphere({0, -0.02f, 0}, {0.17f, 0.15f, 0.17f}, 6, 4);
        m.slot(1);
        for (int i = 0; i < 4; ++i) {
            m.push().translate({0, -0.08f, 0}).rotate(90.0f * float(i) + 20, {0, 1, 0}).rotate(-35, {1, 0, 0});
            m.sphere({0, 0.08f, 0.14f}, {0.13f, 0.12f, 0.035f}, 4, 2);
            m.pop();
        }
        out.push_back(m.finish());
    }
    {
        MeshBuilder m("apple");
        m.bendFixed(0).slot(0).translate({0, 0.12f, 0});
        m.sphere({0, -0.03f, 0}, {0.16f, 0.15f, 0.16f}, 6, 4);
        m.slot(2).cylinder({0, 0.1f, 0}, 0.018f, 0.012f, 0.09f, 4, false, true);
        m.slot(1).push().translate({0.05f, 0.16f, 0}).rotate(-40, {0, 0, 1});
        m.sphere({0.05f, 0, 0}, {0.06f, 0.015f, 0.035f}, 4, 2);
        m.pop();
        out.push_back(m.finish());
    }
}

// A pickup token: a thick shape standing upright over a soft base ring, read by its outline alone.
// Slot 0 the symbol, 1 its rim, 2 the base ring.
void tokenBase(MeshBuilder& m) {
    m.slot(2);
    for (int i = 0; i < 12; ++i) {
        float a0 = float(i) / 12 * 2 * kPi, a1 = float(i + 1) / 12 * 2 * kPi;
        glm::vec3 i0(std::cos(a0) * 0.42f, -0.47f, std::sin(a0) * 0.42f),
            i1(std::cos(a1) * 0.42f, -0.47f, std::sin(a1) * 0.42f);
        glm::vec3 o0 = i0 * glm::vec3(1.35f, 1, 1.35f), o1 = i1 * glm::vec3(1.35f, 1, 1.35f);
        o0.y = o1.y = -0.47f;
        m.tri(i0, o1, o0, {0, -1, 0});
        m.tri(i0, i1, o1, {0, -1, 0});
    }
}

void boosts(Meshes& out) {
    {
        // speed: a lightning bolt
        MeshBuilder m("boost_speedUp");
        m.bendFixed(0);
        std::vector<std::vector<vec2>> parts = {{{-0.05f, 0.5f}, {0.28f, 0.5f}, {0.08f, 0.08f}, {-0.22f, 0.0f}},
                                                {{-0.22f, 0.0f}, {0.08f, 0.08f}, {0.25f, 0.06f}, {-0.02f, -0.06f}},
                                                {{-0.02f, -0.06f}, {0.25f, 0.06f}, {-0.12f, -0.5f}}};
        m.push().translate({0, 0.05f, 0});
        m.slot(0);
        for (auto& p : parts) m.prism(p, 0.14f);
        m.slot(1).push().scale({1.18f, 1.1f, 0.7f});
        for (auto& p : parts) m.prism(p, 0.14f);
        m.pop().pop();
        tokenBase(m);
        out.push_back(m.finish());
    }
    {
        // shield: a heater shield with a white rim and a star-like boss
        MeshBuilder m("boost_shield");
        m.bendFixed(0);
        std::vector<vec2> shape = {{-0.34f, 0.42f}, {0.34f, 0.42f},  {0.34f, 0.05f}, {0.2f, -0.26f},
                                   {0, -0.45f},     {-0.2f, -0.26f}, {-0.34f, 0.05f}};
        m.push().translate({0, 0.05f, 0});
        m.slot(1).prism(shape, 0.12f);
        m.slot(0).push().scale({0.8f, 0.8f, 1.6f}).translate({0, 0.04f, 0});
        m.prism(shape, 0.12f);
        m.pop();
        m.slot(1).push().rotate(90, {1, 0, 0});
        m.cylinder({0, -0.14f, -0.04f}, 0.12f, 0.1f, 0.28f, 6);
        m.pop().pop();
        tokenBase(m);
        out.push_back(m.finish());
    }
    {
        // crowd: a paw print (a big pad and four toes)
        MeshBuilder m("boost_crowd");
        m.bendFixed(0);
        m.push().translate({0, 0.0f, 0}).rotate(90, {1, 0, 0});
        m.slot(1).cylinder({0, -0.09f, 0.12f}, 0.25f, 0.25f, 0.18f, 8);
        m.slot(0).cylinder({0, -0.1f, 0.12f}, 0.2f, 0.2f, 0.2f, 8);
        const float toes[4][2] = {{-0.3f, -0.12f}, {-0.11f, -0.3f}, {0.11f, -0.3f}, {0.3f, -0.12f}};
        for (auto& t : toes) {
            m.slot(1).cylinder({t[0], -0.09f, t[1]}, 0.11f, 0.11f, 0.18f, 6);
            m.slot(0).cylinder({t[0], -0.1f, t[1]}, 0.085f, 0.085f, 0.2f, 6);
        }
        m.pop();
        tokenBase(m);
        out.push_back(m.finish());
    }
}

void crown(Meshes& out) {
    // slot 0 gold, slot 1 gems
    MeshBuilder m("crown");
    m.bendFixed(0).slot(0);
    const int n = 8;
    m.cylinder({0, -0.15f, 0}, 0.28f, 0.3f, 0.16f, n, true, true);
    m.slot(1).sphere({0, 0.01f, 0}, {0.24f, 0.12f, 0.24f}, 8, 3);
    m.slot(0);
    for (int i = 0; i < n; ++i) {
        float a0 = float(i) / n * 2 * kPi, a1 = float(i + 1) / n * 2 * kPi, am = (a0 + a1) / 2;
        glm::vec3 p0(std::cos(a0) * 0.3f, 0.01f, std::sin(a0) * 0.3f),
            p1(std::cos(a1) * 0.3f, 0.01f, std::sin(a1) * 0.3f);
        glm::vec3 tip(std::cos(am) * 0.33f, 0.22f, std::sin(am) * 0.33f);
        m.tri(p0, p1, tip, {0, 0, 0});
        m.tri(p0 * 0.9f + glm::vec3(0, 0.001f, 0), p1 * 0.9f + glm::vec3(0, 0.001f, 0), tip * 0.9f,
              {std::cos(am) * 0.5f, 0.05f, std::sin(am) * 0.5f});
        m.slot(1);
        if (i % 2 == 0) m.sphere(tip + glm::vec3(0, 0.03f, 0), {0.04f, 0.04f, 0.04f}, 4, 2);
        m.sphere({std::cos(am) * 0.3f, -0.07f, std::sin(am) * 0.3f}, {0.035f, 0.035f, 0.035f}, 4, 2);
        m.slot(0);
    }
    out.push_back(m.finish());
}

void rings(Meshes& out) {
    // A flat ring on the ground under a leader, above the ground patches; the hero's is bright so
    // the eye finds it first.
    MeshBuilder m("leader");
    m.bendFixed(0).slot(0);
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        float a0 = float(i) / n * 2 * kPi, a1 = float(i + 1) / n * 2 * kPi;
        auto at = [](float a, float r) { return glm::vec3(std::cos(a) * r, 0.1f, std::sin(a) * r); };
        m.tri(at(a0, 0.62f), at(a1, 0.8f), at(a0, 0.8f), {0, -1, 0});
        m.tri(at(a0, 0.62f), at(a1, 0.62f), at(a1, 0.8f), {0, -1, 0});
    }
    out.push_back(m.finish());
}

void stand(Meshes& out) {
    // The menu's round stand a skin shows on: top slot 0, sides 1, trim 2. Its top is at y = 0.
    MeshBuilder m("skin_stand");
    m.bendFixed(0);
    m.slot(1).cylinder({0, -0.45f, 0}, 0.95f, 0.9f, 0.3f, 16, true, false);
    m.slot(2).cylinder({0, -0.15f, 0}, 0.86f, 0.86f, 0.05f, 16, false, false);
    m.slot(1).cylinder({0, -0.1f, 0}, 0.84f, 0.8f, 0.1f, 16, false, false);
    m.slot(0).disc({0, 0, 0}, 0.8f, 16);
    out.push_back(m.finish());
}

void basics(Meshes& out) {
    MeshBuilder m("cube");
    m.bendFixed(0).slot(0);
    m.box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    out.push_back(m.finish());
}

}  // namespace

void buildProps(Meshes& out) {
    food(out);
    boosts(out);
    crown(out);
    rings(out);
    stand(out);
    basics(out);
}

}  // namespace pp::art
