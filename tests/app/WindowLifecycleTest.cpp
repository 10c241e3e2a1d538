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

#include "VirtualDisplay.h"

// after the test headers: Xlib defines macros (None, Bool, Status) that they use as names
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using test::shell;

void pause(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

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

class WindowLifecycle : public ::testing::Test {
protected:
    fs::path dir;
    test::VirtualDisplay x11;
    pid_t pid = -1;
    std::string window;
    int script = -1;
    size_t answered = 0;

    void SetUp() override {
        if (shell("command -v xdotool").empty() || shell("command -v Xvfb").empty())
            GTEST_SKIP() << "xdotool or Xvfb is missing (scripts/setup.sh installs them)";
        if (!xlib().ok()) GTEST_SKIP() << "libX11 is missing";
        dir = fs::temp_directory_path() / ("pp_life_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string problem;
        if (!x11.start(dir / "xvfb.txt", problem)) FAIL() << "no virtual display took clients: " << problem;
    }
    void TearDown() override {
        stopGame();
        x11.stop();
        if (!dir.empty()) fs::remove_all(dir);
    }

    std::string xdotool() const { return x11.xdotool(); }
    void stopGame() {
        if (script >= 0) close(script);
        script = -1;
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }

    // The windowed game, its console on a pipe, its data in `data`; waits for its window.
    void start(const fs::path& data, std::vector<std::string> args) {
        answered = 0;
        fs::path fifo = dir / "in", out = dir / "out.txt", err = dir / "err.txt";
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        args.insert(args.begin(), PAWPARADE_EXE);
        for (std::string a : {"--screen", "360x640", "--script", "-", "--data-dir"}) args.push_back(a);
        args.push_back(data.string());
        pid = fork();
        if (pid == 0) {
            int in = open(fifo.c_str(), O_RDONLY);
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("DISPLAY", x11.name().c_str(), 1);
            // Mesa's software GL keeps allocations it never frees; the headless runs check leaks
            std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
            setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        script = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(script, 0);
        window = shell(xdotool() + "search --sync --all --onlyvisible --pid " + std::to_string(pid) +
                       " --name '^pawparade$' | head -1");  // this run's window, never another's
        ASSERT_FALSE(window.empty()) << readFile(err);
    }

    // Sends a console line and waits for its one answer line.
    std::string ask(const std::string& line) {
        std::string l = line + "\n";
        EXPECT_EQ(write(script, l.data(), l.size()), ssize_t(l.size()));
        for (int i = 0; i < 600; ++i, pause(0.05)) {
            std::istringstream s(readFile(dir / "out.txt"));
            std::vector<std::string> lines;
            for (std::string a; std::getline(s, a);) lines.push_back(a);
            if (lines.size() > answered) return lines[answered++];
        }
        ADD_FAILURE() << "no answer to \"" << line << "\"; stderr: " << readFile(dir / "err.txt");
        return "";
    }
    // Asks until the answer holds `part` (a loaded machine takes a while to get there).
    std::string askUntil(const std::string& line, const std::string& part, double seconds = 30) {
        std::string a;
        for (double t = 0; t < seconds; t += 0.1, pause(0.1))
            if ((a = ask(line)).find(part) != std::string::npos) break;
        return a;
    }
    void send(const std::string& line) {
        std::string l = line + "\n";
        EXPECT_EQ(write(script, l.data(), l.size()), ssize_t(l.size()));
    }
    // The exit status once the game has ended by itself (-1: it did not, or not normally).
    int exitStatus(double seconds = 30) {
        int status = 0;
        for (double t = 0; t < seconds; t += 0.05, pause(0.05))
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        return -1;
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
        return shell(std::string("ALSOFT_DRIVERS=null '") + PAWPARADE_EXE + "' --headless --data-dir '" +
                     data.string() + "' --script '" + (dir / "check.txt").string() + "' 2>/dev/null");
    }
};

// The game clock of a match (seconds since it was built), from its controller's dump.
double matchClock(const std::string& dump) {
    const std::string key = "\"timerMetrica\":";
    size_t at = dump.find(key);
    return at == std::string::npos ? -1 : std::atof(dump.c_str() + at + key.size());
}

}  // namespace

TEST_F(WindowLifecycle, EveryWayOfClosingKeepsTheSessionAndExitsZero) {
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"close request", [this] { requestClose(); }},
        {"SIGTERM", [this] { kill(pid, SIGTERM); }},
        {"SIGINT", [this] { kill(pid, SIGINT); }},
        {"SIGHUP", [this] { kill(pid, SIGHUP); }},
    };
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        fs::path data = dir / ("data" + std::to_string(++n));
        start(data, {"--seed", "3"});
        if (HasFatalFailure()) return;
        // from the start-up screen (which reports an analytics event) into the menu
        EXPECT_NE(askUntil("dump GUI", "\"MainMenu\"").find("\"MainMenu\""), std::string::npos);
        // today's gift taken by a press, and a value the console stores
        send("press b_daily");
        std::string gift = askUntil("profile get giftDay", "giftDay=", 30);
        for (double t = 0; t < 30 && gift == "giftDay=0"; t += 0.1, pause(0.1)) gift = ask("profile get giftDay");
        ASSERT_NE(gift, "giftDay=0") << "the daily gift was not taken";
        send("profile set sessionProbe 4242");
        ASSERT_EQ(ask("profile get sessionProbe"), "sessionProbe=4242");
        way.close();
        int status = exitStatus();
        EXPECT_EQ(status, 0) << readFile(dir / "err.txt");
        if (status != 0) stopGame();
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
TEST_F(WindowLifecycle, AMinimisedWindowFreezesTheGameUntilItIsBack) {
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
    double back = b;
    for (double t = 0; t < 30 && back < b + 0.5; t += 0.1, pause(0.1)) back = matchClock(ask("dump _MainSystem"));
    EXPECT_GE(back, b + 0.5) << "the clock runs again where it stopped";
    EXPECT_LT(back, b + 30) << "without the minimised time";
    close(script);
    script = -1;
    requestClose();
    EXPECT_EQ(exitStatus(), 0) << readFile(dir / "err.txt");
}
