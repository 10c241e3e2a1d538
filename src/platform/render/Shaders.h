#pragma once
// The renderer's shader sources (GLSL ES 3.00, which WebGL2 runs as well).
namespace pp::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace pp::render::shaders
