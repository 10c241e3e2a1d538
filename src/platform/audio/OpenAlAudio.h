#pragma once
// Sound through OpenAL Soft: a fixed pool of sources, one buffer per clip.
#include <memory>

#include "platform/audio/AudioOut.h"

namespace pp::audio {

// The default device, or a silent one (with one log line) when the machine has none.
std::unique_ptr<AudioOut> openAudio();

}  // namespace pp::audio
