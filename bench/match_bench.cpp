// Match-scene costs: the busiest frame (all ten crowds full and close to the hero), the bare
// Box2D step of the same bodies for comparison, and a whole autoplayed match.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

#include "QuietGame.h"
#include "app/AutoPlayer.h"
#include "app/Runner.h"
#include "base/Log.h"
#include "match/Controll.h"
#include "match/Farmer.h"
#include "match/MainSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "profile/ProfileStore.h"
#include "scene/World.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

// Every allocation of the process is counted, so a match shows how many a frame costs.
namespace {
std::atomic<long long> gAllocations{0};
}
// None of them inlined: GCC would otherwise see the malloc() behind an inlined new meet the
// delete of its caller, and warn of a mismatch that is not there.
[[gnu::noinline]] void* operator new(size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPhysicsStep = 0.02f;
constexpr double kStepsPerFrame = 50.0 / 60.0;

using Clock = std::chrono::steady_clock;

// Mean wall time of one busiest frame, kept for the raw-step comparison that runs after it.
double gBusiestFrameSeconds = 0;
double gBox2dInFrames = 0;  // Box2D's step time inside those frames, per frame
char gRatioLine[400] = "";
void printRatio() { std::fputs(gRatioLine, stdout); }  // once, after the last run

int touching(b2World& w) {
    int n = 0;
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
}

// How deep touching pets sink into one another, on average (world units): how tightly the solver
// packs a crowd. Pairs of moving circles only.
double meanOverlap(b2World& w) {
    double sum = 0;
    long n = 0;
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) {
        b2Fixture *a = c->GetFixtureA(), *b = c->GetFixtureB();
        if (!c->IsTouching() || a->IsSensor() || b->IsSensor()) continue;
        if (a->GetBody()->GetType() != b2_dynamicBody || b->GetBody()->GetType() != b2_dynamicBody) continue;
        if (a->GetType() != b2Shape::e_circle || b->GetType() != b2Shape::e_circle) continue;
        const auto* ca = static_cast<const b2CircleShape*>(a->GetShape());
        const auto* cb = static_cast<const b2CircleShape*>(b->GetShape());
        const b2Vec2 pa = a->GetBody()->GetWorldPoint(ca->m_p), pb = b->GetBody()->GetWorldPoint(cb->m_p);
        const double depth = double(ca->m_radius + cb->m_radius) - double((pa - pb).Length());
        if (depth <= 0) continue;
        sum += depth;
        ++n;
    }
    return n ? sum / double(n) : 0;
}

// The match scene with every leader full (150 pets) and parked around the hero: bots circle their
// own spot on a ring 8..15 units around the hero, the hero walks a small circle. Shields on every leader keep
// crowds from eating each other, so the scene stays at its peak while it is measured.
struct BusyMatch {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<ObjectRef> botRefs;
    ObjectRef heroRef;
    std::vector<vec3> ring;  // each bot's spot, relative to the hero
    float heading = 0;

    BusyMatch() {
        bench::quietGame();
        installProfile(std::make_unique<MemoryProfile>());
        analytics::clearTapped();
        world->makeCurrent();
        world->random().reseed(1);
        world->loadSceneNow("game");
        world->frame(kFrame);  // first-enable hooks: leaders build their pools
        if (auto* ms = world->findComponent<MainSystem>("_MainSystem")) {
            ms->gameTimer = 1e6f;  // no half-time hold while measuring
            ms->halfTime = 5e5f;
        }

        for (ObjectRef r : world->findWithTag("MainMinion")) {
            auto* c = r->get<Controll>();
            if (!c) continue;
            if (c->bot)
                botRefs.push_back(r);
            else
                heroRef = r;
        }
        std::vector<Controll*> bots = this->bots();
        Controll* hero = this->hero();
        hero->gameObject().setPosition(vec3(0));
        for (size_t i = 0; i < bots.size(); ++i) {
            float a = float(i) / float(bots.size()) * 6.2831853f;
            float r = 8.0f + 7.0f * float(i % 3) / 2.0f;
            vec3 at(std::cos(a) * r, 0, std::sin(a) * r);
            bots[i]->gameObject().setPosition(at);
            ring.push_back(at);
        }
        for (Controll* c : all()) {
            c->countPet = 150;
            c->countPetTemp = 0;
            c->CreateMinionUpd = true;
        }
        hero->StartedGame = true;
        // pets turn into targets one second after they show; the refill takes 150 frames
        for (int i = 0; i < 60 * 4; ++i) frame();
    }

