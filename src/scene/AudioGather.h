#pragma once
// Turns the scene's sound sources into what a sound device understands: after each frame it
// notices which sources were played or stopped since the last one, keeps the heard gain and
// pitch in step with each source and the global volume, and silences sources whose objects
// went away or were switched off.
#include <vector>

#include "platform/audio/AudioOut.h"
#include "scene/ObjectRef.h"

namespace pp {

class World;
class AudioSource;

class AudioGather {
public:
    explicit AudioGather(audio::AudioOut& out) : out_(out) {}
    void gather(const World& world);

private:
    struct Voice {
        ObjectRef owner;
        const AudioSource* source = nullptr;
        int plays = 0, stops = 0;
        audio::VoiceId id = 0;
        float gain = -1, pitch = -1;
        bool loop = false;
        bool seen = false;
    };
    void update(Voice& v, const AudioSource& s, bool fresh);

    audio::AudioOut& out_;
    std::vector<Voice> voices_;
    float master_ = -1;
};

}  // namespace pp
