#pragma once
// The game's single random source: a seed replays a match. Distributions are our own so that
// native and browser builds draw the same numbers from the same seed.
#include <cstdint>
#include <random>

namespace pp {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [lo, hi], both ends included (hi < lo gives lo).
    int range(int lo, int hi);
    // Uniform float in the closed interval [lo, hi].
    float range(float lo, float hi);
    // Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    bool chance(float p) { return value() < p; }

private:
    std::mt19937_64 engine_;
};

}  // namespace pp
