/*
 * Builds scenery through the scene builder: a belt of trees and bushes around the square field,
 * and a line made of a leader and four pets dressed from the skin table. Placement and choice
 * follow from running indices and the arguments, with no random state, so equal inputs give equal
 * scenery. Parade figures take mesh, materials and bounds together through one helper.
 */
#include "scenes/Decor.h"

#include <cmath>
#include <string>

#include "scene/Animation.h"
#include "scene/MeshRenderer.h"
#include "scenes/Meshes.h"
#include "scenes/Palette.h"
#include "scenes/Prefabs.h"
#include "scenes/SkinCatalogue.h"

namespace pp::scenes {

namespace {

// A fixed scatter in 0..1 (the layout is part of the scene, not of play).
float hash01(int i, int salt) {
    // Unsigned arithmetic wraps, which the mixing relies on. Different salts give one index
    // separate values for position, turn and size. Both 0 and 1 can come out.
    uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h & 0xffff) / 65535.0f;
}

void wear(MeshRenderer& r, const std::string& mesh, std::vector<Material> materials) {
    r.mesh = mesh;
    r.materials = std::move(materials);
    // The visibility test reads these bounds, so they must change along with the mesh.
    meshBounds(mesh, r.boundsCenter, r.boundsSize);
}

}  // namespace

void buildWoods(SceneBuilder& b, float fieldHalf) {
    // two loose rows along each side, clear of the fence
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < 34; ++i) {
            // With 34 places per side, steps of 100 keep the keys of the four sides apart.
            int k = side * 100 + i;
            // Each plant is shifted only within its own slot, so a row has no large gaps. For a
            // half size of 20 the row runs from -26 to 26 in slots of about 1.53, and the next
            // line sets it 23.5 to 32.5 from the centre.
            float along = -fieldHalf - 6 + (2 * fieldHalf + 12) * (float(i) + hash01(k, 1)) / 34.0f;
            float out = fieldHalf + 3.5f + 9.0f * hash01(k, 2);
            vec3 at = side == 0   ? vec3(along, 0, out)
                      : side == 1 ? vec3(along, 0, -out)
                      : side == 2 ? vec3(out, 0, along)
                                  : vec3(-out, 0, along);
            // Both calls use the same salt and so give the same number, which splits the plants
            // into about 45% pines, 40% trees and 15% bushes.
            const char* mesh = hash01(k, 3) < 0.45f ? "pine" : hash01(k, 3) < 0.85f ? "tree" : "bush";
            ObjectBuilder t =
                b.object("woods").at(at).rot({0, 360 * hash01(k, 4), 0}).scale(0.9f + 0.6f * hash01(k, 5));
            prop(t, mesh);
        }
}

void buildParade(SceneBuilder& b, ObjectRef parent, vec3 at, float scale, int skin) {
    const auto& looks = skinLooks();
    const int n = int(looks.size());
    // The remainder of a negative number is negative in C++, hence the second step: with 10 looks,
    // -3 becomes 7 and 23 becomes 3. The table must not be empty.
    const int first = ((skin % n) + n) % n;  // any stored index names a look
    const SkinLook& lead = looks[size_t(first)];
    ObjectBuilder leader = b.object("paradeLeader", parent);
    leader.at(at).rot({0, -90, 0}).scale(scale);
    leader.add<MeshRenderer>([&](MeshRenderer& r) {
        wear(r, lead.figure,
             {Material{"body", rgb(int(lead.body))}, Material{"backpack", rgb(int(lead.backpack))},
              Material{"trim", rgb(int(lead.trim))}, Material{"eyes", rgb(int(palette::kInk))}});
    });
    leader.add<Animation>();
    // An empty accessory name means the look has none.
    if (*lead.accessory) {
        ObjectBuilder acc = leader.child("accessory");
        acc.add<MeshRenderer>([&](MeshRenderer& r) {
            wear(r, lead.accessory,
                 {Material{"main", rgb(int(lead.accessoryMain))}, Material{"detail", rgb(int(lead.accessoryDetail))}});
        });
        acc.add<Animation>();
    }
    for (int i = 0; i < 4; ++i) {
        // Steps of 7 spread the pets over the table: with 10 looks and a leader at 7, they take 4,
        // 1, 8 and 5.
        const SkinLook& look = looks[size_t((first + 7 * (i + 1)) % n)];
        ObjectBuilder pet = b.object("paradePet", parent);
        // Offsets grow with the scale, so the spacing keeps its proportions; at scale 1 the pets
        // stand 1.1, 1.85, 2.6 and 3.35 along x from the leader.
        pet.at(at + vec3(scale * (1.1f + 0.75f * float(i)), 0, 0)).rot({0, -90, 0}).scale(scale * 1.25f);
        pet.add<MeshRenderer>([&](MeshRenderer& r) {
            wear(r, "pet_body",
                 {Material{"body", rgb(int(look.body))}, Material{"trim", rgb(int(look.trim))},
                  Material{"eyes", rgb(int(palette::kInk))}});
        });
        pet.add<Animation>([&](Animation& a) { a.speed = 1.0f + 0.1f * float(i); });
        ObjectBuilder pack = pet.child("backpack");
        pack.at({0, 0.3f, -0.2f});
        pack.add<MeshRenderer>([&](MeshRenderer& r) {
            wear(r, "pet_backpack", {Material{"backpack", rgb(int(look.backpack))}});
        });
        // The same speed as the pet's own animation, so that the pack does not drift out of step
        // with the body.
        pack.add<Animation>([&](Animation& a) { a.speed = 1.0f + 0.1f * float(i); });
    }
}

}  // namespace pp::scenes
