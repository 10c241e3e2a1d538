// Start-up cost of making every sound the game plays (target: at most 50 ms).
#include <benchmark/benchmark.h>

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
