// Pets, leader figures, accessories and farmers. Figures face +z with their feet at y = 0.
// Pet and leader slots follow the skins: 0 body, 1 backpack (leaders) or trim (pets), 2 trim
// (leaders) or eyes (pets), 3 eyes and nose (leaders).
#include <cmath>
#include <string>

#include "scenes/art/Art.h"
#include "scenes/art/MeshBuilder.h"

namespace pp::art {

namespace {

// The pet: a small four-legged animal carrying a backpack (a separate mesh). Body slot 0,
// trim (ears, muzzle, tail) slot 1, eyes and nose slot 2.
render::MeshData pet() {
    // buildCreatures() pairs meshes by name, so this name and "pet_body_far" have to stay in step
    // with it.
    MeshBuilder m("pet_body");
    m.bendByHeight(0.0f, 0.6f);
    m.slot(0);
    // The two loops place a foot at each corner. A leg ends at 0.22, just inside the body, whose
    // underside is at about 0.20 above that point, so its open top stays hidden.
    for (float sx : {-0.11f, 0.11f})
        for (float sz : {-0.13f, 0.13f}) m.cylinder({sx, 0, sz}, 0.055f, 0.05f, 0.22f, 4, false, false, 45);
    m.sphere({0, 0.3f, 0}, {0.19f, 0.16f, 0.25f}, 6, 4);
    // The head reaches down to 0.33 and the body up to 0.46; this overlap joins them without a
    // neck.
    m.sphere({0, 0.5f, 0.19f}, {0.19f, 0.17f, 0.17f}, 6, 5);
    m.slot(1);
    // The sign s mirrors both the position and the tilt, so the two ears lean outwards. The push
    // and pop around each ear keep its frame from reaching the parts that follow.
    for (float s : {-1.0f, 1.0f}) {
        m.push().translate({s * 0.1f, 0.6f, 0.17f}).rotate(s * -25.0f, {0, 0, 1});
        m.cylinder({0, 0, 0}, 0.06f, 0, 0.13f, 3, false, false, 90);
        m.pop();
    }
    // a crowd draws hundreds of these: the small parts take as few faces as still read
    m.sphere({0, 0.45f, 0.32f}, {0.09f, 0.06f, 0.05f}, 4, 2);
    // Turning by -50 about x points the tail up and back: its tip ends near y = 0.46, z = -0.36.
    m.push().translate({0, 0.35f, -0.23f}).rotate(-50, {1, 0, 0});
    m.cylinder({0, 0, 0}, 0.05f, 0, 0.17f, 4, false, false);
    m.pop();
    m.slot(2);
    // The centres lie almost on the head's surface, so about half of each eye stands out.
    for (float s : {-1.0f, 1.0f}) m.sphere({s * 0.075f, 0.53f, 0.34f}, {0.032f, 0.042f, 0.02f}, 3, 2);
    // The nose is centred on the muzzle's front, at 0.32 + 0.05 = 0.37.
    m.sphere({0, 0.47f, 0.37f}, {0.03f, 0.022f, 0.02f}, 3, 2);
    return m.finish();
}

// The pet as a crowd shows it, a few pixels across: the same figure in about a third of the
// triangles (pointed legs and ears, four-sided body and head, the eyes single triangles).
render::MeshData petFar() {
    MeshBuilder m("pet_body_far");
    // The same range as the near pet, so that swapping the two does not change how the figure
    // bends.
    m.bendByHeight(0.0f, 0.6f);
    m.slot(0);
    // The legs run up to 0.3, the height of the body's centre, so their points are buried in it.
    // The turn of 0 or 180 makes the left and right triangles mirror each other.
    for (float sx : {-0.11f, 0.11f})
        for (float sz : {-0.13f, 0.13f}) m.cylinder({sx, 0, sz}, 0.06f, 0, 0.3f, 3, false, false, sx < 0 ? 0 : 180);
    // The radii are larger than the near pet's to make up for the area that fewer sides lose, as
    // grownBy() computes: six sides to four gives about 1.14, and 0.25 * 1.14 = 0.285.
    m.sphere({0, 0.3f, 0}, {0.215f, 0.167f, 0.285f}, 4, 3);
    m.sphere({0, 0.5f, 0.19f}, {0.22f, 0.18f, 0.2f}, 4, 3);
    m.slot(1);
    for (float s : {-1.0f, 1.0f}) {
        m.push().translate({s * 0.1f, 0.6f, 0.17f}).rotate(s * -25.0f, {0, 0, 1});
        m.cylinder({0, 0, 0}, 0.06f, 0, 0.13f, 3, false, false, 90);
        m.pop();
    }
    // The turn by 90 about x lays the cone along +z. It ends at z = 0.4, about where the near
    // pet's nose ends, and so stands for muzzle and nose together.
    m.push().translate({0, 0.45f, 0.3f}).rotate(90, {1, 0, 0});
    m.cylinder({0, 0, 0}, 0.075f, 0, 0.1f, 3, false, false, 90);
    m.pop();
    m.push().translate({0, 0.35f, -0.23f}).rotate(-50, {1, 0, 0});
    m.cylinder({0, 0, 0}, 0.05f, 0, 0.17f, 3, false, false);
    m.pop();
    m.slot(2);
    for (float s : {-1.0f, 1.0f}) {
        vec3 c(s * 0.075f, 0.53f, 0.345f);
        // The first three points are the eye's corners, wide at the top and pointed below; the
        // fourth lies 0.1 behind them, inside the head.
        m.tri(c + vec3(-0.04f, 0.045f, 0), c + vec3(0.04f, 0.045f, 0), c + vec3(0, -0.05f, 0), c - vec3(0, 0, 0.1f));
    }
    return m.finish();
}

// The pet's backpack, built on its own object's origin (which sits on the pet's back).
render::MeshData petBackpack() {
    MeshBuilder m("pet_backpack");
    // A fixed value is needed because heights in this mesh count from the pack's own origin, not
    // from the pet's feet.
    m.bendFixed(190).slot(0);  // sways as the body does where the pack sits
    m.box({0, 0.13f, 0.1f}, {0.13f, 0.08f, 0.1f});
    // The pocket overlaps the pack's back face at z = 0 by 0.015 and stands out by 0.035, so no
    // gap shows between them.
    m.box({0, 0.1f, -0.01f}, {0.09f, 0.05f, 0.025f});
    return m.finish();
}

// The backpack of a pet in a crowd: the pack without its pocket.
render::MeshData petBackpackFar() {
    MeshBuilder m("pet_backpack_far");
    // Bend and box equal the near pack's, so a swap loses the pocket and moves nothing.
    m.bendFixed(190).slot(0);
    m.box({0, 0.13f, 0.1f}, {0.13f, 0.08f, 0.1f});
    return m.finish();
}

// How much a round part built with `fewer` sides instead of `sides` grows to cover as much.
float grownBy(int sides, int fewer) {
    // The part of a circle's area that a regular polygon of n sides inside it covers: about 0.827
    // for six sides and 0.637 for four.
    auto share = [](int n) { return float(n) / 6.2831853f * std::sin(6.2831853f / float(n)); };
    // Area grows with the square of the radius, hence the root: from six sides to four, sqrt(0.827
    // / 0.637) is about 1.14. `fewer` must be at least 3, since two sides enclose no area and the
    // divisor would be almost zero.
    return std::sqrt(share(sides) / share(fewer));
}

// A new species needs a case in leader()'s switch, or it gets no ears or tail, and a row in the
// table of buildCreatures().
enum class Species { Dog, Cat, Fox, Bunny, Bear };

// One leader figure being built, near or far: `far` takes about a third of the triangles, for
// where it is small on the screen.
struct LeaderShape {
    MeshBuilder& m;
    bool far;

