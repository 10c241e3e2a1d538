#pragma once
// The skin catalogue "SkinCollector": 45 skin templates, each with a "Cube" child whose skinned
// mesh carries the three materials pets wear. The menu and the match build the same one.
#include "scene/SceneBuilder.h"

namespace pp::scenes {

inline constexpr int kSkinCount = 45;

// Builds the skin templates under `templates` (an inactive holder) and the "SkinCollector" object.
ObjectRef buildSkinCatalogue(SceneBuilder& b, ObjectRef templates);

}  // namespace pp::scenes
