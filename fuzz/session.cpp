// A recorded-session file replayed headless, as `--script FILE` replays one: the first line may
// name the seed and scene to start from, then every line runs in order until the frame budget
// would be passed.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/Console.h"
#include "app/Recorder.h"
#include "scene/World.h"

namespace {

constexpr long kFrameBudget = 240;  // frames one session may run

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pp;
    fuzz::quietLocalProcess();
    auto file = fuzz::scratchDir() / "session.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    uint64_t seed = 1;
    std::string scene;
    if (!app::Recorder::readStart(file.string(), seed, scene) || !World::sceneExists(scene)) {
        seed = 1;
        scene = "startup";
    }
    fuzz::freshProcessState();
    fuzz::LiveGame game(scene, seed);
    std::ostringstream out, err;
    app::Console console(game.runner, out, err);
    console.setStart(seed, scene);
    std::ifstream in(file, std::ios::binary);
    std::string line;
    for (int n = 1; !console.quitRequested() && std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!fuzz::executeWithin(console, game, line, n, kFrameBudget)) break;
    }
    return 0;
}