    // Resolved each time: a beaten leader is destroyed.
    std::vector<Controll*> bots() const {
        std::vector<Controll*> v;
        for (ObjectRef r : botRefs)
            if (auto* o = r.get())
                if (auto* c = o->get<Controll>()) v.push_back(c);
        return v;
    }
    Controll* hero() const {
        auto* o = heroRef.get();
        return o ? o->get<Controll>() : nullptr;
    }
    std::vector<Controll*> all() const {
        std::vector<Controll*> v = bots();
        if (Controll* h = hero()) v.push_back(h);
        return v;
    }

    // Holds the set-up between frames: no bot decisions, shields on, farmers at their posts
    // (a farmer in view walks in and takes leaders out), the hero turning.
    void hold() {
        for (ObjectRef f : world->findWithTag("Farmer"))
            if (auto* fa = f->get<Farmer>()) fa->enabled = false;
        for (Controll* c : all()) c->iShield = 1e6f;
        vec3 centre = heroRef.exists() ? heroRef->position() : vec3(0);
        for (size_t i = 0; i < botRefs.size(); ++i)
            if (auto* o = botRefs[i].get())
                if (auto* b = o->get<Controll>()) {
                    b->timer2 = -1e6f;
                    b->target = centre + ring[i];  // follow the hero's drift by walking
                }
        heading += kFrame * 1.7f;  // about a 3-unit circle at the hero's speed
        world->input().horizontal = std::cos(heading);
        world->input().vertical = std::sin(heading);
    }

    void frame() {
        hold();
        world->frame(kFrame);
        analytics::clearTapped();
    }

    size_t activePets() const { return world->findWithTag("Minion").size(); }
    int contacts() { return world->physics().raw().GetContactCount(); }
};

void BM_BusiestFrame(benchmark::State& state) {
    BusyMatch m;
    double wall = 0, overlap = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.hold();
        state.ResumeTiming();
        double box2dBefore = m.world->physics().box2dSeconds();
        auto t0 = Clock::now();
        m.world->frame(kFrame);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        gBox2dInFrames += m.world->physics().box2dSeconds() - box2dBefore;
        ++frames;
        state.PauseTiming();
        analytics::clearTapped();
        overlap += meanOverlap(m.world->physics().raw());
        state.ResumeTiming();
    }
    gBusiestFrameSeconds = frames ? wall / double(frames) : 0;
    gBox2dInFrames = frames ? gBox2dInFrames / double(frames) : 0;
    // the same bodies, moved as the game moves them: Box2D's own share of the very same frames
    if (gBox2dInFrames > 0) state.counters["frame_over_its_box2d"] = gBusiestFrameSeconds / gBox2dInFrames;
    state.counters["box2d_ms"] = gBox2dInFrames * 1e3;
    state.counters["pets"] = double(m.activePets());
    state.counters["contacts"] = double(m.contacts());
    state.counters["touching"] = double(touching(m.world->physics().raw()));
    state.counters["mean_overlap"] = frames ? overlap / double(frames) : 0;  // over the frames measured
    state.counters["bodies"] = double(m.world->physics().bodyCount());
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A fresh Box2D world holding a copy of every enabled body of the busiest frame, with its
// shapes, filters, masses and velocities; the state is restored before each step.
struct RawCopy {
    b2World world{b2Vec2(0, 0)};
    struct Saved {
        b2Body* body;
        b2Vec2 position, velocity;
        float angle;
    };
    std::vector<Saved> saved;
    int dynamicCount = 0, staticCount = 0;

    explicit RawCopy(b2World& from) {
        world.SetContinuousPhysics(from.GetContinuousPhysics());
        world.SetAllowSleeping(from.GetAllowSleeping());
        world.SetWarmStarting(from.GetWarmStarting());
        world.SetSubStepping(from.GetSubStepping());
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsEnabled()) continue;
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.awake = b->IsAwake();
            b2Body* copy = world.CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            if (def.type == b2_dynamicBody) {
                b2MassData md;
                b->GetMassData(&md);
                copy->SetMassData(&md);
                ++dynamicCount;
            } else {
                ++staticCount;
            }
            saved.push_back({copy, def.position, def.linearVelocity, def.angle});
        }
        // settle the pairs once so the measured steps see the standing contacts
        world.Step(kPhysicsStep, physics::PhysicsWorld::kVelocityIterations,
                   physics::PhysicsWorld::kPositionIterations);
        restore();
    }

    void restore() {
        for (Saved& s : saved) {
            if (s.body->GetType() == b2_staticBody) continue;
            s.body->SetTransform(s.position, s.angle);
            s.body->SetLinearVelocity(s.velocity);
        }
    }
};

