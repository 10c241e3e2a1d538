// What a save costs the frame when the system refuses a lock release during it, against a plain
// save: worst_ms is the longest single save, sleep_ms what SQLite slept waiting on locks. Run:
//   ./build/bench_store_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "../tests/profile/FileLayer.h"
#include "base/Log.h"
#include "profile/SqliteProfile.h"

using namespace pp;
namespace fs = std::filesystem;

namespace {

// range(0): 1 refuses one shared-memory lock release in each save measured.
void BM_SaveAfterRefusedUnlock(benchmark::State& state) {
    static bool installed = false;
    if (!installed) {
        test::killer::install();
        installed = true;
    }
    setLogSink([](const std::string&) {});
    std::string pattern = (fs::temp_directory_path() / "pp-store-bench-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    auto store = SqliteProfile::open(dir / "profile.db");
    int i = 0;
    double worst = 0;
    for (auto _ : state) {
        if (state.range(0) == 1) test::killer::refuseUnlock = test::killer::unlocks + 1;
        auto t0 = std::chrono::steady_clock::now();
        store->setInt("gold", ++i);  // the frame's save, with its lock release refused
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
        store->flush();  // what waits is stored before the next round (off the frame: not counted)
    }
    state.counters["worst_ms"] = worst;
    state.counters["sleep_ms"] = double(test::killer::sleptUs) / 1000.0;
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_SaveAfterRefusedUnlock)
    ->ArgName("refused")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseManualTime();
