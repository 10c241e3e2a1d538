#include "FuzzSupport.h"

#include <unistd.h>

#include <memory>
#include <sstream>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "app/TestScene.h"
#include "base/Log.h"
#include "platform/Device.h"
#include "profile/ProfileStore.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

namespace pp::fuzz {

void quietLocalProcess() {
    static const bool done = [] {
        setLogSink([](const std::string&) {});
        app::keepRunLocal(app::Options{}, true);
        scenes::registerAll();
        app::registerSandboxScene();
        return true;
    }();
    (void)done;
}

// The process id keeps fuzzers running side by side out of each other's files.
const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("pawparade-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void freshProcessState() {
    installProfile(std::make_unique<MemoryProfile>());
    device::setDate({2025, 3, 5});
    device::setLanguage("en");
    analytics::installSink(nullptr);
    analytics::clearTapped();
}

LiveGame::LiveGame(const std::string& scene, uint64_t seed) {
    world.makeCurrent();
    world.setScreenSize(vec2(720, 1280));
    world.random().reseed(seed);
    world.loadSceneNow(scene);
    runner.autopilot = [this](World&) { ++stepped; };
    runner.driver().gatherEveryFrame = true;  // the gatherer meets every state a fuzzed script reaches
}

double framesALineMayRun(const std::string& line, float frameTime) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    if (w.empty()) return 0;
    auto count = [&](const std::string& text, double otherwise) {
        double v;
        return app::parseFloat(text, v) ? v : otherwise;
    };
    const std::string& c = w[0];
    if (c == "frames" && w.size() > 1) return count(w[1], 0);
    if (c == "seconds" && w.size() > 1) return count(w[1], 0) / frameTime;
    if (c == "hold" && w.size() > 1) return count(w.back(), 0) + 1;
    // Without a readable limit the wait counts as 60 seconds: 3601 frames at 60 a second.
    if (c == "until") return (w.size() > 1 ? count(w.back(), 60) : 60) / frameTime + 1;
    if (c == "press" || c == "tap") return 2;
    if (c == "pointer" || c == "load" || c == "frame") return 1;
    return 0;
}

// The budget covers the whole game, not one line: with 200 of 240 frames used, "frames 40" runs
// and "frames 41" is refused. False means the console never saw the line.
bool executeWithin(app::Console& console, LiveGame& game, const std::string& line, int lineNo, long budget) {
    if (framesALineMayRun(line, game.runner.frameTime()) > double(budget - game.stepped)) return false;
    console.execute(line, lineNo);
    return true;
}

}  // namespace pp::fuzz
