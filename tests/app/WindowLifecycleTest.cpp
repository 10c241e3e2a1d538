// The window's life as a desktop ends it: a close request (what a window manager's close button
// sends), SIGTERM and SIGINT each end the session with exit status 0 and the session's changes
// in the profile and the analytics file; a minimised window freezes the game until it is back.
// Each game runs on a virtual display of its own, steered by its console on a pipe and by
// messages sent to its window the way a window manager sends them.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowedGame.h"

// after the test headers: Xlib defines macros (None, Bool, Status) that they use as names
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

using test::pause;
using test::readFile;
using test::shell;

// The few Xlib calls a window manager makes, looked up at run time: the tests link no X library.
struct Xlib {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    template <class F>
    F fn(const char* name) const {
        return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
    }
    decltype(&XOpenDisplay) open = fn<decltype(&XOpenDisplay)>("XOpenDisplay");
    decltype(&XCloseDisplay) close = fn<decltype(&XCloseDisplay)>("XCloseDisplay");
    decltype(&XInternAtom) atom = fn<decltype(&XInternAtom)>("XInternAtom");
    decltype(&XSendEvent) sendEvent = fn<decltype(&XSendEvent)>("XSendEvent");
    decltype(&XChangeProperty) changeProperty = fn<decltype(&XChangeProperty)>("XChangeProperty");
    decltype(&XFlush) flush = fn<decltype(&XFlush)>("XFlush");
    bool ok() const { return open && close && atom && sendEvent && changeProperty && flush; }
};

const Xlib& xlib() {
    static Xlib x;
    return x;
}

class WindowLifecycle : public test::WindowedGame {
protected:
    WindowLifecycle() : WindowedGame("pp_life_") {}

    void SetUp() override {
        if (!xlib().ok()) GTEST_SKIP() << "libX11 is missing";
        WindowedGame::SetUp();
    }

    // The windowed game, its console on a pipe, its data in `data`; waits for its window.
    void start(const fs::path& data, std::vector<std::string> args) {
        WindowedGame::start(data, std::move(args), false);
    }

    // What a window manager does: asks the window to close, or marks it minimised / back.
    void sendToWindow(const std::function<void(Display*, Window)>& what) {
        Display* d = xlib().open(x11.name().c_str());
        ASSERT_TRUE(d) << "cannot open " << x11.name();
        what(d, Window(std::stoul(window)));
        xlib().flush(d);
        xlib().close(d);
    }
    void requestClose() {
        sendToWindow([](Display* d, Window w) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = xlib().atom(d, "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(xlib().atom(d, "WM_DELETE_WINDOW", False));
            e.xclient.data.l[1] = CurrentTime;
            xlib().sendEvent(d, w, False, NoEventMask, &e);
        });
    }
    void setWindowState(long state) {  // IconicState or NormalState
        sendToWindow([state](Display* d, Window w) {
            Atom wmState = xlib().atom(d, "WM_STATE", False);
            long data[2] = {state, None};
            xlib().changeProperty(d, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data),
                                  2);
        });
    }

    // A headless run of the same data folder answers what the profile holds now.
    std::string storedAfterwards(const fs::path& data, const std::string& lines) {
        std::ofstream(dir / "check.txt") << lines << "quit\n";
        return shell(std::string("ALSOFT_DRIVERS=null '") + PAWPARADE_EXE +
                     "' --headless --probe-address http://127.0.0.1:9/ --data-dir '" + data.string() + "' --script '" +
                     (dir / "check.txt").string() + "' 2>/dev/null");
    }
};

// The game clock of a match (seconds since it was built), from its controller's dump.
double matchClock(const std::string& dump) {
    const std::string key = "\"timerMetrica\":";
    size_t at = dump.find(key);
    return at == std::string::npos ? -1 : std::atof(dump.c_str() + at + key.size());
}

}  // namespace

