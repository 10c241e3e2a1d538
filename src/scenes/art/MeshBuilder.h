#pragma once
// Builds flat-shaded low-poly meshes from a few primitives. Every triangle gets its face normal
// on its first vertex, and corners at one place share vertices where that allows (few vertices to
// transform); closed primitives face outward whatever the transform does.
// The current slot, transform and sway rule apply to whatever is added next.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace pp::art {

using glm::vec2;
using glm::vec3;

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    MeshBuilder& slot(int s);
    // Sway weight by height: 0 at y0, 255 at y1 and above (object space after the transform).
    MeshBuilder& bendByHeight(float y0, float y1);
    // One sway weight for everything added next.
    MeshBuilder& bendFixed(int b);

    // Transform for what is added next; push/pop save and restore it.
    MeshBuilder& push();
    MeshBuilder& pop();
    MeshBuilder& translate(vec3 t);
    MeshBuilder& rotate(float degrees, vec3 axis);
    MeshBuilder& scale(vec3 s);

    // A triangle whose front faces away from `inside` (a point inside the solid, local space).
    void tri(vec3 a, vec3 b, vec3 c, vec3 inside);
    // A triangle as wound (counter-clockwise seen from its front).
    void triWound(vec3 a, vec3 b, vec3 c);

    void box(vec3 center, vec3 half);
    // A frustum (or cone when rTop is 0) standing on `base`, axis +y.
    void cylinder(vec3 base, float rBottom, float rTop, float height, int sides, bool capBottom = true,
                  bool capTop = true, float turnDegrees = 0);
    // An ellipsoid: `segments` around, `rings` from pole to pole; the first segment `turnDegrees` round from +x.
    void sphere(vec3 center, vec3 radii, int segments, int rings, float turnDegrees = 0);
    // A convex polygon in the xy plane (any winding) extruded from z = -depth/2 to +depth/2.
    void prism(const std::vector<vec2>& polygon, float depth);
    // A flat polygon facing up at height y (regular, `sides` corners), optionally with radial jitter.
    void disc(vec3 center, float radius, int sides, const std::vector<float>& jitter = {});

    int triangles() const { return int(mesh_.indices.size() / 3); }
    render::MeshData finish();

private:
    void emit(vec3 a, vec3 b, vec3 c);
    uint8_t bendAt(float y) const;
    render::MeshData mesh_;
    std::vector<glm::mat4> stack_;
    glm::mat4 m_{1};
    uint8_t slot_ = 0;
    bool byHeight_ = false;
    float y0_ = 0, y1_ = 1;
    uint8_t fixed_ = 0;
};

}  // namespace pp::art
