#pragma once
// The sound device of a headless run, or of a machine without a sound card: plays nothing.
#include "platform/audio/AudioOut.h"

namespace pp::audio {

class SilentAudio : public AudioOut {
public:
    void addClip(const std::string&, const Clip&) override {}
    VoiceId play(const std::string&, float, float, bool) override { return 0; }
    void set(VoiceId, float, float, bool) override {}
    void stop(VoiceId) override {}
    bool playing(VoiceId) const override { return false; }
    void setMasterGain(float) override {}
    void pause() override {}
    void resume() override {}
    bool silent() const override { return true; }
};

}  // namespace pp::audio
