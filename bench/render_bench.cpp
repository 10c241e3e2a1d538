// Drawing costs at 720 x 1280 in the real window (a hidden one; Mesa's llvmpipe under a virtual
// display): a typical match frame (the hero with 60 pets, two rival crowds beside it), the
// busiest (all ten crowds of 150 around the hero), and launch to the first drawn frame.
// Each frame's simulation and drawing are timed apart; counters give draw calls, triangles and
// instances. After each game frame the reference program (bench/reference) draws one of its own,
// so `draw_over_reference` (drawing) and `frame_over_reference` (simulation and drawing) compare
// the two under the same load, on any machine.
// Run under a display: xvfb-run -a -s "-screen 0 1280x1400x24" ./bench_render_bench
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "app/Runner.h"
#include "base/Log.h"
#include "match/Controll.h"
#include "match/Farmer.h"
#include "match/MainSystem.h"
#include "match/Minion.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Png.h"
#include "platform/render/text/TextLayout.h"
#include "profile/ProfileStore.h"
#include "reference/InstancedReference.h"
#include "scene/World.h"
#include "scenes/Meshes.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void once() {
    static bool done = false;
    if (done) return;
    done = true;
    scenes::registerAll();
    setLogSink([](const std::string&) {});
}

// The reference program, opened once for the whole run; null (with why) without GL.
bench::InstancedReference* reference(std::string& why) {
    static std::unique_ptr<bench::InstancedReference> ref;
    static std::string problem;
    static bool tried = false;
    if (!tried) {
        tried = true;
        ref = std::make_unique<bench::InstancedReference>();
        if (!ref->open(720, 1280, problem)) ref.reset();
    }
    why = problem;
    return ref.get();
}

// The match with `near` rival crowds parked around the hero (the rest far off), every leader
// holding its pets still: shields on, farmers asleep, bots walking their spots.
struct Match {
    World world;
    app::Runner runner{world, kFrame};
    app::FrameDriver loop{scenes::buildMeshes, render::createTextEngine()};
    ObjectRef hero;
    std::vector<ObjectRef> bots;
    std::vector<vec3> spots;
    float heading = 0;
    bool ok = false;
    std::string problem;

    bool shields;
    // shields: every leader shielded, so that crowds packed close cannot eat each other (the
    // bubbles are drawn); without, the rivals keep a distance.
    Match(int near, int heroPets, int botPets, bool shields) : shields(shields) {
        once();
        installProfile(std::make_unique<MemoryProfile>());
        world.makeCurrent();
        world.random().reseed(1);
        std::string why;
        if (!loop.open(720, 1280, false, why)) {
            problem = why;
            return;
        }
        loop.attach(runner);
        loop.steppedShowMs = 1e300;  // drawn and timed by hand
        world.loadSceneNow("game");
        world.frame(kFrame);
        if (auto* m = world.findComponent<MainSystem>("_MainSystem")) {
            m->gameTimer = 1e6f;
            m->halfTime = 5e5f;
        }
        for (ObjectRef r : world.findWithTag("MainMinion"))
            if (auto* c = r->get<Controll>()) (c->bot ? bots.push_back(r) : void(hero = r));
        if (!hero.exists()) {
            problem = "no hero";
            return;
        }
        hero->setPosition(vec3(0));
        for (size_t i = 0; i < bots.size(); ++i) {
            float a = float(i) / float(std::max<size_t>(1, std::min<size_t>(bots.size(), size_t(near)))) * 6.2831853f;
            float r = 5.5f + 1.5f * float(i % 3);
            vec3 at = int(i) < near ? vec3(std::cos(a) * r, 0, std::sin(a) * r * 1.2f + 2) : vec3(40, 0, 40 - 9.0f * i);
            if (!shields && int(i) < near) at = i == 0 ? vec3(-5, 0, 7) : vec3(5.5f, 0, -3);  // apart, in view
            bots[i]->setPosition(at);
            spots.push_back(at);
            auto* c = bots[i]->get<Controll>();
            c->countPet = botPets;
            c->countPetTemp = 0;
            c->CreateMinionUpd = true;
        }
        auto* h = hero->get<Controll>();
        h->countPet = heroPets;
        h->countPetTemp = 0;
        h->CreateMinionUpd = true;
        h->StartedGame = true;
        for (int i = 0; i < 60 * 4; ++i) step();
        ok = true;
    }
    void hold() {
        for (ObjectRef f : world.findWithTag("Farmer"))
            if (auto* fa = f->get<Farmer>()) fa->enabled = false;
        vec3 centre = hero.exists() ? hero->position() : vec3(0);
        for (size_t i = 0; i < bots.size(); ++i)
            if (auto* o = bots[i].get())
                if (auto* b = o->get<Controll>()) {
                    if (shields) b->iShield = 1e6f;
                    b->timer2 = -1e6f;
                    b->target = spots[i].x > 30 ? spots[i] : centre + spots[i];
                }
        if (auto* o = hero.get(); o && shields) o->get<Controll>()->iShield = 1e6f;
        heading += kFrame * 1.7f;
        world.input().horizontal = std::cos(heading);
        world.input().vertical = std::sin(heading);
    }
    void step() {
        hold();
        runner.step();
        analytics::clearTapped();
    }
    int crowdsOnScreen() const {
        int n = 0;
        for (ObjectRef r : world.findWithTag("MainMinion")) {
            vec2 s = world.worldToScreen(r->position());
            n += s.x >= 0 && s.y >= 0 && s.x <= world.screenSize().x && s.y <= world.screenSize().y;
        }
        return n;
    }
};

