#include "scene/Types.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace pp {

namespace {
// A turn about one axis. Most turns the game makes are about one axis only (a badge's roll, a
// crowd's yaw): no angle at all is the unit turn that angleAxis gives for +0, without its sine
// and cosine (a -0 keeps angleAxis, whose zeros carry the sign).
quat turnAbout(float radians, vec3 axis) {
    return sameBits(radians, 0.0f) ? quat(1, 0, 0, 0) : glm::angleAxis(radians, axis);
}
}  // namespace

quat eulerDegrees(vec3 d) {
    vec3 r = glm::radians(d);
    // yaw about y, then pitch about x, then roll about z
    quat qy = turnAbout(r.y, vec3(0, 1, 0));
    quat qx = turnAbout(r.x, vec3(1, 0, 0));
    quat qz = turnAbout(r.z, vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

vec3 toEulerDegrees(const quat& q) {
    glm::mat4 m = glm::mat4_cast(q);
    float x = 0, y = 0, z = 0;
    glm::extractEulerAngleYXZ(m, y, x, z);
    vec3 d = glm::degrees(vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0) d[i] += 360.0f;
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

float yawDegrees(const quat& q) {
    vec3 f = q * vec3(0, 0, 1);
    if (f.x * f.x + f.z * f.z < 1e-12f) return toEulerDegrees(q).y;  // facing straight up or down
    float d = glm::degrees(std::atan2(f.x, f.z));
    return d < 0 ? d + 360.0f : d;
}

}  // namespace pp
