// Scene runtime costs: lookups must stay flat as scenes grow; messages and clones are per-frame tools.
#include <benchmark/benchmark.h>

#include "scene/CircleCollider.h"
#include "scene/MeshRenderer.h"
#include "scene/Rigidbody.h"
#include "scene/SceneBuilder.h"
#include "scene/World.h"

using namespace pp;

namespace {
// BM_Clone20 points body at a child of its own template, so the copied tree holds a reference into
// itself.
struct Sink : ComponentOf<Sink> {
    static constexpr const char* kName = "Sink";
    int total = 0;
    ObjectRef body;
    static void messages(MessageTable& t) { t.on("SetScore", &Sink::SetScore); }
    void fields(FieldVisitor& v) override { v("total", total)("body", body); }
    void SetScore(int n) { total += n; }
};
// Registers no messages, so on either side of Sink it gives the dispatch components without a
// handler to get past.
struct Other : ComponentOf<Other> {
    static constexpr const char* kName = "Other";
};
}  // namespace

static void BM_FindByName(benchmark::State& state) {
    World w;
    int n = int(state.range(0));
    for (int i = 0; i < n; ++i) w.create("obj" + std::to_string(i));
    std::vector<std::string> names;
    // 7919 shares no factor with the object counts, so the 64 names are distinct and scattered:
    // with n = 100 they start obj0, obj19, obj38.
    for (int i = 0; i < 64; ++i) names.push_back("obj" + std::to_string((i * 7919) % n));
    size_t k = 0;
    for (auto _ : state) {
        // The mask wraps k at 64, the number of names, and works because 64 is a power of two.
        benchmark::DoNotOptimize(w.find(names[k++ & 63]));
    }
}
BENCHMARK(BM_FindByName)->Arg(100)->Arg(1000)->Arg(10000);

static void BM_MessageDispatch(benchmark::State& state) {
    World w;
    ObjectRef o = w.create("Hero");
    w.resolve(o)->add<Other>();
    w.resolve(o)->add<Sink>();
    w.resolve(o)->add<Other>();
    for (auto _ : state) w.send(o, "SetScore", 20);
}
BENCHMARK(BM_MessageDispatch);

static void BM_Clone20(benchmark::State& state) {
    World w;
    ObjectRef templ;
    {
        SceneBuilder b(w);
        auto root = b.object("Pet");
        root.add<CircleCollider>().add<Rigidbody>().add<Sink>();
        ObjectRef parent = root;
        // Every fourth part becomes the next parent: parts 0 to 3 hang under the root, 4 to 7
        // under part 3, and 16 to 18 under part 15, making 20 objects with the root.
        for (int i = 0; i < 19; ++i) {
            ObjectRef c = w.create("part" + std::to_string(i), parent);
            w.resolve(c)->add<MeshRenderer>();
            if (i % 4 == 3) parent = c;
        }
        // Set after the loop, since the root has no child before it.
        root.obj().get<Sink>()->body = root.obj().child(0);
        templ = root;
    }
    std::vector<ObjectRef> made;
    for (auto _ : state) {
        made.push_back(w.clone(templ, vec3(1, 0, 1), quat(1, 0, 0, 0)));
        // Clones are destroyed in batches of 256 with the clock stopped, so neither clean-up nor
        // an ever longer list counts towards the cloning time.
        if (made.size() == 256) {
            state.PauseTiming();
            for (auto& m : made) w.destroy(m);
            w.frame(0);
            made.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Clone20);
