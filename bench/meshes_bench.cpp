// Start-up cost of building every mesh the game draws (part of launch to the first frame).
#include <benchmark/benchmark.h>

#include "scenes/Meshes.h"

static void BuildAllMeshes(benchmark::State& state) {
    size_t triangles = 0, vertices = 0, meshes = 0;
    for (auto _ : state) {
        auto all = pp::scenes::buildMeshes();
        triangles = vertices = 0;
        meshes = all.size();
        for (auto& m : all) {
            triangles += m.indices.size() / 3;
            vertices += m.vertices.size();
        }
        benchmark::DoNotOptimize(all);
    }
    state.counters["meshes"] = double(meshes);
    state.counters["triangles"] = double(triangles);
    state.counters["vertexKiB"] = double(vertices * sizeof(pp::render::MeshVertex)) / 1024.0;
}
BENCHMARK(BuildAllMeshes)->Unit(benchmark::kMillisecond);
