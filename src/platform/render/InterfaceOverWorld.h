#pragma once
// Whether a frame's interface may be drawn apart from its world, after the world is finished and
// stretched over the screen, with every pixel: only when no mesh comes nearer the camera than the
// interface's farthest corner, so that no mesh could have hidden any of it.
#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawList.h"

namespace pp::render {

struct LocalBox {
    glm::vec3 lo{0}, hi{0};
};

// The nearest and farthest distance along the view of a box placed by `viewModel` (the view
// times its model).
void depthRange(const glm::mat4& viewModel, const LocalBox& box, float& nearest, float& farthest);
// Where the interface's quads begin in quads sorted world first (the size when there are none).
size_t firstInterfaceQuad(const std::vector<Quad>& quads);
// True when every mesh in front of the camera lies beyond every interface quad from `first` on;
// `bounds` holds each mesh's local box by id (the first stands in for an id past the end).
bool interfaceInFront(const DrawList& list, std::span<const LocalBox> bounds, size_t first);

}  // namespace pp::render
