#pragma once
// The skin catalogue "SkinCollector": 45 skin templates, each with a "Cube" child whose skinned
// mesh carries the materials pets wear (body, backpack, trim; a fourth for eyes), and on most an
// "accessory" child the leader wears on its head. The menu and the match build the same one.
#include <cstdint>
#include <vector>

#include "scene/SceneBuilder.h"

namespace pp::scenes {

inline constexpr int kSkinCount = 45;

// What a skin looks like: the leader figure, its colours as 0xRRGGBB and its accessory.
struct SkinLook {
    const char* figure;  // the leader's mesh: "dog", "cat", "fox", "bunny" or "bear"
    uint32_t body, backpack, trim;
    const char* accessory;  // an "acc_" mesh, or empty
    uint32_t accessoryMain, accessoryDetail;
};

// The looks of all skins, by skin index.
const std::vector<SkinLook>& skinLooks();

// Builds the skin templates under `templates` (an inactive holder) and the "SkinCollector" object.
ObjectRef buildSkinCatalogue(SceneBuilder& b, ObjectRef templates);

}  // namespace pp::scenes
