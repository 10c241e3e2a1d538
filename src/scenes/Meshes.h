#pragma once
// Every mesh the game draws, made in code: low-poly, flat-shaded, one material slot per vertex.
// The renderer registers them by name once at start-up; scene objects name them in their
// mesh renderers.
#include <string>
#include <vector>

#include "platform/render/MeshData.h"
#include "scene/Renderer.h"

namespace pp::scenes {

// All meshes, each built once; names are unique.
std::vector<render::MeshData> buildMeshes();

// The palette colours of a prop's material slots (objects that wear no skin), one material per
// slot its mesh uses. Empty for a mesh whose colours come from elsewhere (pets, leaders).
std::vector<Material> meshMaterials(const std::string& mesh);

// A mesh's local bounds as a renderer's centre and size (for visibility tests); false, and
// nothing changed, for an unknown name. Computed once from buildMeshes().
bool meshBounds(const std::string& mesh, vec3& center, vec3& size);

}  // namespace pp::scenes
