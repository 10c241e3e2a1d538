// Playing in the real window through real X events (xdotool): a drag and the direction keys
// steer the hero and move the joystick, the nickname field takes typed letters of any script
// and Backspace, and a recorded session replays headless to the same state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VirtualDisplay.h"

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

// The game in a window of its own on a virtual display of its own (so tests running side by
// side never take each other's keyboard), driven by a console script on a pipe and by X events.
class WindowSession : public ::testing::Test {
protected:
    fs::path dir;
    test::VirtualDisplay x11;
    pid_t pid = -1;
    int script = -1;
    std::string window;
    size_t answered = 0;  // answer lines read so far

    void SetUp() override {
        if (shell("command -v xdotool").empty() || shell("command -v Xvfb").empty())
            GTEST_SKIP() << "xdotool or Xvfb is missing (scripts/setup.sh installs them)";
        dir = fs::temp_directory_path() / ("pp_window_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string problem;
        if (!x11.start(dir / "xvfb.txt", problem)) FAIL() << "no virtual display took clients: " << problem;
    }

    void TearDown() override {
        if (script >= 0) close(script);
        if (pid > 0) {
            // a session that did not end by itself is ended now
            for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) pause(0.05);
            if (waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
        x11.stop();
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);  // a failed one keeps its logs to read
    }

    // Starts the windowed game with a console on a pipe and waits for its window.
    void start(std::vector<std::string> args) {
        fs::path fifo = dir / "in";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        args.insert(args.begin(), PAWPARADE_EXE);
        for (const char* a : {"--screen", "360x640", "--script", "-"}) args.push_back(a);
        args.push_back("--data-dir");
        args.push_back((dir / "data").string());
        pid = fork();
        if (pid == 0) {
            int in = open(fifo.c_str(), O_RDONLY);
            int out = open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("DISPLAY", x11.name().c_str(), 1);
            // Under the leak checker: Mesa's software GL keeps allocations it never frees (its
            // JIT code has no module to name for a suppression); the game's own code is
            // checked for leaks by the headless runs.
            std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
            setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(),
                   1);  // no sound card here: a device that plays to nowhere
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
        ASSERT_FALSE(window.empty()) << readFile(dir / "err.txt");
        shell(xdotool() + "windowfocus --sync " + window);
        pause(0.3);
    }

    // Typed text is read in the locale's encoding: make it UTF-8 whatever the test's is. A
    // letter off the keyboard map is typed through a key xdotool maps for a moment, so it types
    // slowly enough for the game to read each one before the map changes back.
    void x(const std::string& args, bool text = false) {
        shell(std::string(text ? "LC_ALL=C.UTF-8 " : "") + xdotool() + args);
    }
    std::string xdotool() const { return x11.xdotool(); }
    void mouse(int px, int py) {
        x("mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py));
    }

    // Sends a console line and waits for its one answer line.
    std::string ask(const std::string& line) {
        send(line + "\n");
        return next(line);
    }
    // Asks until the answer holds `part` (a loaded machine takes a while to turn X events into
    // frames); the last answer either way.
    std::string askUntil(const std::string& line, const std::string& part, double seconds = 10) {
        std::string a;
        for (double t = 0; t < seconds; t += 0.1) {
            a = ask(line);
            if (a.find(part) != std::string::npos) break;
            pause(0.1);
        }
        return a;
    }
    // Clicks the field until it has the keyboard.
    void focusField(int fx, int fy) {
        for (int i = 0; i < 5; ++i) {
            mouse(fx, fy);
            x("click 1");
            if (askUntil("dump InputField", "\"focused\":true", 2).find("\"focused\":true") != std::string::npos)
                return;
        }
        ADD_FAILURE() << "the field never took the keyboard";
    }
    void send(const std::string& lines) { EXPECT_EQ(write(script, lines.data(), lines.size()), ssize_t(lines.size())); }
    // The next answer line.
    std::string next(const std::string& line = "") {
        for (int i = 0; i < 200; ++i) {
            std::string out = readFile(dir / "out.txt");
            std::vector<std::string> lines;
            std::istringstream s(out);
            for (std::string a; std::getline(s, a);) lines.push_back(a);
            if (lines.size() > answered) return lines[answered++];
            pause(0.05);
        }
        ADD_FAILURE() << "no answer to \"" << line << "\"; stderr: " << readFile(dir / "err.txt");
        return "";
    }
    // Ends the session through its console and waits for the exit status.
    int quit() {
        std::string q = "quit\n";
        EXPECT_EQ(write(script, q.data(), q.size()), ssize_t(q.size()));
        close(script);
        script = -1;
        int status = -1;
        for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) pause(0.05);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // "position":[x,y,z] of an object's dump.
    static std::vector<float> position(const std::string& dump, const std::string& key = "\"position\":[") {
        std::vector<float> v(3, 0);
        size_t at = dump.find(key);
        if (at == std::string::npos) return v;
        std::sscanf(dump.c_str() + at + key.size(), "%f,%f,%f", &v[0], &v[1], &v[2]);
        return v;
    }
    std::vector<float> where(const std::string& name) { return position(ask("dump " + name)); }
    // The hero's ground heading once it has walked a clear stretch (two units), as a unit (x, z).
    std::pair<float, float> walked() {
        auto a = where("Hero"), b = a;
        for (double t = 0; t < 8; t += 0.1, pause(0.1)) {
            b = where("Hero");
            float dx = b[0] - a[0], dz = b[2] - a[2];
            if (dx * dx + dz * dz > 4) break;
        }
        float dx = b[0] - a[0], dz = b[2] - a[2], len = std::sqrt(dx * dx + dz * dz);
        return len > 1e-4f ? std::make_pair(dx / len, dz / len) : std::make_pair(0.0f, 0.0f);
    }
};

}  // namespace

TEST_F(WindowSession, DragAndKeysSteerTheHeroAndTheSessionReplaysHeadless) {
    fs::path record = dir / "session.txt";
    start({"--scene", "game", "--seed", "11", "--record", record.string()});

    // a drag to the right: the base sits under the press, the knob to its right, the hero turns right.
    // The press and the drag go in one xdotool run, so they mostly reach the game within one frame.
    mouse(180, 420);
    x("mousedown 1 mousemove --window " + window + " 300 420");
    // a loaded machine turns X events into frames late: look until the effect shows (or time is up)
    std::vector<float> knob;
    for (double t = 0; t < 8; t += 0.1, pause(0.1)) {
        knob = position(ask("dump Stick"), "\"localPosition\":[");
        if (knob[0] > 0.3f) break;
    }
    auto base = where("JoystickBase");
    EXPECT_GT(base[1], -50) << "the base shows while the pointer is down";
    EXPECT_GT(knob[0], 0.3f);
    EXPECT_NEAR(knob[1], 0, 0.05f);
    EXPECT_GT(walked().first, 0.9f) << "walks right";
    x("mouseup 1");
    float baseY = 0;
    for (double t = 0; t < 8 && baseY >= -50; t += 0.1, pause(0.1)) baseY = where("JoystickBase")[1];
    EXPECT_LT(baseY, -50) << "hidden after the release";

    // W holds the way up the field (+z)
    x("keydown w");
    pause(0.6);
    auto up = walked();
    x("keyup w");
    EXPECT_GT(up.second, 0.9f) << "walks up the field";
    // a drag to the left, a tap, then A for a moment
    mouse(200, 300);
    x("mousedown 1");
    pause(0.1);
    mouse(80, 320);
    pause(0.4);
    x("mouseup 1");
    mouse(100, 100);
    x("click 1");
    x("keydown a");
    pause(0.3);
    x("keyup a");
    pause(0.2);

    // what the live session is asked between two of its frames is asked at the same point of
    // the replay (the recording carries the console's lines too)
    std::string probes = "dump Hero\ndump Stick\nprofile get numLvlPlayer\nprofile get gold\ncount-tag Minion\n";
    std::string live;
    send(probes);
    for (int i = 0; i < 5; ++i) live += next(probes) + "\n";
    ASSERT_EQ(quit(), 0) << readFile(dir / "err.txt");

    // the recorded session, replayed headless in a fresh data folder, ends in the same state
    std::string replay = readFile(record);
    EXPECT_NE(replay.find("input pointer"), std::string::npos);
    EXPECT_NE(replay.find("input keys 0 1"), std::string::npos);
    std::string cmd = std::string("ALSOFT_DRIVERS=null '") + PAWPARADE_EXE + "' --headless --data-dir '" +
                      (dir / "replay").string() + "' --script '" + record.string() + "' 2>'" +
                      (dir / "replay_err.txt").string() + "'";
    EXPECT_EQ(shell(cmd) + "\n", readFile(dir / "out.txt"));  // every answer, at the same frames
    EXPECT_EQ(readFile(dir / "replay_err.txt").find("script:"), std::string::npos) << readFile(dir / "replay_err.txt");
}

TEST_F(WindowSession, TypedNicknameKeepsEveryLetterAndBackspaceTakesAWholeOne) {
    start({"--scene", "menu", "--seed", "3"});
    std::string at = ask("where InputField");
    float fx = 0, fy = 0;
    ASSERT_EQ(std::sscanf(at.c_str(), "InputField=%f %f", &fx, &fy), 2) << at;
    std::string before = ask("profile get Nickname");
    ASSERT_GT(before.size(), std::string("Nickname=").size());

    focusField(int(fx), int(fy));
    x("key --delay 20 --repeat 20 BackSpace");
    EXPECT_NE(askUntil("dump InputField", "\"text\":\"\"").find("\"text\":\"\""), std::string::npos);
    // each shorter name was stored on its way down (how far depends on how many presses a frame
    // took), the emptied field never
    std::string kept = ask("profile get Nickname");
    EXPECT_GT(kept.size(), std::string("Nickname=").size());
    EXPECT_EQ(before.rfind(kept, 0), 0u) << kept;
    x("type --delay 120 'Zo\xC3\xAB'", true);
    x("key Return");
    EXPECT_EQ(askUntil("profile get Nickname", "Nickname=Zo\xC3\xAB"), "Nickname=Zo\xC3\xAB");
    askUntil("dump InputField", "\"focused\":false");

    focusField(int(fx), int(fy));
    x("key BackSpace");
    x("key Return");
    std::string shorter;
    for (double t = 0; t < 5 && shorter != "Nickname=Zo"; t += 0.1, pause(0.1)) shorter = ask("profile get Nickname");
    EXPECT_EQ(shorter, "Nickname=Zo");  // the whole two-byte letter went
    EXPECT_EQ(quit(), 0) << readFile(dir / "err.txt");
}
