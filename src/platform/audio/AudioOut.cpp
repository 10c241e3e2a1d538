/*
 * Bounds gain and pitch; infinities are treated like NaN, giving silence and normal pitch.
 */
#include "platform/audio/AudioOut.h"

#include <algorithm>
#include <cmath>

namespace pp::audio {

float safeGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f; }
float safePitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }

}  // namespace pp::audio
