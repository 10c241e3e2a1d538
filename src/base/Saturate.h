#pragma once
// Sums that stop at the ends of the 32-bit range instead of wrapping: a stored amount (gold, a
// level) that grows past the top stays at the top and never turns negative.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace pp {

inline int saturate(int64_t v) {
    return int(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

inline int saturatingAdd(int a, int b) { return saturate(int64_t(a) + int64_t(b)); }

}  // namespace pp
