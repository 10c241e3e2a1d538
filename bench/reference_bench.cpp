// The reference program on its own: 2,700 instances of a 90-triangle mesh in one draw call at
// 720 x 1280. Run under a display: xvfb-run -a -s "-screen 0 1280x1400x24" ./bench_reference_bench
// PAWPARADE_BENCH_SHOTS=DIR keeps its last frame as DIR/reference.png.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/render/Png.h"
#include "reference/InstancedReference.h"

namespace {

void BM_ReferenceFrame(benchmark::State& state) {
    pp::bench::InstancedReference ref;
    std::string why;
    if (!ref.open(720, 1280, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        total += ref.frame();
        ++frames;
    }
    if (const char* dir = std::getenv("PAWPARADE_BENCH_SHOTS")) {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        if (ref.readPixels(w, h, px)) pp::render::writePng(std::string(dir) + "/reference.png", w, h, px, why);
    }
    state.counters["frame_ms"] = total / double(std::max(1L, frames));
    state.counters["triangles"] = double(ref.triangles());
    state.counters["instances"] = pp::bench::InstancedReference::kInstances;
    state.counters["drawCalls"] = 1;
}
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
