/*
 * Plays each voice on one of a fixed set of OpenAL sources, or falls back to SilentAudio when no
 * device or context can be had. addClip() fills a buffer; play() ties it to a source and returns
 * an id made of the source's index and a generation count, which the other voice calls turn back
 * into a source through find(). Reusing a source changes its generation, so calls with an old id
 * do nothing. pause() and resume() act on the whole set and remember in each source whether to
 * start it again.
 */
#include "platform/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "base/Log.h"
#include "platform/audio/SilentAudio.h"

namespace pp::audio {

namespace {

// Must stay at 255 or below, as a voice id keeps index + 1 in its low 8 bits.
constexpr size_t kSources = 32;  // voices heard at once; the oldest one-shot gives way

class OpenAlAudio : public AudioOut {
public:
    OpenAlAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alcMakeContextCurrent(context_);
        for (Source& s : sources_) alGenSources(1, &s.id);
        if (alGetError() != AL_NO_ERROR) logError("audio: could not make all sound sources");
    }
    ~OpenAlAudio() override {
        // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
        // source; the context and device they live in go last.
        for (Source& s : sources_) {
            alSourceStop(s.id);
            alDeleteSources(1, &s.id);
        }
        for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void addClip(const std::string& name, const Clip& clip) override {
        // An empty clip is ignored, and a sound already loaded under the name stays.
        if (clip.samples.empty() || clip.sampleRate <= 0) return;
        auto it = buffers_.find(name);
        if (it != buffers_.end()) {
            // a buffer in use cannot be refilled: stop whoever plays it
            for (Source& s : sources_)
                if (s.buffer == it->second) stopSource(s);
            alDeleteBuffers(1, &it->second);
            buffers_.erase(it);
        }
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, clip.samples.data(), ALsizei(clip.samples.size() * sizeof(int16_t)),
                     clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            logError("audio: could not load the sound \"" + name + "\"");
            alDeleteBuffers(1, &b);
            return;
        }
        buffers_[name] = b;
    }

    VoiceId play(const std::string& clip, float gain, float pitch, bool loop) override {
        auto it = buffers_.find(clip);
        if (it == buffers_.end()) {
            if (unknown_.insert(clip).second) logError("audio: no sound named \"" + clip + "\"");
            return 0;
        }
        Source& s = freeSource();
        // Even an idle source may still hold the buffer of a sound that ran out; this detaches it,
        // or cuts off the voice that gives way.
        stopSource(s);
        s.buffer = it->second;
        s.loop = loop;
        s.started = ++clock_;
        // Kept to 24 bits so the shift in idOf loses nothing; after 0xffffff it goes on at 1. The
        // first play on source 0 gives generation 1 and id (1 << 8) | 1 = 257.
        s.generation = (s.generation + 1) & 0xffffff;
        if (s.generation == 0) s.generation = 1;
        alSourcei(s.id, AL_BUFFER, ALint(s.buffer));
        alSourcef(s.id, AL_GAIN, safeGain(gain));
        alSourcef(s.id, AL_PITCH, safePitch(pitch));
        alSourcei(s.id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement: every sound is heard as is
        if (paused_)
            alSourcePause(s.id);  // starts with the others when the window comes back
        else
            alSourcePlay(s.id);
        // A voice begun during a pause has not started in OpenAL; this flag makes busy() count it
        // as taken and resume() start it.
        s.pausedByUs = paused_;
        return idOf(s);
    }

    void set(VoiceId voice, float gain, float pitch, bool loop) override {
        Source* s = find(voice);
        if (!s) return;
        alSourcef(s->id, AL_GAIN, safeGain(gain));
        alSourcef(s->id, AL_PITCH, safePitch(pitch));
        if (s->loop != loop) alSourcei(s->id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        s->loop = loop;
    }

    void stop(VoiceId voice) override {
        if (Source* s = find(voice)) stopSource(*s);
    }

    bool playing(VoiceId voice) const override {
        const Source* s = find(voice);
        return s && busy(*s);
    }

    void setMasterGain(float gain) override { alListenerf(AL_GAIN, safeGain(gain)); }

    void pause() override {
        if (paused_) return;
        paused_ = true;
        for (Source& s : sources_) {
            // Only sources playing now are marked, so resume() does not replay sounds that had
            // already ended.
            s.pausedByUs = state(s) == AL_PLAYING;
            if (s.pausedByUs) alSourcePause(s.id);
        }
    }

    void resume() override {
        if (!paused_) return;
        paused_ = false;
        for (Source& s : sources_) {
            if (s.pausedByUs) alSourcePlay(s.id);
            s.pausedByUs = false;
        }
    }

    bool silent() const override { return false; }

private:
    struct Source {
        ALuint id = 0;
        ALuint buffer = 0;
        uint32_t generation = 0;
        uint64_t started = 0;
        bool loop = false;
        bool pausedByUs = false;
    };

    static VoiceId idOf(const Source& s, size_t index) { return VoiceId((s.generation << 8) | (index + 1)); }
    VoiceId idOf(const Source& s) const { return idOf(s, size_t(&s - sources_.data())); }

    Source* find(VoiceId v) {
        size_t index = (v & 0xff);
        if (index == 0 || index > kSources) return nullptr;
        Source& s = sources_[index - 1];
        // A stopped voice has no buffer and a reused source has another generation; either way the
        // id is stale and gives null.
        return s.buffer && (v >> 8) == s.generation ? &s : nullptr;
    }
    // The cast is only there to share the lookup, which changes nothing.
    const Source* find(VoiceId v) const { return const_cast<OpenAlAudio*>(this)->find(v); }

    static ALint state(const Source& s) {
        ALint st = AL_STOPPED;
        alGetSourcei(s.id, AL_SOURCE_STATE, &st);
        return st;
    }
    static bool busy(const Source& s) {
        ALint st = state(s);
        // A sound that ran out keeps its buffer but is in the stopped state, so it counts as idle.
        return s.buffer && (st == AL_PLAYING || st == AL_PAUSED || s.pausedByUs);
    }

    // An idle source, else the oldest one-shot, else the oldest of all.
    Source& freeSource() {
        Source* oldestShot = nullptr;
        Source* oldest = &sources_[0];
        for (Source& s : sources_) {
            if (!busy(s)) return s;
            // With every source busy, a loop started at 2 and one-shots at 5 and 9, the one-shot
            // from 5 gives way; a loop is cut only when all of them loop.
            if (!s.loop && (!oldestShot || s.started < oldestShot->started)) oldestShot = &s;
            if (s.started < oldest->started) oldest = &s;
        }
        return oldestShot ? *oldestShot : *oldest;
    }

    static void stopSource(Source& s) {
        alSourceStop(s.id);
        // OpenAL does not change the buffer of a playing or paused source, so the stop has to come
        // first. Clearing s.buffer also ends the voice's id at once.
        alSourcei(s.id, AL_BUFFER, 0);
        s.buffer = 0;
        s.pausedByUs = false;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::array<Source, kSources> sources_{};
    std::unordered_map<std::string, ALuint> buffers_;
    std::unordered_set<std::string> unknown_;  // named once each in the log
    uint64_t clock_ = 0;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioOut> openAudio() {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context) {
        if (device) alcCloseDevice(device);
        logInfo("audio: no sound device; the game runs silent");
        return std::make_unique<SilentAudio>();
    }
    // From here the object owns both handles and releases them in its destructor.
    return std::make_unique<OpenAlAudio>(device, context);
}

}  // namespace pp::audio
