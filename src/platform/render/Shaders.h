#pragma once
// The renderer's shader sources (GLSL ES 3.00, which WebGL2 runs as well).
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace pp::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kQuadVertex;

// The quad fragment shader: a constant for each `QuadKind` (kRoundBox, kGlyph, ...), made from
// the enum's own list, and a branch for each of the content's shapes. `simple` is the variant
// for runs of the common kinds, which leaves the other shapes out.
std::string quadFragment(const std::vector<CustomShape>& custom, bool simple);

}  // namespace pp::render::shaders
