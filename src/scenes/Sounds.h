#pragma once
// The game's sounds, made by code at start-up so the game ships no sound files. Every clip name
// the scenes' sound sources use is here.
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioOut.h"

namespace pp::scenes {

inline constexpr int kSoundRate = 22050;
inline constexpr float kSoundPeak = 0.85f;  // headroom under full scale: no clip ever clips

std::vector<std::pair<std::string, audio::Clip>> synthesiseSounds();

}  // namespace pp::scenes
