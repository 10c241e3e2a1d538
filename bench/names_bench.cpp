// Ten seconds of a match with the hero's name 16 or 10,000 characters long: read from the store
// (where a name longer than the field reads cut), and handed to the rank board as it is (where
// the board fits it with a few measures). Run:
//   ./build/bench_names_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "QuietGame.h"
#include "app/Runner.h"
#include "base/Log.h"
#include "match/Controll.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/World.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

// range(0): the name's length; range(1): 0 stored in the profile, 1 given to the board directly.
void BM_TenSecondsOfMatch(benchmark::State& state) {
    bench::quietGame();
    const std::string name(size_t(state.range(0)), 'W');
    const bool direct = state.range(1) == 1;
    for (auto _ : state) {
        World world;
        world.makeCurrent();
        installProfile(std::make_unique<MemoryProfile>());
        if (!direct) profile().setString(keys::Nickname, name);
        world.setScreenSize({720, 1280});
        world.random().reseed(1);
        world.loadSceneNow("game");
        if (direct) world.findComponent<Controll>("Hero")->names = name;  // before the board's first fill
        app::Runner runner(world, 1.0f / 60);
        world.input().pointerDown = world.input().pointerHeld = true;
        world.input().pointer = {360, 1100};
        runner.step();
        world.input().pointerHeld = false;
        runner.stepFrames(600);
        analytics::clearTapped();
    }
    installProfile(nullptr);
}

}  // namespace

BENCHMARK(BM_TenSecondsOfMatch)
    ->ArgNames({"chars", "direct"})
    ->Args({16, 0})
    ->Args({10000, 0})
    ->Args({16, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