    // `nearCount` sides near, `farCount` far
    int q(int nearCount, int farCount) const { return far ? farCount : nearCount; }
    // an ellipsoid of `segments` and `rings` (near, far); fewer sides grow to keep its size
    void ball(MeshBuilder& b, vec3 c, vec3 r, std::pair<int, int> segments, std::pair<int, int> rings,
              float turn = 0) const {
        if (!far) return b.sphere(c, r, segments.first, rings.first);
        float across = grownBy(segments.first, segments.second), up = grownBy(2 * rings.first, 2 * rings.second);
        b.sphere(c, r * vec3(across, up, across), segments.second, rings.second, turn);
    }
};

// Legs, body, arms and head (slot 0), belly and muzzle (2), eyes and nose (3).
void leaderBody(const LeaderShape& f, Species sp) {
    MeshBuilder& m = f.m;
    const float hy = kLeaderHeadY, hr = kLeaderHeadR;
    // legs and body
    m.slot(0);
    const float legs = f.far ? grownBy(6, 4) : 1;
    for (float s : {-1.0f, 1.0f})
        m.cylinder({s * 0.17f, 0, 0.02f}, 0.12f * legs, 0.11f * legs, 0.32f, f.q(6, 4), false, !f.far);
    f.ball(m, {0, 0.62f, 0}, {0.36f, 0.4f, 0.32f}, {8, 6}, {6, 4});
    for (float s : {-1.0f, 1.0f}) {
        m.push().translate({s * 0.36f, 0.66f, 0.06f}).rotate(s * 20.0f, {0, 0, 1});
        f.ball(m, {0, 0, 0}, {0.1f, 0.22f, 0.1f}, {5, 3}, {4, 2});
        m.pop();
    }
    f.ball(m, {0, hy, 0}, {hr, hr * 0.92f, hr * 0.9f}, {10, 6}, {7, 5});
    // belly and muzzle
    m.slot(2);
    f.ball(m, {0, 0.56f, 0.2f}, {0.24f, 0.27f, 0.14f}, {6, 4}, {4, 3}, 45);
    if (sp == Species::Fox) {
        m.push().translate({0, hy - 0.1f, 0.28f}).rotate(90, {1, 0, 0});
        m.cylinder({0, 0, 0}, 0.15f, 0, 0.22f, f.q(5, 4), false, false);
        m.pop();
    } else {
        f.ball(m, {0, hy - 0.1f, hr * 0.82f}, {0.18f, 0.12f, 0.11f}, {6, 4}, {4, 2});
    }
    // eyes and nose
    m.slot(3);
    for (float s : {-1.0f, 1.0f})
        f.ball(m, {s * 0.15f, hy + 0.06f, hr * 0.83f}, {0.055f, 0.075f, 0.04f}, {5, 3}, {3, 2});
    float noseZ = sp == Species::Fox ? hr * 0.82f + 0.22f : hr * 0.82f + 0.11f;
    f.ball(m, {0, hy - 0.06f, noseZ}, {0.06f, 0.045f, 0.04f}, {5, 3}, {3, 2});
}

// Cat and fox ears: the ear in the body's slot, its inside smaller in the trim's.
void pointyEars(const LeaderShape& f, float w, float h, float spread) {
    MeshBuilder& m = f.m;
    for (float s : {-1.0f, 1.0f}) {
        m.push().translate({s * spread, kLeaderHeadY + kLeaderHeadR * 0.7f, 0}).rotate(s * -18.0f, {0, 0, 1});
        m.slot(0).cylinder({0, 0, 0}, w, 0, h, f.q(4, 3), false, false, f.q(45, 90));
        m.slot(2).push().translate({0, 0.02f, 0.05f}).scale({0.6f, 0.7f, 0.3f});
        m.cylinder({0, 0, 0}, w, 0, h, f.q(4, 3), false, false, f.q(45, 90));
        m.pop().pop();
    }
}

// Each species' ears and tail.
void leaderEarsAndTail(const LeaderShape& f, Species sp) {
    MeshBuilder& m = f.m;
    const float hy = kLeaderHeadY, hr = kLeaderHeadR;
    switch (sp) {
        case Species::Dog:
            for (float s : {-1.0f, 1.0f}) {
                m.push().translate({s * (hr + 0.02f), hy + 0.02f, -0.02f}).rotate(s * 15.0f, {0, 0, 1});
                f.ball(m.slot(2), {0, 0, 0}, {0.09f, 0.24f, 0.15f}, {5, 4}, {4, 2});
                m.pop();
            }
            m.push().translate({0, 0.62f, -0.3f}).rotate(-35, {1, 0, 0});
            m.slot(0).cylinder({0, 0, 0}, 0.07f, 0.03f, 0.3f, f.q(5, 3), false, !f.far);
            m.pop();
            break;
        case Species::Cat:
            pointyEars(f, 0.13f, 0.26f, 0.22f);
            m.slot(0);
            m.push().translate({0, 0.4f, -0.3f}).rotate(-60, {1, 0, 0});
            m.cylinder({0, 0, 0}, 0.055f, 0.05f, 0.45f, f.q(5, 3), false, false);
            m.translate({0, 0.45f, 0}).rotate(50, {1, 0, 0});
            m.slot(2).cylinder({0, 0, 0}, 0.05f, 0.0f, 0.3f, f.q(5, 3), false, false);
            m.pop();
            break;
        case Species::Fox:
            pointyEars(f, 0.16f, 0.34f, 0.22f);
            m.push().translate({0, 0.4f, -0.28f}).rotate(-120, {1, 0, 0});
            f.ball(m.slot(0), {0, 0.3f, 0}, {0.16f, 0.34f, 0.16f}, {6, 4}, {4, 3});
            m.slot(2).cylinder({0, 0.58f, 0}, 0.1f, 0, 0.2f, f.q(6, 4), true, false);
            m.pop();
            break;
        case Species::Bunny:
            for (float s : {-1.0f, 1.0f}) {
                m.push().translate({s * 0.15f, hy + hr * 0.75f, 0}).rotate(s * -10.0f, {0, 0, 1});
                f.ball(m.slot(0), {0, 0.3f, 0}, {0.1f, 0.34f, 0.07f}, {6, 4}, {4, 3});
                f.ball(m.slot(2), {0, 0.3f, 0.04f}, {0.055f, 0.26f, 0.04f}, {5, 3}, {3, 2});
                m.pop();
            }
            f.ball(m.slot(2), {0, 0.42f, -0.32f}, {0.13f, 0.13f, 0.13f}, {6, 4}, {4, 2});
            break;
        case Species::Bear:
            for (float s : {-1.0f, 1.0f}) {
                f.ball(m.slot(0), {s * 0.28f, hy + 0.3f, 0}, {0.13f, 0.13f, 0.08f}, {6, 4}, {4, 2});
                f.ball(m.slot(2), {s * 0.28f, hy + 0.29f, 0.05f}, {0.07f, 0.07f, 0.04f}, {5, 3}, {3, 2});
            }
            f.ball(m.slot(0), {0, 0.4f, -0.3f}, {0.09f, 0.09f, 0.09f}, {5, 3}, {3, 2});
            break;
    }
}

// The backpack (slot 1) with straps, and a pocket near.
void leaderBackpack(const LeaderShape& f) {
    MeshBuilder& m = f.m;
    m.slot(1);
    m.box({0, 0.72f, -0.36f}, {0.25f, 0.26f, 0.12f});
    if (!f.far) m.box({0, 0.62f, -0.5f}, {0.17f, 0.12f, 0.04f});
    for (float s : {-1.0f, 1.0f}) m.box({s * 0.18f, 0.86f, 0.05f}, {0.04f, 0.04f, 0.3f});
}

// A standing leader: body 0, backpack 1, trim 2 (belly, muzzle, inner ears), eyes and nose 3.
render::MeshData leader(const std::string& name, Species sp, bool far = false) {
    MeshBuilder m(far ? name + "_far" : name);
    const LeaderShape f{m, far};
    m.bendByHeight(0.0f, 1.6f);
    leaderBody(f, sp);
    leaderEarsAndTail(f, sp);
    leaderBackpack(f);
    return m.finish();
}

// Accessories for the leader figures (slot 0 main colour, slot 1 detail) are built around the
// head; this is its top.
constexpr float kHeadTop = kLeaderHeadY + kLeaderHeadR * 0.92f;

// A top hat with a band.
render::MeshData accTophat() {
    MeshBuilder m("acc_tophat");
    m.bendFixed(255).slot(0);
    m.cylinder({0, kHeadTop - 0.06f, 0}, 0.32f, 0.32f, 0.04f, 8);
    m.cylinder({0, kHeadTop - 0.02f, 0}, 0.2f, 0.22f, 0.34f, 8, false, true);
    m.slot(1).cylinder({0, kHeadTop, 0}, 0.205f, 0.21f, 0.08f, 8, false, false);
    return m.finish();
}

// A cap with a peak and a button.
render::MeshData accCap() {
    MeshBuilder m("acc_cap");
    m.bendFixed(255).slot(0);
    m.sphere({0, kHeadTop - 0.12f, 0}, {0.38f, 0.22f, 0.38f}, 8, 4);
    m.slot(1).box({0, kHeadTop - 0.1f, 0.42f}, {0.26f, 0.025f, 0.14f});
    m.slot(1).sphere({0, kHeadTop + 0.1f, 0}, {0.05f, 0.04f, 0.05f}, 4, 2);
    return m.finish();
}

// A bow on one side of the head.
render::MeshData accBow() {
    MeshBuilder m("acc_bow");
    m.bendFixed(255).slot(0);
    m.push().translate({0.2f, kHeadTop - 0.02f, 0.05f}).rotate(-25, {0, 0, 1});
    m.prism({{0, 0}, {0.2f, 0.12f}, {0.2f, -0.12f}}, 0.08f);
    m.prism({{0, 0}, {-0.2f, 0.12f}, {-0.2f, -0.12f}}, 0.08f);
    m.slot(1).box({0, 0, 0}, {0.05f, 0.05f, 0.05f});
    m.pop();
    return m.finish();
}

// A flower of five petals at one side of the head.
render::MeshData accFlower() {
    MeshBuilder m("acc_flower");
    m.bendFixed(255);
    m.push().translate({-0.24f, kHeadTop - 0.04f, 0.12f}).rotate(70, {1, 0, 0.3f});
    m.slot(0);
    for (int i = 0; i < 5; ++i) {
        m.push().rotate(72.0f * float(i), {0, 1, 0});
        m.sphere({0.11f, 0, 0}, {0.09f, 0.03f, 0.06f}, 5, 2);
        m.pop();
    }
    m.slot(1).sphere({0, 0.02f, 0}, {0.06f, 0.04f, 0.06f}, 5, 3);
    m.pop();
    return m.finish();
}

// Round glasses: rims and lenses.
render::MeshData accGlasses() {
    MeshBuilder m("acc_glasses");
    m.bendFixed(255);
    float z = kLeaderHeadR * 0.86f + 0.04f;
    for (float s : {-1.0f, 1.0f}) {
        m.push().translate({s * 0.15f, kLeaderHeadY + 0.06f, z}).rotate(90, {1, 0, 0});
        m.slot(1).cylinder({0, -0.025f, 0}, 0.13f, 0.13f, 0.04f, 8);
        m.slot(0).cylinder({0, -0.03f, 0}, 0.1f, 0.1f, 0.012f, 8, false, true);
        m.pop();
    }
    m.slot(1).box({0, kLeaderHeadY + 0.08f, z}, {0.04f, 0.02f, 0.02f});
    return m.finish();
}

// Headphones: a band over the head and two cups.
render::MeshData accHeadphones() {
    MeshBuilder m("acc_headphones");
    m.bendFixed(255).slot(1);
    for (int i = 0; i <= 4; ++i) {
        float a = glm::radians(-60.0f + 30.0f * float(i));
        m.push()
            .translate({std::sin(a) * 0.45f, kLeaderHeadY + std::cos(a) * 0.45f, 0})
            .rotate(-glm::degrees(a), {0, 0, 1});
        m.box({0, 0, 0}, {0.1f, 0.03f, 0.05f});
        m.pop();
    }
    m.slot(0);
    for (float s : {-1.0f, 1.0f}) {
        m.push().translate({s * 0.4f, kLeaderHeadY, 0}).rotate(90, {0, 0, 1});
        m.cylinder({0, -0.07f, 0}, 0.14f, 0.14f, 0.14f, 8);
        m.pop();
    }
    return m.finish();
}

// A scarf round the neck with one end hanging.
render::MeshData accScarf() {
    MeshBuilder m("acc_scarf");
    m.bendFixed(200).slot(0);
    for (int i = 0; i < 8; ++i) {
        m.push().translate({0, 0.95f, 0}).rotate(45.0f * float(i), {0, 1, 0});
        m.box({0, 0, 0.3f}, {0.13f, 0.07f, 0.06f});
        m.pop();
    }
    m.slot(1).box({0.16f, 0.78f, 0.3f}, {0.07f, 0.16f, 0.03f});
    return m.finish();
}

// A horn on the forehead.
render::MeshData accHorn() {
    MeshBuilder m("acc_horn");
    m.bendFixed(255).slot(0);
    m.push().translate({0, kHeadTop - 0.08f, 0.2f}).rotate(25, {1, 0, 0});
    m.cylinder({0, 0, 0}, 0.08f, 0, 0.38f, 6, false, false);
    m.slot(1).cylinder({0, 0.06f, 0}, 0.082f, 0.06f, 0.05f, 6, false, false);
    m.pop();
    return m.finish();
}

// A party hat with a pompom and a rim.
render::MeshData accPartyHat() {
    MeshBuilder m("acc_partyhat");
    m.bendFixed(255).slot(0);
    m.push().translate({0.08f, kHeadTop - 0.06f, 0}).rotate(-12, {0, 0, 1});
    m.cylinder({0, 0, 0}, 0.18f, 0, 0.45f, 7, true, false);
    m.slot(1).sphere({0, 0.46f, 0}, {0.07f, 0.07f, 0.07f}, 5, 3);
    m.cylinder({0, 0.08f, 0}, 0.15f, 0.13f, 0.06f, 7, false, false);
    m.pop();
    return m.finish();
}

// A halo of ten links over the head.
render::MeshData accHalo() {
    MeshBuilder m("acc_halo");
    m.bendFixed(255).slot(0);
    for (int i = 0; i < 10; ++i) {
        m.push().translate({0, kHeadTop + 0.22f, 0}).rotate(36.0f * float(i), {0, 1, 0});
        m.box({0, 0, 0.26f}, {0.085f, 0.03f, 0.035f});
        m.pop();
    }
    return m.finish();
}

// A cap with a propeller.
render::MeshData accPropeller() {
    MeshBuilder m("acc_propeller");
    m.bendFixed(255).slot(0);
    m.sphere({0, kHeadTop - 0.1f, 0}, {0.36f, 0.2f, 0.36f}, 8, 4);
    m.slot(1).cylinder({0, kHeadTop + 0.08f, 0}, 0.025f, 0.025f, 0.14f, 4, false, true);
    m.box({0, kHeadTop + 0.23f, 0}, {0.26f, 0.015f, 0.05f});
    m.box({0, kHeadTop + 0.23f, 0}, {0.05f, 0.016f, 0.26f});
    return m.finish();
}

void accessories(Meshes& out) {
    for (auto make : {accTophat, accCap, accBow, accFlower, accGlasses, accHeadphones, accScarf, accHorn, accPartyHat,
                      accHalo, accPropeller})
        out.push_back(make());
}

// A farmer: overalls slot 0 (also boots and eyes), shirt 1, skin 2, straw hat 3.
render::MeshData farmer() {
    MeshBuilder m("farmer");
    m.bendByHeight(0.0f, 1.9f);
    m.slot(0);
    for (float s : {-1.0f, 1.0f}) {
        m.box({s * 0.14f, 0.06f, 0.05f}, {0.1f, 0.06f, 0.15f});
        m.cylinder({s * 0.14f, 0.1f, 0}, 0.11f, 0.12f, 0.62f, 6, false, true);
    }
    m.cylinder({0, 0.65f, 0}, 0.3f, 0.29f, 0.35f, 8, true, true);
    m.box({0, 1.08f, 0.21f}, {0.18f, 0.12f, 0.03f});
    for (float s : {-1.0f, 1.0f}) m.box({s * 0.14f, 1.2f, 0.0f}, {0.035f, 0.03f, 0.25f});
    m.slot(1);
    m.cylinder({0, 0.98f, 0}, 0.28f, 0.26f, 0.42f, 8, false, true);
    for (float s : {-1.0f, 1.0f}) {
        // The arm is built upwards from its origin at the shoulder, and the turn of 165 makes it
        // hang. The hand, centred at 0.55 past the sleeve's 0.5, shares this frame and follows the
        // arm.
        m.push().translate({s * 0.34f, 1.32f, 0.02f}).rotate(s * 165.0f, {0, 0, 1}).rotate(-25, {1, 0, 0});
        m.cylinder({0, 0, 0}, 0.08f, 0.07f, 0.5f, 6, false, false);
        m.slot(2).sphere({0, 0.55f, 0}, {0.08f, 0.08f, 0.08f}, 5, 3);
        // Back to the shirt, or the second arm would be built in the skin's slot.
        m.slot(1);
        m.pop();
    }
    m.slot(2);
    m.cylinder({0, 1.38f, 0}, 0.08f, 0.08f, 0.08f, 6, false, false);
    m.sphere({0, 1.6f, 0}, {0.22f, 0.24f, 0.22f}, 8, 6);
    m.sphere({0, 1.56f, 0.22f}, {0.05f, 0.05f, 0.05f}, 4, 3);
    m.slot(0);
    for (float s : {-1.0f, 1.0f}) m.sphere({s * 0.08f, 1.64f, 0.2f}, {0.03f, 0.04f, 0.02f}, 4, 2);
    m.slot(3);
    m.cylinder({0, 1.74f, 0}, 0.46f, 0.42f, 0.04f, 10);
    m.cylinder({0, 1.77f, 0}, 0.22f, 0.18f, 0.2f, 8, false, true);
    // The hat band uses the shirt's slot, so it takes whatever look the shirt has.
    m.slot(1).cylinder({0, 1.78f, 0}, 0.225f, 0.215f, 0.06f, 8, false, false);
    return m.finish();
}

// The farmer small on the screen: the same slots and outline in about a third of the triangles
// (no boots, straps, neck or hat band; fewer sides all round).
render::MeshData farmerFar() {
    MeshBuilder m("farmer_far");
    m.bendByHeight(0.0f, 1.9f);
    m.slot(0);
    // The legs start at the ground in place of the boots and end at 0.72, as the near ones do.
    for (float s : {-1.0f, 1.0f}) m.cylinder({s * 0.14f, 0, 0}, 0.12f, 0.12f, 0.72f, 4, false, false, 45);
    m.cylinder({0, 0.65f, 0}, 0.31f, 0.3f, 0.35f, 6, false, false);
    m.box({0, 1.08f, 0.21f}, {0.18f, 0.12f, 0.03f});
    m.slot(1);
    m.cylinder({0, 0.98f, 0}, 0.29f, 0.27f, 0.42f, 6, false, true);
    for (float s : {-1.0f, 1.0f}) {
        m.push().translate({s * 0.34f, 1.32f, 0.02f}).rotate(s * 165.0f, {0, 0, 1}).rotate(-25, {1, 0, 0});
        m.cylinder({0, 0, 0}, 0.085f, 0.075f, 0.5f, 4, false, false, 45);
        m.slot(2).sphere({0, 0.55f, 0}, {0.09f, 0.09f, 0.09f}, 3, 2);
        m.slot(1);
        m.pop();
    }
    m.slot(2);
    // The eyes are left out as well, so slot 0 holds only the overalls here.
    m.sphere({0, 1.6f, 0}, {0.23f, 0.25f, 0.23f}, 6, 4);
    m.sphere({0, 1.56f, 0.22f}, {0.05f, 0.05f, 0.05f}, 3, 2);
    m.slot(3);
    // From ten sides to six the radius grows by about 1.06: 0.46 becomes 0.49, which keeps the
    // hat's outline.
    m.cylinder({0, 1.74f, 0}, 0.49f, 0.45f, 0.04f, 6, false, true);
    m.cylinder({0, 1.77f, 0}, 0.22f, 0.18f, 0.2f, 6, false, true);
    return m.finish();
}

}  // namespace

void buildCreatures(Meshes& out) {
    out.push_back(pet());
    // lowDetail is set on the mesh just added, so this must come before the next push_back. It
    // names the far mesh by string, and that mesh is added to the same list.
    out.back().lowDetail = "pet_body_far";
    out.push_back(petFar());
    out.push_back(petBackpack());
    out.back().lowDetail = "pet_backpack_far";
    out.push_back(petBackpackFar());
    const std::pair<const char*, Species> leaders[] = {{"dog", Species::Dog},
                                                       {"cat", Species::Cat},
                                                       {"fox", Species::Fox},
                                                       {"bunny", Species::Bunny},
                                                       {"bear", Species::Bear}};
    for (auto [name, species] : leaders) {
        out.push_back(leader(name, species));
        // leader() forms the same name when `far` is true; a new leader needs only a row in the
        // table above if its species exists.
        out.back().lowDetail = std::string(name) + "_far";
        out.push_back(leader(name, species, true));
    }
    // The accessories get no far version and keep their full shape beside a far leader.
    accessories(out);
    out.push_back(farmer());
    out.back().lowDetail = "farmer_far";
    out.push_back(farmerFar());
}

}  // namespace pp::art
