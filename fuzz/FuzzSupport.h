#pragma once
// What every fuzz target needs: a quiet, local, deterministic process and a headless game to
// drive, with a cap on the frames one input may run so that an input stays fast.
#include <filesystem>
#include <string>

#include "app/Console.h"
#include "app/Runner.h"
#include "scene/World.h"

namespace pp::fuzz {

// Once per process: log lines go nowhere, the probe asks loopback, links are only logged, the
// game's scenes are registered.
void quietLocalProcess();
// A folder of this process's own under the system's temporary folder, made once and reused.
const std::filesystem::path& scratchDir();
// Clears what one input left behind in the process: a fresh in-memory profile, the fixed device
// date and language, no tapped analytics events.
void freshProcessState();

inline constexpr float kFrameTime = 1.0f / 60.0f;

// A headless game started afresh on a scene with a fixed seed, as the app starts one.
struct LiveGame {
    explicit LiveGame(const std::string& scene, uint64_t seed = 1);
    World world;
    app::Runner runner{world, kFrameTime};
    long stepped = 0;  // frames run so far (counted by the runner's autopilot slot)
};

// The frames a console line may run at most (an estimate from its words: "frames 500" is
// 500); 0 for lines that step nothing.
double framesALineMayRun(const std::string& line, float frameTime);

// Runs one console line on the game unless it may run more than `budget` frames.
bool executeWithin(app::Console& console, LiveGame& game, const std::string& line, int lineNo, long budget);

}  // namespace pp::fuzz
