// Sound costs: making every clip at start-up (target: at most 50 ms) and the per-frame hand-over.
#include <benchmark/benchmark.h>

#include "platform/audio/SilentAudio.h"
#include "profile/ProfileStore.h"
#include "scene/AudioGather.h"
#include "scene/World.h"
#include "scenes/Scenes.h"
#include "scenes/Sounds.h"

static void SynthesiseAllSounds(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        auto clips = pp::scenes::synthesiseSounds();
        samples = 0;
        for (auto& c : clips) samples += c.second.samples.size();
        benchmark::DoNotOptimize(clips);
    }
    state.counters["samples"] = double(samples);
}
BENCHMARK(SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

// The per-frame cost of handing the match scene's sound sources to the device (every object is
// looked at once a frame).
static void GatherMatchSounds(benchmark::State& state) {
    pp::installProfile(std::make_unique<pp::MemoryProfile>());
    pp::scenes::registerAll();
    pp::World world;
    world.makeCurrent();
    world.random().reseed(1);
    world.loadSceneNow("game");
    for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);
    pp::audio::SilentAudio out;
    pp::AudioGather gather(out);
    for (auto _ : state) gather.gather(world);
    state.counters["objects"] = double(world.objectCount());
    pp::installProfile(nullptr);
}
BENCHMARK(GatherMatchSounds)->Unit(benchmark::kMicrosecond);
