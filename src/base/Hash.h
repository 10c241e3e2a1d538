#pragma once
// A small, stable integer hash: the same object gets the same phase, particle direction or
// crowd share on every run and every machine, without touching the seeded random source.
#include <cstdint>

namespace pp {

inline uint32_t hashMix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace pp
