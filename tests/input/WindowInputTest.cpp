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

#include "WindowedGame.h"

namespace fs = std::filesystem;

namespace {

using test::pause;
using test::readFile;
using test::shell;

// The windowed game with the keyboard, played by X events as a player would.
class WindowSession : public test::WindowedGame {
protected:
    WindowSession() : WindowedGame("pp_window_") {}

    // Starts the windowed game with its data in the scratch folder and gives it the keyboard.
    void start(std::vector<std::string> args) { WindowedGame::start(dir / "data", std::move(args), true); }

    // Typed text is read in the locale's encoding: make it UTF-8 whatever the test's is. A
    // letter off the keyboard map is typed through a key xdotool maps for a moment, so it types
    // slowly enough for the game to read each one before the map changes back.
    void x(const std::string& args, bool text = false) {
        shell(std::string(text ? "LC_ALL=C.UTF-8 " : "") + xdotool() + args);
    }
    void mouse(int px, int py) {
        x("mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py));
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
    std::string cmd = std::string("ALSOFT_DRIVERS=null '") + PAWPARADE_EXE +
                      "' --headless --probe-address http://127.0.0.1:9/ --data-dir '" + (dir / "replay").string() +
                      "' --script '" + record.string() + "' 2>'" + (dir / "replay_err.txt").string() + "'";
    EXPECT_EQ(shell(cmd) + "\n", readFile(dir / "out.txt"));  // every answer, at the same frames
    EXPECT_EQ(readFile(dir / "replay_err.txt").find("script:"), std::string::npos) << readFile(dir / "replay_err.txt");
}

// P pauses the match in the window (the clock stands under the pause panel), the console's
// resume counts down and lets it run on, and the recorded session replays headless to the same
// answers at the same frames.
TEST_F(WindowSession, PKeyPausesTheMatchAndAPausedSessionReplaysHeadless) {
    fs::path record = dir / "paused.txt";
    start({"--scene", "game", "--seed", "5", "--record", record.string()});
    x("key p");
    std::string held = askUntil("dump _MainSystem", "\"paused\":1");
    EXPECT_NE(held.find("\"paused\":1"), std::string::npos) << held;
    EXPECT_NE(ask("dump pausePanel").find("\"found\":true"), std::string::npos);
    std::string clock = ask("dump t_timer");
    pause(0.5);
    EXPECT_EQ(ask("dump t_timer"), clock) << "the clock stands while paused";
    std::string running = "\"paused\":0";
    send("resume\n");
    EXPECT_NE(askUntil("dump _MainSystem", running).find(running), std::string::npos);

    std::string probes = "dump Hero\ndump _MainSystem\n";
    std::string live;
    send(probes);
    for (int i = 0; i < 2; ++i) live += next(probes) + "\n";
    ASSERT_EQ(quit(), 0) << readFile(dir / "err.txt");
    std::string replay = readFile(record);
    EXPECT_NE(replay.find("input pause-key"), std::string::npos);
    EXPECT_NE(replay.find("\nresume\n"), std::string::npos);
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
    x("type 'Zo'", true);
    askUntil("dump InputField", "\"text\":\"Zo\"");
    // xdotool types a letter off the keyboard map through a key it maps for a moment; a game that
    // reads the press after the key is unmapped again reads no letter at all, so it tries again
    std::string field;
    for (int i = 0; i < 5 && field.find("\"text\":\"Zo\xC3\xAB\"") == std::string::npos; ++i) {
        x("type --delay 300 '\xC3\xAB'", true);
        field = askUntil("dump InputField", "\"text\":\"Zo\xC3\xAB\"", 3);
    }
    EXPECT_NE(field.find("\"text\":\"Zo\xC3\xAB\""), std::string::npos) << field;
    x("key Return");
    EXPECT_EQ(askUntil("profile get Nickname", "Nickname=Zo\xC3\xAB"), "Nickname=Zo\xC3\xAB");
    askUntil("dump InputField", "\"focused\":false");

    focusField(int(fx), int(fy));
    // the first press selects the whole name; a second one types on after it
    x("click 1");
    askUntil("dump InputField", "\"selected\":false");
    x("key BackSpace");
    x("key Return");
    std::string shorter;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         shorter != "Nickname=Zo" && std::chrono::steady_clock::now() < until; pause(0.1))
        shorter = ask("profile get Nickname");
    EXPECT_EQ(shorter, "Nickname=Zo");  // the whole two-byte letter went
    EXPECT_EQ(quit(), 0) << readFile(dir / "err.txt");
}