// bubbles: whether the shields that hold the busiest set-up together are drawn (a shield bubble
// is a camera-facing disc over its pet: two triangles, but its pixels are blended)
// share: of the budget's pixels across, as the adaptation draws late frames; apart: the
// interface then drawn over the stretched world with every pixel
void measure(benchmark::State& state, const std::string& shot, int near, int heroPets, int botPets, bool shields,
             bool bubbles = true, float share = 1, bool apart = false) {
    Match m(near, heroPets, botPets, shields);
    if (!m.ok) {
        state.SkipWithError(m.problem.c_str());
        return;
    }
    if (auto* gl = dynamic_cast<render::GlRenderer*>(&m.loop.renderer())) gl->setInterfaceApart(apart);
    std::string why;
    bench::InstancedReference* ref = reference(why);
    if (!ref) {
        state.SkipWithError(why.c_str());
        return;
    }
    double sim = 0, draw = 0, call = 0, cpu = 0, gather = 0, refMs = 0;
    std::vector<double> drawRatios, frameRatios;  // each frame against the reference's next one
    long frames = 0;
    // PAWPARADE_BENCH_SHOTS=DIR keeps each set-up's first frame as a PNG, to look at what is
    // measured: the same frame from run to run, whatever the number of iterations
    const char* shots = std::getenv("PAWPARADE_BENCH_SHOTS");
    for (auto _ : state) {
        auto t0 = Clock::now();
        m.step();
        auto t1 = Clock::now();
        if (!bubbles)
            for (ObjectRef pet : m.world.findWithTag("Minion"))
                if (auto* mi = pet->get<Minion>())
                    if (auto* b = mi->shieldEffect.get()) b->setActive(false);
        auto t1b = Clock::now();
        m.loop.draw(false, share);
        glFinish();
        auto t2 = Clock::now();
        sim += ms(t1 - t0);
        draw += ms(t2 - t1b);
        call += m.loop.stats().frameMs;
        cpu += m.loop.stats().cpuMs;
        gather += m.loop.gatherMs();
        double r = std::max(1e-6, ref->frame());
        refMs += r;
        drawRatios.push_back(ms(t2 - t1b) / r);
        frameRatios.push_back((ms(t1 - t0) + ms(t2 - t1b)) / r);
        if (shots && frames == 0) {
            m.loop.screenshot(std::string(shots) + "/" + shot + ".png", why);
            int w = 0, h = 0;
            std::vector<uint8_t> px;
            if (ref->readPixels(w, h, px)) render::writePng(std::string(shots) + "/reference.png", w, h, px, why);
        }
        ++frames;
    }
    const render::RenderStats& s = m.loop.stats();
    double f = double(std::max(1L, frames));
    state.counters["fps"] = 1000.0 / ((sim + draw) / f);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.counters["instances"] = double(s.instances);
    state.counters["worldQuads"] = double(s.worldQuads);
    state.counters["drawn_width"] = s.drawnWidth;
    state.counters["interface_apart"] = s.interfaceApart;
    state.counters["crowdsOnScreen"] = m.crowdsOnScreen();
    state.counters["sim_ms"] = sim / f;
    state.counters["draw_ms"] = draw / f;         // wall time until the GPU (llvmpipe) is done
    state.counters["render_call_ms"] = call / f;  // wall time in the render call, with any wait for the GPU
    state.counters["render_cpu_ms"] = cpu / f;    // the renderer's own CPU time (its thread's), without waits
    state.counters["gather_ms"] = gather / f;     // the draw list from the world
    state.counters["render_cpu_over_sim"] = (cpu + gather) / std::max(1e-9, sim);
    state.counters["reference_ms"] = refMs / f;
    // medians: a burst of load from elsewhere on the machine moves a pair's ratio little
    state.counters["draw_over_reference"] = median(drawRatios);
    state.counters["frame_over_reference"] = median(frameRatios);
}

void BM_TypicalMatchFrame(benchmark::State& state) { measure(state, "typical", 2, 60, 60, false); }
void BM_BusiestMatchFrame(benchmark::State& state) { measure(state, "busiest", 9, 150, 150, true); }
void BM_BusiestMatchFrameWithoutBubbles(benchmark::State& state) {
    measure(state, "busiest_no_bubbles", 9, 150, 150, true, false);
}
// at the adaptation's floor (360 of 720 across), the interface drawn with the world or apart
void BM_TypicalMatchFrameAtTheFloor(benchmark::State& state) {
    measure(state, "typical_floor", 2, 60, 60, false, true, 0.5f, state.range(0) != 0);
}
BENCHMARK(BM_TypicalMatchFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TypicalMatchFrameAtTheFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BusiestMatchFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BusiestMatchFrameWithoutBubbles)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Window, GL set-up, meshes, fonts, the start-up scene and its first frame on the screen.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    once();
    for (auto _ : state) {
        auto t0 = Clock::now();
        installProfile(std::make_unique<MemoryProfile>());
        World world;
        world.makeCurrent();
        app::Runner runner(world, kFrame);
        app::FrameDriver loop(scenes::buildMeshes, render::createTextEngine());
        std::string why;
        if (!loop.open(720, 1280, false, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        loop.attach(runner);
        world.loadSceneNow(scenes::kStartup);
        runner.step();  // the first frame, shown
        glFinish();
        state.counters["first_frame_ms"] = ms(Clock::now() - t0);
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
