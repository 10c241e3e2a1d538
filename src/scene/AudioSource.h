#pragma once
#include "scene/Component.h"

namespace pp {

// A sound source; the audio back end plays what is marked playing. Counters let tests see plays.
class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kName = "AudioSource";
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnCreate = false;
    bool playing = false;
    int playCount = 0;
    int stopCount = 0;
    void play() {
        playing = true;
        ++playCount;
    }
    void stop() {
        playing = false;
        ++stopCount;
    }
    void onCreate() override {
        if (playOnCreate) play();
    }
    void fields(FieldVisitor& v) override {
        v("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("playOnCreate", playOnCreate)(
            "playing", playing)("playCount", playCount)("stopCount", stopCount);
    }
};

}  // namespace pp