// The window's close button ends the run well (0); a signal that cuts the script short fails it
// as a shell reports a signal (128 + its number). Either way the session is stored.
TEST_F(WindowLifecycle, EveryWayOfClosingKeepsTheSession) {
    struct Way {
        const char* name;
        std::function<void()> close;
        int status;
    };
    const Way ways[] = {
        {"close request", [this] { requestClose(); }, 0},
        {"SIGTERM", [this] { kill(pid, SIGTERM); }, 128 + SIGTERM},
        {"SIGINT", [this] { kill(pid, SIGINT); }, 128 + SIGINT},
        {"SIGHUP", [this] { kill(pid, SIGHUP); }, 128 + SIGHUP},
    };
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        fs::path data = dir / ("data" + std::to_string(++n));
        start(data, {"--seed", "3"});
        if (HasFatalFailure()) return;
        // from the start-up screen (which reports an analytics event) into the menu
        EXPECT_NE(askUntil("dump GUI", "\"MainMenu\"", 30).find("\"MainMenu\""), std::string::npos);
        // today's gift taken by a press, and a value the console stores
        send("press b_daily\n");
        std::string gift = askUntil("profile get giftDay", "giftDay=", 30);
        for (double t = 0; t < 30 && gift == "giftDay=0"; t += 0.1, pause(0.1)) gift = ask("profile get giftDay");
        ASSERT_NE(gift, "giftDay=0") << "the daily gift was not taken";
        send("profile set sessionProbe 4242\n");
        ASSERT_EQ(ask("profile get sessionProbe"), "sessionProbe=4242");
        way.close();
        int status = exitStatus();
        EXPECT_EQ(status, way.status) << readFile(dir / "err.txt");
        if (status < 0) stopGame();
        EXPECT_EQ(storedAfterwards(data, "profile get giftDay\nprofile get sessionProbe\n"),
                  gift + "\nsessionProbe=4242");
        EXPECT_NE(readFile(data / "analytics.jsonl").find("firstScene"), std::string::npos)
            << "the session's analytics reached the file";
        close(script);
        script = -1;
    }
}

// Without a window manager nobody minimises a window; the test marks it minimised (and back) as
// a window manager does, through its WM_STATE.
TEST_F(WindowLifecycle, AMinimisedWindowFreezesTheGameAndComesBackPaused) {
    start(dir / "data", {"--scene", "game", "--seed", "3"});
    if (HasFatalFailure()) return;
    double started = matchClock(ask("dump _MainSystem"));
    ASSERT_GE(started, 0);
    double running = started;
    for (double t = 0; t < 30 && running < started + 0.5; t += 0.1, pause(0.1))
        running = matchClock(ask("dump _MainSystem"));
    ASSERT_GE(running, started + 0.5) << "the match clock runs in the window";

    setWindowState(IconicState);
    // once the minimised window is seen, the clock stands still
    double a = -1, b = 0;
    for (double t = 0; t < 30 && a != b; t += 0.5) {
        a = matchClock(ask("dump _MainSystem"));
        pause(0.5);
        b = matchClock(ask("dump _MainSystem"));
    }
    EXPECT_EQ(a, b) << "the clock stopped while minimised";
    pause(1);
    EXPECT_EQ(matchClock(ask("dump _MainSystem")), b) << "and stays stopped";

    setWindowState(NormalState);
    // back as from a lost focus: paused under its panel, and the clock runs again once resumed
    EXPECT_NE(askUntil("dump pausePanel", "\"active\":true", 30).find("\"active\":true"), std::string::npos)
        << "the match comes back paused";
    send("resume\n");
    double back = b;
    for (double t = 0; t < 30 && back < b + 0.5; t += 0.1, pause(0.1)) back = matchClock(ask("dump _MainSystem"));
    EXPECT_GE(back, b + 0.5) << "the clock runs again where it stopped";
    EXPECT_LT(back, b + 30) << "without the minimised time";
    close(script);
    script = -1;
    requestClose();
    EXPECT_EQ(exitStatus(), 0) << readFile(dir / "err.txt");
}
