// "See how" after a loss: the lost match is played again from its tape in a world of its own up
// to the moment the replay shows (target: at most 1 s from the press natively, for a match of up
// to 3 minutes). The tape here is a whole autoplayed match of 2 minutes (seed 1 lasts to the end):
// a 3-minute match takes the time shown times 10 800 / `frames`.
#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/Runner.h"
#include "match/MatchReplay.h"
#include "match/MatchTape.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/World.h"
#include "scenes/Scenes.h"

namespace {

// The tape of one autoplayed match, played once.
const pp::MatchTape::Recording& wholeMatchTape() {
    static std::optional<pp::MatchTape::Recording> tape;
    if (tape) return *tape;
    pp::installProfile(std::make_unique<pp::MemoryProfile>());
    pp::profile().setInt(pp::keys::firstStart, 1);
    pp::scenes::registerAll();
    pp::World world;
    world.makeCurrent();
    world.setScreenSize({720, 1280});
    world.random().reseed(1);
    world.loadSceneNow("game");
    std::ostringstream out;
    pp::app::AutoPlayer player(out);
    pp::app::Runner runner(world, 1.0f / 60.0f);
    runner.autopilot = [&](pp::World& w) { player(w, runner); };
    for (int i = 0; i < 60 * 150 && !world.find("EndLevel").exists(); ++i) runner.step();
    tape = world.findComponent<pp::MatchTape>("matchTape")->recorded;
    return *tape;
}

}  // namespace

// From the press to the replay standing 6 s before the end: the world built and the match played
// again frame by frame.
static void SeeHowResimulation(benchmark::State& state) {
    const pp::MatchTape::Recording& tape = wholeMatchTape();
    pp::World outer;
    outer.makeCurrent();
    const size_t until = tape.frames.size() > 360 ? tape.frames.size() - 360 : 0;
    for (auto _ : state) {
        pp::MatchReplay replay(tape);
        replay.playTo(until);
        benchmark::DoNotOptimize(replay.played());
    }
    state.counters["frames"] = double(until);
}
BENCHMARK(SeeHowResimulation)->Unit(benchmark::kMillisecond)->Iterations(3);
