// The game in a page: the same options as the executable (the page turns its address's
// parameters into them), the profile in local storage, and the frame loop on the browser's
// animation frames. window.pawparade.console(line) runs console lines between frames.
#include <emscripten.h>
#include <emscripten/em_js.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoPlayer.h"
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
#include "profile/browser/LocalStorageProfile.h"
#include "scene/World.h"
#include "scenes/Meshes.h"
#include "scenes/Scenes.h"
#include "services/analytics/browser/LocalStorageSink.h"

namespace {

using namespace pp;
using namespace pp::app;

EM_JS(void, pageNotice, (const char* text), {
    if (Module.onNotice) Module.onNotice(UTF8ToString(text));
});
EM_JS(void, pageReady, (const char* error), {
    if (Module.onGameReady) Module.onGameReady(error ? UTF8ToString(error) : null);
});
// The page's own origin answers the connectivity probe (another origin is blocked without CORS).
EM_JS(char*, sameOriginProbe, (), { return allocateUTF8(location.origin + "/probe.html"); });

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Game {
    Options options;
    std::unique_ptr<DesktopLoop> loop;
    std::unique_ptr<World> world;
    std::unique_ptr<Runner> runner;
    std::ostringstream out, err;
    std::unique_ptr<Console> console;
    Recorder recorder;
    bool recording = false;
    int lineNo = 0;
    double last = 0;
    std::string answer;  // the last console call's answers, kept until the next
};

Game* game = nullptr;

void frame(void*) {
    double t = nowSeconds();
    float dt = float(t - game->last);
    game->last = t;
    // A headless page steps only when the console says so; it still shows the world.
    if (game->options.headless) {
        game->loop->draw();
        return;
    }
    game->loop->frame(dt);
}

int start(const std::vector<std::string>& args) {
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        logError("pawparade: " + parsed.error);
        pageReady(parsed.error.c_str());
        return 2;
    }
    game = new Game;  // lives as long as the page: the main loop outlives main()
    Options& o = game->options;
    o = parsed.options;

    LocalStorageProfile::setNotice([](const std::string& text) { pageNotice(text.c_str()); });
    installProfile(LocalStorageProfile::open());
    analytics::installSink(std::make_unique<analytics::LocalStorageSink>());

    std::string textProblem;
    auto text = render::createTextEngine(&textProblem);
    if (!textProblem.empty()) logError("text: " + textProblem);
    game->loop = std::make_unique<DesktopLoop>(scenes::buildMeshes, std::move(text));
    std::string why;
    if (!game->loop->open(o.screenWidth, o.screenHeight, true, why)) {
        logError("pawparade: " + why);
        pageReady(why.c_str());
        return 1;
    }
    web::setHeadless(o.headless);
    if (o.probeAddress.empty()) {
        char* probe = sameOriginProbe();
        o.probeAddress = probe;
        std::free(probe);
    }
    CheckInternet::setAddressOverride(o.probeAddress);

    scenes::registerAll();
    registerSandboxScene();
    std::string scene = o.scene;
    if (scene.empty()) scene = World::sceneExists(scenes::kStartup) ? scenes::kStartup : kSandboxScene;
    if (!World::sceneExists(scene)) {
        std::string e = "no scene named \"" + scene + "\"";
        logError("pawparade: " + e);
        pageReady(e.c_str());
        return 2;
    }
    game->world = std::make_unique<World>();
    World& world = *game->world;
    world.makeCurrent();
    world.setScreenSize(vec2(float(o.screenWidth), float(o.screenHeight)));
    uint64_t seed =
        o.seed ? *o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) & 0x7fffffffffffull;
    world.random().reseed(seed);
    logInfo("pawparade: page, scene \"" + scene + "\", seed " + std::to_string(seed));
    world.loadSceneNow(scene);

    game->runner = std::make_unique<Runner>(world, o.frameTime);
    Runner& runner = *game->runner;
    if (o.autoplay) {
        if (auto& pilot = installedAutopilot()) runner.autopilot = [&runner, pilot](World& w) { pilot(w, runner); };
    }
    game->loop->attach(runner);
    game->console = std::make_unique<Console>(runner, game->out, game->err);
    game->console->setStart(seed, scene);
    if (!o.record.empty()) {
        if (game->recorder.open(o.record, why)) {
            game->recorder.begin(world, seed, scene);
            game->loop->recorder = &game->recorder;
            game->recording = true;
        } else {
            logError("pawparade: --record: " + why);
        }
    }
    game->last = nowSeconds();
    pageReady(nullptr);
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return 0;
}

}  // namespace

extern "C" {

// One console line; the answers (and any error lines) as text, one per line. The first line is
// "ok" or "failed".
EMSCRIPTEN_KEEPALIVE const char* pawparade_console(const char* line) {
    if (!game || !game->console) return "failed\nthe game has not started";
    game->out.str("");
    game->err.str("");
    std::string text = line ? line : "";
    if (game->recording) game->recorder.consoleLine(text);
    bool ok = game->console->execute(text, ++game->lineNo);
    game->loop->draw();
    game->answer = std::string(ok ? "ok" : "failed") + "\n" + game->out.str() + game->err.str();
    return game->answer.c_str();
}

// Writes out what the profile store and analytics still hold back (the page is going).
EMSCRIPTEN_KEEPALIVE void pawparade_leave() {
    if (!game) return;
    profile().flush();
    if (auto* sink = analytics::sink()) sink->flush();
}

// Ends the recording a ?record=FILE page makes and names its file ("" without one).
EMSCRIPTEN_KEEPALIVE const char* pawparade_end_record() {
    if (!game || !game->recording) return "";
    game->loop->recorder = nullptr;
    game->recorder = Recorder();  // closes the file
    game->recording = false;
    return game->options.record.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto pilot = std::make_shared<AutoPlayer>(std::cout);
    installAutopilot([pilot](World& w, Runner& r) { (*pilot)(w, r); });
    return start(args);
}
