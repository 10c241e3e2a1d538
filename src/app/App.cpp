#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>

#include "app/Balance.h"
#include "app/CloseSignals.h"
#include "app/Console.h"
#include "app/DesktopLoop.h"
#include "app/Recorder.h"
#include "app/TestScene.h"
#include "base/Log.h"
#include "menu/CheckInternet.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/render/text/TextLayout.h"
#include "profile/DeviceStore.h"
#include "scenes/Meshes.h"
#include "scenes/Scenes.h"
#include "services/analytics/DeviceSink.h"

namespace pp::app {

// The services a run installs for the game to reach: the device's profile store and analytics
// (files on a desktop), a fresh ad network. Undone on every way out: analytics flushed, the
// profile store closed.
struct AppContext::Services {
    explicit Services(const std::filesystem::path& dir) {
        installProfile(openDeviceProfile(dir));
        analytics::installSink(analytics::openDeviceSink(dir));
        ads::installNetwork(nullptr);
    }
    ~Services() {
        ads::installNetwork(nullptr);
        analytics::installSink(nullptr);
        installProfile(nullptr);
        device::clearDate();
        device::clearLanguage();
    }
};

namespace {

// The shorter of the two given limits wins: with --frames 100 and seconds that come to 120 frames,
// the result is 100. A limit of 0 counts as given and plays no frames, since -1 stands for "none
// set". The defaults apply when neither is given.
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

// A combination of options that cannot play; empty when the options are fine.
std::string conflict(const Options& o) {
    if (o.headless && !o.screenshot.empty()) return "--screenshot needs the window (a headless run draws nothing)\n";
    if (o.headless && !o.record.empty())
        return "--record records a windowed session (a headless run is a script already)\n";
    return "";
}

// The window, unless asked for a headless run; without a display, the headless autoplay match.
// False when the run cannot go on (a screenshot without a display).
bool openDriver(Options& run, std::unique_ptr<FrameDriver>& driver, std::ostream& err) {
    std::shared_ptr<render::TextEngine> text;
    if (!run.headless) {
        std::string textProblem;
        text = render::gameTextEngine(&textProblem);
        if (!textProblem.empty()) logError("text: " + textProblem);
    }
    driver = std::make_unique<FrameDriver>(scenes::buildMeshes, std::move(text));
    driver->fullResolution = run.screenAsked;
    if (run.headless) return true;
    std::string why;
    if (driver->open(run.screenWidth, run.screenHeight, true, why)) return true;
    err << "pawparade: " << why << "; playing a headless autoplay match instead" << std::endl;
    driver = std::make_unique<FrameDriver>(scenes::buildMeshes, nullptr);
    run.headless = true;
    run.autoplay = true;
    return run.screenshot.empty();
}

// The scene a run starts with (a recorded session's own when replaying one); empty when the
// named scene does not exist.
std::string startScene(const Options& o, bool& replay, uint64_t& recordedSeed) {
    std::string scene = o.scene;
    std::string recordedScene;
    // Standard input is left out because reading the start here would use up lines the console
    // needs; a file is simply opened again by openScript. The recorded seed counts only when this
    // whole test holds, so callers must check `replay` before using it.
    replay = !o.script.empty() && o.script != "-" && Recorder::readStart(o.script, recordedSeed, recordedScene) &&
             World::sceneExists(recordedScene);
    if (replay) scene = recordedScene;
    if (scene.empty()) scene = World::sceneExists(scenes::kStartup) ? scenes::kStartup : kSandboxScene;
    return World::sceneExists(scene) ? scene : "";
}

// A script file or standard input; null (with `status` 1) when the file cannot be read.
std::istream* openScript(const std::string& path, std::ifstream& file, int& status, std::ostream& err) {
    // Null with `status` untouched means no script was asked for; null with `status` 1 means the
    // open failed. Callers need both to tell the cases apart.
    if (path.empty()) return nullptr;
    if (path == "-") return &std::cin;
    file.open(path);
    if (file) return &file;
    err << "pawparade: cannot read script \"" << path << "\"" << std::endl;
    status = 1;
    return nullptr;
}

int playWindow(AppContext& c, std::ostream& out, std::ostream& err) {
    const Options& o = c.options();
    int status = 0;
    Runner& runner = c.runner();
    FrameDriver& driver = c.driver();
    DesktopLoop::Limits limits;
    limits.screenshot = o.screenshot;
    if (o.frames || o.seconds) limits.frames = limitFrames(o, runner, c.piloted());
    Console console(runner, out, err);
    console.setStart(c.seed(), c.scene());
    Recorder recorder;
    if (!o.record.empty()) {
        std::string why;
        if (recorder.open(o.record, why)) {
            recorder.begin(c.world(), c.seed(), c.scene());
            driver.recorder = &recorder;
        } else {
            err << "pawparade: --record: " << why << std::endl;
            status = 1;
        }
    }
    std::ifstream file;
    std::istream* script = openScript(o.script, file, status, err);
    if (status == 0) status = DesktopLoop(driver).run(runner, limits, script ? &console : nullptr, script);
    driver.recorder = nullptr;
    return status;
}

int playHeadless(AppContext& c, std::ostream& out, std::ostream& err) {
    const Options& o = c.options();
    Runner& runner = c.runner();
    if (!o.script.empty()) {
        Console console(runner, out, err);
        console.setStart(c.seed(), c.scene());
        int status = 0;
        std::ifstream file;
        std::istream* script = openScript(o.script, file, status, err);
        return script ? console.run(*script) : status;
    }
    long frames = limitFrames(o, runner, c.piloted());
    for (long i = 0; i < frames && !runner.stopRequested() && !closeRequested(); ++i) {
        c.driver().frame(runner.frameTime());
        analytics::clearTapped();  // nobody asks for them without a console
    }
    return 0;
}

}  // namespace

AppContext::AppContext(const Options& options, std::unique_ptr<FrameDriver> driver)
    : options_(options), driver_(std::move(driver)) {}

// The runner goes before the world it steps, both before the services they use and the driver
// that plays the runner's frames.
AppContext::~AppContext() {
    runner_.reset();
    world_.reset();
    services_.reset();
}

void AppContext::start(const std::filesystem::path& dataDir, const std::string& scene, uint64_t seed) {
    services_ = std::make_unique<Services>(dataDir);
    if (auto* standIn = dynamic_cast<ads::StandInAdNetwork*>(&ads::network()))
        standIn->config().adLength = float(options_.adLength);
    seed_ = seed;
    scene_ = scene;
    world_ = std::make_unique<World>();
    world_->makeCurrent();
    world_->setScreenSize(vec2(float(options_.screenWidth), float(options_.screenHeight)));
    world_->random().reseed(seed);
    logInfo(std::string("pawparade: ") + (headless() ? "headless" : "window") + ", scene \"" + scene + "\", seed " +
            std::to_string(seed));
    world_->loadSceneNow(scene);
    runner_ = std::make_unique<Runner>(*world_, options_.frameTime);
    driver_->attach(*runner_);
    if (options_.gather) driver_->gatherEveryFrame = true;
    if (options_.autoplay) {
        if (auto& pilot = installedAutopilot()) {
            Runner* r = runner_.get();
            runner_->autopilot = [r, pilot](World& w) { pilot(w, *r); };
            piloted_ = true;
        }
    }
}

int AppContext::finish(int status, std::ostream& err) {
    if (runner_ && runner_->gaveUp()) status = std::max(status, 1);  // the autopilot has said why
    if (runner_ && runner_->faults() > 0) {
        err << "pawparade: " << runner_->faults() << " frame(s) failed in game code" << std::endl;
        status = std::max(status, 1);
    }
    runner_.reset();
    world_.reset();
    // Progress that never reached the disk fails the run: the store has said why and where.
    if (!profile().flush()) {
        err << "pawparade: " << profile().unsavedCount() << " changed profile key(s) could not be stored and are lost"
            << std::endl;
        status = std::max(status, 1);
    }
    return status;
}

void keepRunLocal(const Options& o, bool headless) {
    web::setHeadless(headless);
    // A given probe address wins in both modes; next comes the loopback address when headless, and
    // an empty override otherwise.
    CheckInternet::setAddressOverride(!o.probeAddress.empty() ? o.probeAddress : headless ? kLoopbackProbe : "");
}

std::unique_ptr<AppContext> setUpApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                     int& status) {
    // Status 2 stands for each early return below unless that path sets its own.
    status = 2;
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        err << "pawparade: " << parsed.error << "\n" << usage() << std::flush;
        return nullptr;
    }
    const Options& o = parsed.options;
    if (o.help) {
        out << usage() << std::flush;
        status = 0;
        return nullptr;
    }
    if (o.jobs && !o.balance) {
        err << "pawparade: --jobs goes with --balance\n" << usage() << std::flush;
        return nullptr;
    }
    if (!o.matchesFile.empty() && !o.balance) {
        err << "pawparade: --matches goes with --balance\n" << usage() << std::flush;
        return nullptr;
    }
    if (!o.summarise.empty()) {  // no game runs: the match files of earlier runs are summed up
        status = runSummarise(o, out, err);
        return nullptr;
    }
    if (o.balance) {  // many matches, each in a process of this executable
        std::error_code ec;
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            err << "pawparade: --balance cannot find its own executable: " << ec.message() << std::endl;
            return nullptr;
        }
        status = runBalance(o, self.string(), out, err);
        return nullptr;
    }
    if (std::string why = conflict(o); !why.empty()) {
        err << "pawparade: " << why << std::flush;
        return nullptr;
    }
    installCloseSignals();
    // `o` stays as typed, while openDriver may turn `run` into a headless autoplay match.
    Options run = o;
    std::unique_ptr<FrameDriver> driver;
    if (!openDriver(run, driver, err)) return nullptr;
    // Asks the driver rather than the option, so a run that fell back for lack of a display is
    // kept local too.
    keepRunLocal(run, !driver->hasWindow());

    scenes::registerAll();
    registerSandboxScene();
    bool replay = false;
    uint64_t recordedSeed = 0;
    std::string scene = startScene(o, replay, recordedSeed);
    if (scene.empty()) {
        err << "pawparade: no scene named \"" << (o.scene.empty() ? scenes::kStartup : o.scene) << "\"" << std::endl;
        return nullptr;
    }
    // A recording's seed beats a seed option, which beats the clock. The clock's count is cut to
    // its low 47 bits, and start logs the result so the run can be repeated.
    uint64_t seed = replay ? recordedSeed
                    : o.seed
                        ? *o.seed
                        : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) & 0x7fffffffffffull;
    auto context = std::make_unique<AppContext>(run, std::move(driver));
    context->start(o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir), scene, seed);
    status = 0;
    return context;
}

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int status = 0;
    std::unique_ptr<AppContext> context = setUpApp(args, out, err, status);
    if (!context) return status;
    status = context->headless() ? playHeadless(*context, out, err) : playWindow(*context, out, err);
    // Runs even when the loop returned an error, so progress is still flushed and reported.
    return context->finish(status, err);
}

}  // namespace pp::app
