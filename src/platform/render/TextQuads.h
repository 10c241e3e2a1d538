#pragma once
// Laid-out text placed as glyph quads in the world or on the screen.
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/text/TextLayout.h"

namespace pp::render {

// Appends one quad a glyph. `origin` is the label's anchor; `right` and `up` are one em along the
// label's x and y (on the screen, `up` points to smaller y).
void appendText(const TextBlock& block, glm::vec3 origin, glm::vec3 right, glm::vec3 up, Rgba8 color, int order,
                float depth, uint32_t seq, std::vector<Quad>& out, float outline = 0.12f);

}  // namespace pp::render
