// The sound gatherer tells the device exactly what the scene's sources ask for, once.
#include <gtest/gtest.h>

#include <functional>

#include "../scene/SceneTestUtil.h"
#include "scene/AudioGather.h"
#include "scene/AudioSource.h"
#include "scene/SceneObject.h"

using namespace pp;

namespace {

// Writes each call as a short line, so a case reads as the calls it expects.
struct FakeOut : audio::AudioOut {
    std::vector<std::string> calls;
    // The last number handed out; it is raised before use, so a fresh fake's first voice is #1.
    audio::VoiceId next = 0;
    void addClip(const std::string&, const audio::Clip&) override {}
    audio::VoiceId play(const std::string& clip, float gain, float pitch, bool loop) override {
        ++next;
        calls.push_back("play " + clip + " #" + std::to_string(next) + " g" + num(gain) + " p" + num(pitch) +
                        (loop ? " loop" : ""));
        return next;
    }
    void set(audio::VoiceId v, float gain, float pitch, bool loop) override {
        calls.push_back("set #" + std::to_string(v) + " g" + num(gain) + " p" + num(pitch) + (loop ? " loop" : ""));
    }
    void stop(audio::VoiceId v) override { calls.push_back("stop #" + std::to_string(v)); }
    // No voice ends by itself here, so a case never depends on how long a sound lasts.
    bool playing(audio::VoiceId) const override { return true; }
    void setMasterGain(float g) override { calls.push_back("master " + num(g)); }
    void pause() override {}
    void resume() override {}
    bool silent() const override { return false; }
    // %g drops trailing zeros and keeps six significant digits, which hides float rounding: 1.0f
    // reads "1", and 1.2f reads "1.2" although its exact value is slightly larger.
    static std::string num(float f) {
        char b[16];
        std::snprintf(b, sizeof b, "%g", double(f));
        return b;
    }
};

// The gatherer is built on `out`, so `out` must stay declared before it: members are initialised
// in declaration order.
struct Fixture : test::WorldFixture {
    FakeOut out;
    AudioGather gather{out};
    ObjectRef obj;
    Fixture() {
        obj = world.create("sfx");
        world.resolve(obj)->add<AudioSource>().clip = "pop";
        // The first gather takes place before any source plays, and whatever it tells the device
        // is thrown away, so the cases see only what their own frames cause.
        gather.gather(world);
        out.calls.clear();
    }
    // Looks the source up afresh on each call and dereferences it unchecked, so the object must
    // still exist and have its source.
    AudioSource& src() { return *world.resolve(obj)->get<AudioSource>(); }
    // One frame in the order the cases rely on: forget old calls, change the scene, step the
    // world, then gather. The result is a copy, so the next frame's clear does not touch it.
    std::vector<std::string> frame(const std::function<void(Fixture&)>& act) {
        out.calls.clear();
        act(*this);
        step();
        gather.gather(world);
        return out.calls;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(AudioGather, TellsTheDeviceWhatSourcesDo) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> before;  // earlier frames
        std::function<void(Fixture&)> act;     // the frame under test
        Calls expected;
    };
    auto nothing = [](Fixture&) {};
    auto playIt = [](Fixture& f) { f.src().play(); };
    Case cases[] = {
        {"a play starts a voice", nothing, playIt, {"play pop #1 g1 p1"}},
        {"a quiet frame says nothing", playIt, nothing, {}},
        {"playing again restarts", playIt, playIt, {"stop #1", "play pop #2 g1 p1"}},
        {"play then stop in one frame stays silent",
         nothing,
         [](Fixture& f) {
             // Both calls fall between two gathers, so the device should hear of neither, not of a
             // start followed by a stop.
             f.src().play();
             f.src().stop();
         },
         {}},
        {"stop ends the voice", playIt, [](Fixture& f) { f.src().stop(); }, {"stop #1"}},
        {"pitch and volume follow a playing source",
         playIt,
         [](Fixture& f) {
             // Two changes in one frame are expected as a single "set" carrying both values.
             f.src().pitch = 1.2f;
             f.src().volume = 0.5f;
         },
         {"set #1 g0.5 p1.2"}},
        {"a pitch set before the play is heard",
         nothing,
         [](Fixture& f) {
             // Everything is set before the frame's gather, so the voice must start with the right
             // pitch and loop flag, with no "set" after it.
             f.src().pitch = 1.1f;
             f.src().loop = true;
             f.src().play();
         },
         {"play pop #1 g1 p1.1 loop"}},
        {"the global volume reaches the device at once",
         playIt,
         [](Fixture& f) { f.world.masterVolume = 0; },
         {"master 0"}},
        {"a destroyed source falls silent", playIt, [](Fixture& f) { f.world.destroy(f.obj); }, {"stop #1"}},
        {"a switched-off object falls silent",
         playIt,
         [](Fixture& f) { f.world.resolve(f.obj)->setActive(false); },
         {"stop #1"}},
        {"a new source that plays on creation is heard",
         nothing,
         [](Fixture& f) {
             // The fixture's own source stays silent, so this new one gets voice #1.
             ObjectRef o = f.world.create("music");
             auto* a = &f.world.resolve(o)->add<AudioSource>();
             a->clip = "music";
             a->loop = true;
             a->play();
         },
         {"play music #1 g1 p1 loop"}},
    };
    // A new fixture for each case restarts voice numbers at #1. The `before` frame runs in full
    // but its calls are cleared by the second one: in "playing again restarts" the first play made
    // #1 unseen, and the frame under test shows "stop #1" and then a play as #2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.frame(c.before);
        EXPECT_EQ(f.frame(c.act), c.expected);
    }
}
