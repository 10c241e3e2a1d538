#include "scene/Random.h"

namespace pp {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    // rejection keeps every value equally likely
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do x = engine_();
    while (x >= limit);
    return int(int64_t(lo) + int64_t(x % span));
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    // 24 random bits over 2^24 - 1 steps reach both ends exactly
    double u = double(engine_() >> 40) / double((1u << 24) - 1);
    return float(lo + (double(hi) - lo) * u);
}

}  // namespace pp
