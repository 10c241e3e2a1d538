#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Balance.h"
#include "app/Console.h"
#include "app/DesktopLoop.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/TestScene.h"
#include "base/Log.h"
#include "menu/CheckInternet.h"
#include "platform/WebOpener.h"
#include "platform/render/text/TextLayout.h"
#include "profile/SqliteProfile.h"
#include "scene/World.h"
#include "scenes/Meshes.h"
#include "scenes/Scenes.h"
#include "services/analytics/JsonlSink.h"

namespace pp::app {

namespace {

// Undoes the global set-up on every way out: flushes analytics, closes the profile file.
struct Services {
    Services(const std::filesystem::path& dir) {
        installProfile(SqliteProfile::open(dir / "profile.db"));
        analytics::installSink(std::make_unique<analytics::JsonlSink>(dir / "analytics.jsonl"));
    }
    ~Services() {
        analytics::installSink(nullptr);
        installProfile(nullptr);
    }
};

long limitFrames(const Options& o, const Runner& r, bool piloted) {
    long n = -1;
    if (o.frames) n = *o.frames;
    if (o.seconds) {
        long s = r.framesFor(*o.seconds);
        n = n < 0 ? s : std::min(n, s);
    }
    if (n >= 0) return n;
    return r.framesFor(piloted ? kAutopilotMaxSeconds : kDefaultRunSeconds);
}

}  // namespace

void keepRunLocal(const Options& o, bool headless) {
    web::setHeadless(headless);
    CheckInternet::setAddressOverride(!o.probeAddress.empty() ? o.probeAddress : headless ? kLoopbackProbe : "");
}

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        err << "pawparade: " << parsed.error << "\n" << usage() << std::flush;
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        out << usage() << std::flush;
        return 0;
    }
    if (o.jobs && !o.balance) {
        err << "pawparade: --jobs goes with --balance\n" << usage() << std::flush;
        return 2;
    }
    if (o.balance) {  // many matches, each in a process of this executable
        std::error_code ec;
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            err << "pawparade: --balance cannot find its own executable: " << ec.message() << std::endl;
            return 2;
        }
        return runBalance(o, self.string(), out, err);
    }
    if (o.headless && !o.screenshot.empty()) {
        err << "pawparade: --screenshot needs the window (a headless run draws nothing)" << std::endl;
        return 2;
    }
    if (o.headless && !o.record.empty()) {
        err << "pawparade: --record records a windowed session (a headless run is a script already)" << std::endl;
        return 2;
    }
    // The window, unless asked for a headless run; without a display, the headless autoplay match.
    std::unique_ptr<DesktopLoop> desktop;
    Options run = o;
    if (!o.headless) {
        std::string why, textProblem;
        auto text = render::createTextEngine(&textProblem);
        if (!textProblem.empty()) logError("text: " + textProblem);
        desktop = std::make_unique<DesktopLoop>(scenes::buildMeshes, std::move(text));
        if (!desktop->open(o.screenWidth, o.screenHeight, true, why)) {
            err << "pawparade: " << why << "; playing a headless autoplay match instead" << std::endl;
            desktop.reset();
            run.headless = true;
            run.autoplay = true;
            if (!o.screenshot.empty()) return 2;
        }
    }
    keepRunLocal(run, !desktop);

    scenes::registerAll();
    registerSandboxScene();
    std::string scene = o.scene;
    // a recorded session starts from the seed and scene its first line names
    uint64_t recordedSeed = 0;
    std::string recordedScene;
    bool replay = !o.script.empty() && o.script != "-" && Recorder::readStart(o.script, recordedSeed, recordedScene) &&
                  World::sceneExists(recordedScene);
    if (replay) scene = recordedScene;
    if (scene.empty()) scene = World::sceneExists(scenes::kStartup) ? scenes::kStartup : kSandboxScene;
    if (!World::sceneExists(scene)) {
        err << "pawparade: no scene named \"" << scene << "\"" << std::endl;
        return 2;
    }

    std::filesystem::path dir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    Services services(dir);

    int status = 0;
    {
        World world;
        world.makeCurrent();
        world.setScreenSize(vec2(float(o.screenWidth), float(o.screenHeight)));
        uint64_t seed = replay ? recordedSeed
                        : o.seed
                            ? *o.seed
                            : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) & 0x7fffffffffffull;
        world.random().reseed(seed);
        logInfo(std::string("pawparade: ") + (desktop ? "window" : "headless") + ", scene \"" + scene + "\", seed " +
                std::to_string(seed));
        world.loadSceneNow(scene);

        Runner runner(world, o.frameTime);
        bool piloted = false;
        if (run.autoplay) {
            if (auto& pilot = installedAutopilot()) {
                runner.autopilot = [&runner, pilot](World& w) { pilot(w, runner); };
                piloted = true;
            }
        }

        if (desktop) {
            desktop->attach(runner);
            DesktopLoop::Limits limits;
            limits.screenshot = o.screenshot;
            if (o.frames || o.seconds) limits.frames = limitFrames(o, runner, piloted);
            Console console(runner, out, err);
            console.setStart(seed, scene);
            Recorder recorder;
            if (!o.record.empty()) {
                std::string why;
                if (recorder.open(o.record, why)) {
                    recorder.begin(world, seed, scene);
                    desktop->recorder = &recorder;
                } else {
                    err << "pawparade: --record: " << why << std::endl;
                    status = 1;
                }
            }
            std::ifstream file;
            std::istream* script = nullptr;
            if (o.script == "-") {
                script = &std::cin;
            } else if (!o.script.empty()) {
                file.open(o.script);
                if (!file) {
                    err << "pawparade: cannot read script \"" << o.script << "\"" << std::endl;
                    status = 1;
                } else {
                    script = &file;
                }
            }
            if (status == 0) status = desktop->run(limits, script ? &console : nullptr, script);
            desktop->recorder = nullptr;
        } else if (!o.script.empty()) {
            Console console(runner, out, err);
            console.setStart(seed, scene);
            if (o.script == "-") {
                status = console.run(std::cin);
            } else {
                std::ifstream file(o.script);
                if (!file) {
                    err << "pawparade: cannot read script \"" << o.script << "\"" << std::endl;
                    status = 1;
                } else {
                    status = console.run(file);
                }
            }
        } else {
            long frames = limitFrames(o, runner, piloted);
            for (long i = 0; i < frames && !runner.stopRequested(); ++i) {
                runner.step();
                analytics::clearTapped();  // nobody asks for them without a console
            }
        }
        if (runner.faults() > 0) {
            err << "pawparade: " << runner.faults() << " frame(s) failed in game code" << std::endl;
            status = std::max(status, 1);
        }
    }
    // Progress that never reached the disk fails the run: the store has said why and where.
    if (!profile().flush()) {
        err << "pawparade: " << profile().unsavedCount() << " changed profile key(s) could not be stored and are lost"
            << std::endl;
        status = std::max(status, 1);
    }
    return status;
}

}  // namespace pp::app
