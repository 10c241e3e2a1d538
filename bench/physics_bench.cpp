// Step cost of a crowded scene: 2,000 small dynamic circles in ten crowds, each
// pulled toward its crowd's centre every step, so the crowds stay packed.
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

using namespace pp::physics;

namespace {

constexpr int kCrowds = 10;
constexpr int kPerCrowd = 200;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kPull = 4.0f;

glm::vec2 crowdCentre(int crowd) {
    const float a = 6.2831853f * static_cast<float>(crowd) / kCrowds;
    return {40.0f * std::cos(a), 40.0f * std::sin(a)};
}

struct Crowds {
    PhysicsWorld world;
    std::vector<BodyId> bodies;
    std::vector<glm::vec2> centres;

    Crowds() {
        bodies.reserve(kCrowds * kPerCrowd);
        for (int c = 0; c < kCrowds; ++c) {
            const glm::vec2 centre = crowdCentre(c);
            for (int i = 0; i < kPerCrowd; ++i) {
                BodyDef def;
                def.type = BodyType::Dynamic;
                def.mass = 0.1f;
                def.user = static_cast<uint64_t>(bodies.size());
                const int column = i % 15, row = i / 15;  // a 15-wide block
                def.position = centre + glm::vec2(static_cast<float>(column) - 7.0f, static_cast<float>(row) - 7.0f);
                BodyId id = world.createBody(def);
                world.addCircle(id, 0.5f, {});
                bodies.push_back(id);
                centres.push_back(centre);
            }
        }
        // Settle into packed crowds before measuring.
        for (int i = 0; i < 120; ++i) {
            pull();
            world.step(kDt);
        }
    }

    void pull() {
        for (size_t i = 0; i < bodies.size(); ++i)
            world.setVelocity(bodies[i], (centres[i] - world.position(bodies[i])) * kPull);
    }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
    Crowds crowds;
    for (auto _ : state) {
        crowds.pull();
        crowds.world.step(kDt);
        benchmark::DoNotOptimize(crowds.world.contactsBegun().data());
    }
    state.counters["bodies"] = static_cast<double>(crowds.world.bodyCount());
    state.counters["contacts"] = static_cast<double>(crowds.world.raw().GetContactCount());
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

// Same scene stepped straight through Box2D: the gap is the wrapper's cost.
void BM_RawBox2DStep(benchmark::State& state) {
    Crowds crowds;
    b2World& raw = crowds.world.raw();
    std::vector<b2Body*> bodies;
    for (b2Body* b = raw.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    raw.SetContactListener(nullptr);  // no event queueing
    for (auto _ : state) {
        for (b2Body* b : bodies) {
            // Body user data is the slot index, which matches creation order here.
            const glm::vec2 c = crowds.centres[b->GetUserData().pointer];
            b2Vec2 v = b2Vec2(c.x, c.y) - b->GetPosition();
            v *= kPull;
            b->SetLinearVelocity(v);
        }
        raw.Step(kDt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    }
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace
