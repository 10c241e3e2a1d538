#pragma once
// A camera's view volume as six inward planes: the world's visibility test and the draw gatherer
// both ask it whether a sphere can be seen.
#include <glm/glm.hpp>

namespace pp {

struct Frustum {
    glm::vec4 planes[6];

    // The planes of a view-projection matrix, normalised so that distances are in world units.
    static Frustum of(const glm::mat4& viewProjection) {
        Frustum f;
        glm::mat4 m = glm::transpose(viewProjection);
        f.planes[0] = m[3] + m[0];
        f.planes[1] = m[3] - m[0];
        f.planes[2] = m[3] + m[1];
        f.planes[3] = m[3] - m[1];
        f.planes[4] = m[3] + m[2];
        f.planes[5] = m[3] - m[2];
        for (auto& p : f.planes) p /= glm::length(glm::vec3(p));
        return f;
    }

    bool inside(glm::vec3 center, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

}  // namespace pp
