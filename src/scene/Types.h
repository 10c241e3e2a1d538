#pragma once
// Small value types shared by every layer above the runtime.
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace pp {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// RGBA in 0..1, as renderers and named messages take it.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Euler helpers in degrees (x pitch, y yaw, z roll; applied in the order z, x, y).
quat eulerDegrees(vec3 degrees);
vec3 toEulerDegrees(const quat& q);
// Rotation about the vertical axis, in degrees, of a facing.
float yawDegrees(const quat& q);

// Same bits: a value worked out from these inputs again would come out the same (a signed zero
// or a NaN counts as different, where == would not tell).
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace pp