void BM_RawStepSameBodies(benchmark::State& state) {
    BusyMatch m;
    RawCopy raw(m.world->physics().raw());
    double wall = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        raw.restore();
        state.ResumeTiming();
        auto t0 = Clock::now();
        raw.world.Step(kPhysicsStep, physics::PhysicsWorld::kVelocityIterations,
                       physics::PhysicsWorld::kPositionIterations);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        ++steps;
    }
    double step = steps ? wall / double(steps) : 0;
    state.counters["dynamic"] = raw.dynamicCount;
    state.counters["static"] = raw.staticCount;
    state.counters["contacts"] = raw.world.GetContactCount();
    state.counters["touching"] = touching(raw.world);
    if (gBusiestFrameSeconds > 0 && step > 0) {
        double ratio = gBusiestFrameSeconds / (step * kStepsPerFrame);
        state.counters["frame_over_physics"] = ratio;
        static bool hooked = false;
        if (!hooked) std::atexit(printRatio);
        hooked = true;
        gRatioLine[0] = 0;
        std::snprintf(gRatioLine, sizeof gRatioLine,
                      "busiest frame %.3f ms / (resting copy's step %.3f ms x %.3f steps a frame) = %.2f\n"
                      "busiest frame %.3f ms / (its own Box2D steps %.3f ms a frame) = %.2f (target <= 1.3)\n",
                      gBusiestFrameSeconds * 1e3, step * 1e3, kStepsPerFrame, ratio, gBusiestFrameSeconds * 1e3,
                      gBox2dInFrames * 1e3, gBox2dInFrames > 0 ? gBusiestFrameSeconds / gBox2dInFrames : 0.0);
    }
}
BENCHMARK(BM_RawStepSameBodies)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// CPU seconds this thread has run: the figure that holds on a loaded machine.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One seeded match (the argument) from its first frame to the result line, driven as the runner
// drives it, three times: the best run's simulated seconds per CPU second is the speed on one core.
// Box2D's steps are timed on the wall clock inside the match, so its share is taken against the
// wall time of the same run (the least disturbed one): against CPU time, a step the machine's load
// held up would count its wait as Box2D's and make the share look larger than it is.
void BM_AutoplayMatch(benchmark::State& state) {
    bench::quietGame();
    const uint64_t seed = uint64_t(state.range(0));
    double simulated = 0, wall = 0, bestCpu = 1e30, quickest = 1e30, box2dOfQuickest = 0, autopilotOfQuickest = 0;
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        installProfile(std::make_unique<MemoryProfile>());
        analytics::clearTapped();
        auto t0 = Clock::now();
        double cpu0 = threadCpuSeconds();
        double box2d = 0, autopilot = 0;
        {
            World world;
            world.makeCurrent();
            world.random().reseed(seed);
            world.loadSceneNow("game");
            std::ostringstream out;
            app::AutoPlayer player(out);
            app::Runner runner(world, kFrame);
            // the stand-in for the player is timed apart: on a phone a person does its part
            runner.autopilot = [&](World& w) {
                auto a0 = Clock::now();
                player(w, runner);
                autopilot += std::chrono::duration<double>(Clock::now() - a0).count();
            };
            long limit = runner.framesFor(600);
            long long allocationsBefore = gAllocations;
            for (long i = 0; i < limit && !player.reported() && !runner.stopRequested(); ++i) {
                runner.step();
                analytics::clearTapped();
                ++frames;
            }
            allocations += gAllocations - allocationsBefore;
            simulated = world.time().unscaledTime;
            if (!player.reported()) state.SkipWithError("the match did not reach its result");
            benchmark::DoNotOptimize(out.str().data());
            box2d = world.physics().box2dSeconds();
        }
        const double cpu = threadCpuSeconds() - cpu0;
        const double runWall = std::chrono::duration<double>(Clock::now() - t0).count();
        bestCpu = std::min(bestCpu, cpu);
        if (runWall < quickest) {
            quickest = runWall;
            box2dOfQuickest = box2d;
            autopilotOfQuickest = autopilot;
        }
        wall += runWall;
    }
    state.counters["sim_seconds"] = simulated;
    state.counters["best_cpu_s"] = bestCpu;
    state.counters["x_realtime_cpu"] = simulated / bestCpu;  // target >= 300
    // Box2D's own steps: the speed a match could reach if nothing else cost anything
    if (box2dOfQuickest > 0) state.counters["box2d_only_x_realtime"] = simulated / box2dOfQuickest;
    state.counters["box2d_share"] = box2dOfQuickest / quickest;
    // the same without the autopilot's own time: the share in a match a person plays
    state.counters["autopilot_share"] = autopilotOfQuickest / quickest;
    if (quickest > autopilotOfQuickest)
        state.counters["game_box2d_share"] = box2dOfQuickest / (quickest - autopilotOfQuickest);
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
    state.counters["x_realtime_wall"] = wall > 0 ? simulated * double(state.iterations()) / wall : 0;
}
BENCHMARK(BM_AutoplayMatch)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
