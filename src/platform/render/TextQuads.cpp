/*
 * Turns each glyph rectangle of a laid-out block into one Quad, carrying its em coordinates into
 * the label's space along `right` and `up`.
 */
#include "platform/render/TextQuads.h"

namespace pp::render {

void appendText(const TextBlock& block, glm::vec3 origin, glm::vec3 right, glm::vec3 up, Rgba8 color, int order,
                float depth, uint32_t seq, std::vector<Quad>& out, float outline) {
    for (const GlyphQuad& g : block.quads) {
        Quad q;
        float cx = 0.5f * (g.x0 + g.x1), cy = 0.5f * (g.y0 + g.y1);
        q.center = origin + right * cx + up * cy;
        // Axes are half extents: x0 = 0.1 and x1 = 0.7 give 0.3 times `right`.
        q.axisX = right * (0.5f * (g.x1 - g.x0));
        q.axisY = up * (0.5f * (g.y1 - g.y0));
        q.color = color;
        q.kind = QuadKind::Glyph;
        q.param0 = outline;
        q.u0 = g.u0, q.v0 = g.v0, q.u1 = g.u1, q.v1 = g.v1;
        q.order = order;
        q.depth = depth;
        q.seq = seq;
        out.push_back(q);
    }
}

}  // namespace pp::render
