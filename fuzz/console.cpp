// One console line on a live headless game. The input's first line names the scene the game
// starts afresh on (the start-up scene when it names none), its second line is the console line;
// a few frames after it show what it left behind.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/Console.h"
#include "scene/World.h"

namespace {

constexpr long kFrameBudget = 90;  // frames one line may run

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pp;
    fuzz::quietLocalProcess();
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t nl = input.find('\n');
    std::string scene = input.substr(0, nl);
    std::string line = nl == std::string::npos ? "" : input.substr(nl + 1);
    line = line.substr(0, line.find('\n'));  // a line, as the console reads its script
    if (!World::sceneExists(scene)) scene = "startup";
    fuzz::freshProcessState();
    fuzz::LiveGame game(scene);
    std::ostringstream out, err;
    app::Console console(game.runner, out, err);
    console.setStart(1, scene);
    if (!fuzz::executeWithin(console, game, line, 1, kFrameBudget)) return -1;  // too long: not kept
    game.runner.stepFrames(2);
    return 0;
}
