// The game in a page: the executable's options (the page turns its address's parameters into
// them), the same set-up and the same frame, called from the browser's animation frames.
// window.pawparade.console(line) runs console lines between frames.
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoPlayer.h"
#include "app/Console.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "base/Log.h"
#include "profile/LocalStorageProfile.h"
#include "profile/ProfileStore.h"
#include "services/analytics/Analytics.h"

namespace {

using namespace pp;
using namespace pp::app;

EM_JS(void, pageNotice, (const char* text), {
    if (Module.onNotice) Module.onNotice(UTF8ToString(text));
});
EM_JS(void, pageHelp, (const char* text), {
    if (Module.onHelp) Module.onHelp(UTF8ToString(text));
});
EM_JS(void, pageReady, (const char* error), {
    if (Module.onGameReady) Module.onGameReady(error ? UTF8ToString(error) : null);
});

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Everything the page keeps between frames: the main loop outlives main().
struct Page {
    std::unique_ptr<AppContext> context;
    std::ostringstream out, err;  // a console line's answers
    std::unique_ptr<Console> console;
    Recorder recorder;
    bool recording = false;
    int lineNo = 0;
    double last = 0;
    std::string answer;  // the last console call's answers, kept until the next
};

Page* page = nullptr;

void frame(void*) {
    double t = nowSeconds();
    float dt = std::min(float(t - page->last), kMaxFrameSeconds);
    page->last = t;
    AppContext& c = *page->context;
    // a headless page plays only the frames its console steps
    if (c.headless()) return;
    platform::InputSnapshot seen = c.driver().window().poll();
    c.driver().frame(dt, &seen);
}

int start(const std::vector<std::string>& args) {
    if (parseOptions(args).options.help) {  // ?help=1: the options, shown on the page
        pageHelp(usage().c_str());
        return 0;
    }
    page = new Page;
    LocalStorageProfile::setNotice([](const std::string& text) { pageNotice(text.c_str()); });
    int status = 0;
    std::ostringstream setUpErrors;
    page->context = setUpApp(args, std::cout, setUpErrors, status);
    if (!page->context) {
        std::string why = setUpErrors.str();
        logError(why);
        pageReady(why.empty() ? "nothing to play" : why.substr(0, why.find('\n')).c_str());
        return status;
    }
    AppContext& c = *page->context;
    page->console = std::make_unique<Console>(c.runner(), page->out, page->err);
    page->console->setStart(c.seed(), c.scene());
    if (const std::string& file = c.options().record; !file.empty() && !c.headless()) {
        std::string why;
        if (page->recorder.open(file, why)) {
            page->recorder.begin(c.world(), c.seed(), c.scene());
            c.driver().recorder = &page->recorder;
            page->recording = true;
        } else {
            logError("pawparade: --record: " + why);
        }
    }
    page->last = nowSeconds();
    pageReady(nullptr);
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return 0;
}

}  // namespace

extern "C" {

// One console line; the first line of the text is "ok" or "failed", then its answers and errors.
EMSCRIPTEN_KEEPALIVE const char* pawparade_console(const char* line) {
    if (!page || !page->console) return "failed\nthe game has not started";
    page->out.str("");
    page->err.str("");
    std::string text = line ? line : "";
    if (page->recording) page->recorder.consoleLine(text);
    bool ok = page->console->execute(text, ++page->lineNo);
    page->context->driver().draw();
    page->answer = std::string(ok ? "ok" : "failed") + "\n" + page->out.str() + page->err.str();
    return page->answer.c_str();
}

// The page is hidden, frozen or going (called from its own event, not from a frame, since a
// hidden tab may get none): a running match is paused now, as a lost focus pauses it, and the
// sound is held. The first frame back shows the match under its pause panel and lets the sound
// play again.
EMSCRIPTEN_KEEPALIVE void pawparade_away() {
    if (!page || !page->context || page->context->headless()) return;
    FrameDriver& driver = page->context->driver();
    platform::InputSnapshot unfocused;
    unfocused.focused = false;
    driver.frame(0, &unfocused);
    platform::InputSnapshot hidden;
    hidden.visible = false;
    driver.frame(0, &hidden);
    profile().flush();
    if (auto* sink = analytics::sink()) sink->flush();
}

// Writes out what the profile store and analytics still hold back (the page is going).
EMSCRIPTEN_KEEPALIVE void pawparade_leave() {
    if (!page || !page->context) return;
    profile().flush();
    if (auto* sink = analytics::sink()) sink->flush();
}

// Another tab stored the profile (the page's storage event): its values are read now, so that
// what this tab shows and writes next starts from them.
EMSCRIPTEN_KEEPALIVE void pawparade_profile_changed() {
    if (auto* store = dynamic_cast<LocalStorageProfile*>(&profile())) store->reread();
}

// The scene that plays ("" before the game runs): the page offers an update only in the menu.
EMSCRIPTEN_KEEPALIVE const char* pawparade_scene() {
    if (!page || !page->context) return "";
    return page->context->world().sceneName().c_str();
}

// Ends the recording a ?record=FILE page makes and names its file ("" without one).
EMSCRIPTEN_KEEPALIVE const char* pawparade_end_record() {
    if (!page || !page->recording) return "";
    page->context->driver().recorder = nullptr;
    page->recorder = Recorder();  // closes the file
    page->recording = false;
    return page->context->options().record.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto pilot = std::make_shared<AutoPlayer>(std::cout);
    installAutopilot([pilot](World& w, Runner& r) { (*pilot)(w, r); });
    return start(args);
}
