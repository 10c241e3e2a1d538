#pragma once
// The game executable's run, in two halves every loop shares: `setUpApp` reads the command
// line and builds the run's context (the window or none, the profile store, analytics, the
// world and its runner); a loop then plays frames through the context's frame driver. `runApp`
// is both for the desktop and headless runs; a browser calls `setUpApp` once and a frame from
// its animation-frame callback. The exit status: 0 good, 1 a script line failed or changes to
// the profile could not be stored, 2 a bad command line.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "scene/World.h"

namespace pp::app {

// The process state of one run. Made by `setUpApp`; the world, the runner and the installed
// services (profile store, analytics sink, ad network, probe address, device settings) live
// exactly as long as it does, and its end puts them back as a fresh process has them.
class AppContext {
public:
    AppContext(const Options& options, std::unique_ptr<FrameDriver> driver);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // Opens the profile and analytics in `dataDir`, then the world at `scene` with `seed`.
    void start(const std::filesystem::path& dataDir, const std::string& scene, uint64_t seed);
    // Ends the world and its runner, then stores the profile: the exit status `status` grown
    // by faults in game code and progress that could not be stored (reported on `err`).
    int finish(int status, std::ostream& err);

    const Options& options() const { return options_; }
    FrameDriver& driver() { return *driver_; }
    World& world() { return *world_; }
    Runner& runner() { return *runner_; }
    bool headless() const { return !driver_->hasWindow(); }
    bool piloted() const { return piloted_; }
    uint64_t seed() const { return seed_; }
    const std::string& scene() const { return scene_; }

private:
    struct Services;
    Options options_;  // as run: a run without a display becomes a headless autoplay match
    std::unique_ptr<FrameDriver> driver_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Runner> runner_;
    bool piloted_ = false;
    uint64_t seed_ = 0;
    std::string scene_;
};

// Reads the command line and sets up a run: the context to play, or null when the run is
// already over (help, a balancing run, a bad command line) with its exit status in `status`.
std::unique_ptr<AppContext> setUpApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                     int& status);

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Where a headless run's connectivity probe goes: a loopback port nothing serves, so a run
// depends on no network and sends nothing off the machine.
inline constexpr const char* kLoopbackProbe = "http://127.0.0.1:9/";
// A headless run opens no browser (web addresses are only logged) and probes kLoopbackProbe or
// --probe-address; the window opens links and keeps the scene's probe setting unless
// --probe-address is given.
void keepRunLocal(const Options& o, bool headless);

// Game time a run without a script or other limit lasts.
inline constexpr double kDefaultRunSeconds = 10;
// Safety limit for an autopilot that never asks to stop.
inline constexpr double kAutopilotMaxSeconds = 1800;

}  // namespace pp::app
