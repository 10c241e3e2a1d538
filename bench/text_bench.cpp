// Laying out a typical label: cold (glyphs rasterised into a fresh atlas), shaped again with
// every glyph already in the atlas (a new string such as a changing counter), and from the cache.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/text/FontFace.h"
#include "platform/render/text/FontFiles.h"
#include "platform/render/text/ShapingTextEngine.h"

using pp::render::ShapingTextEngine;

namespace {

const char* labelFor(int64_t which) { return which == 0 ? "Cadeaux de la semaine" : "+20 حيوانًا في البداية؟"; }

void BM_LayoutCold(benchmark::State& state) {
    const std::string label = labelFor(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = ShapingTextEngine::createDefault();
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine->layout(label));
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutCold)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LayoutNewString(benchmark::State& state) {
    auto engine = ShapingTextEngine::createDefault();
    const std::string label = labelFor(state.range(0));
    engine->layout(label + " 0123456789");
    int n = 0;
    for (auto _ : state) {
        // A string not seen before: shaped and placed again, glyphs from the atlas.
        benchmark::DoNotOptimize(engine->layout(label + " " + std::to_string(n++ % 100000)));
    }
}
BENCHMARK(BM_LayoutNewString)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LayoutCached(benchmark::State& state) {
    auto engine = ShapingTextEngine::createDefault();
    const std::string label = labelFor(state.range(0));
    engine->layout(label);
    for (auto _ : state) benchmark::DoNotOptimize(engine->layout(label));
}
BENCHMARK(BM_LayoutCached)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Start-up cost of the fonts: every font the engine loads, then each system fallback font alone.
void BM_CreateEngine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ShapingTextEngine::createDefault());
}
BENCHMARK(BM_CreateEngine)->Unit(benchmark::kMillisecond);

void BM_LoadFallbackFont(benchmark::State& state) {
    const auto files = pp::render::fallbackFontFiles();
    if (size_t(state.range(0)) >= files.size()) {
        state.SkipWithError("that fallback font is not installed");
        return;
    }
    state.SetLabel(files[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(pp::render::FontFace::load(files[state.range(0)]));
}
BENCHMARK(BM_LoadFallbackFont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
