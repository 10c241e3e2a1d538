#pragma once
// The groups of meshes the game draws; each appends its meshes to `out`.
#include <vector>

#include "platform/render/MeshData.h"

namespace pp::art {

using Meshes = std::vector<render::MeshData>;

// Pets, the leader figures of the skins, their accessories and farmers.
void buildCreatures(Meshes& out);
// Food, boosts, the crown, the shield bubble, leader rings and the menu's stands.
void buildProps(Meshes& out);
// Ground, fence, trees, bushes, rocks, flowers, ground patches and garden beds.
void buildScenery(Meshes& out);

// Where a leader figure's head sits (accessories are built around it).
inline constexpr float kLeaderHeadY = 1.2f;
inline constexpr float kLeaderHeadR = 0.4f;

}  // namespace pp::art
