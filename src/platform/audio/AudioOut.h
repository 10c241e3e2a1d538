#pragma once
// What the game asks of a sound device: clips by name, voices that play, stop, loop and take a
// gain and a pitch, one master gain over all of them, and a pause for a hidden window.
// The scene layer talks to this interface only; OpenAL stays behind it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pp::audio {

// Mono 16-bit samples.
struct Clip {
    int sampleRate = 22050;
    std::vector<int16_t> samples;
};

using VoiceId = uint32_t;  // 0: no voice

class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void addClip(const std::string& name, const Clip& clip) = 0;
    // Starts a clip from its beginning; 0 when nothing can play (unknown clip, no device).
    virtual VoiceId play(const std::string& clip, float gain, float pitch, bool loop) = 0;
    virtual void set(VoiceId voice, float gain, float pitch, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool playing(VoiceId voice) const = 0;
    virtual void setMasterGain(float gain) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool silent() const = 0;  // true when nothing is heard whatever is played
};

// Clamps what callers hand over to what a device accepts: gain 0..1, pitch 0.05..4, NaN to the
// neutral value.
float safeGain(float g);
float safePitch(float p);

}  // namespace pp::audio
