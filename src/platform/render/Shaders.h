#pragma once
// The renderer's shader sources (GLSL ES 3.00, which WebGL2 runs as well).
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace pp::render::shaders {

// The mesh shaders: on the field (fog worked out at the vertices), or `showcase` for figures on
// show (a rim that turns with the view, and fog, per pixel).
std::string meshVertex(bool showcase);
std::string meshFragment(bool showcase);
extern const char* const kQuadVertex;

// The quad fragment shader: a constant for each `QuadKind` (kRoundBox, kGlyph, ...), made from
// the enum's own list, and a branch for each of the content's shapes. `simple` is the variant
// for runs of the common kinds, which leaves the other shapes out.
std::string quadFragment(const std::vector<CustomShape>& custom, bool simple);

}  // namespace pp::render::shaders
