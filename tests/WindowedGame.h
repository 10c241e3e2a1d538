#pragma once
// The real game in a window of its own on a virtual display of its own (so window tests running
// side by side never take each other's keyboard or window), driven by its console on a pipe.
// The one launcher of the window suites: fork, a fifo for the console, exec, and the answers
// read back from the game's output file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VirtualDisplay.h"

namespace test {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void pause(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

class WindowedGame : public ::testing::Test {
protected:
    // `prefix` names the scratch folder (under the temporary folder) that keeps the runs' files.
    explicit WindowedGame(const char* prefix) : prefix_(prefix) {}

    std::filesystem::path dir;
    VirtualDisplay x11;
    pid_t pid = -1;
    int script = -1;      // the console's pipe
    std::string window;   // the game's X window id
    size_t answered = 0;  // answer lines read so far

    void SetUp() override {
        if (shell("command -v xdotool").empty() || shell("command -v Xvfb").empty())
            GTEST_SKIP() << "xdotool or Xvfb is missing (scripts/setup.sh installs them)";
        dir =
            std::filesystem::temp_directory_path() / (prefix_ + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string problem;
        if (!x11.start(dir / "xvfb.txt", problem)) FAIL() << "no virtual display took clients: " << problem;
    }

    void TearDown() override {
        stopGame();
        x11.stop();
        if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);  // a failed one keeps its logs to read
    }

    // Ends a session that did not end by itself: its console closed, a moment to finish, then killed.
    void stopGame() {
        if (script >= 0) close(script);
        script = -1;
        if (pid <= 0) return;
        for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) pause(0.05);
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }

    // Starts the windowed game at 360x640 with its console on a pipe and its profile in `data`,
    // and waits for its window (with the keyboard when `focus`).
    void start(const std::filesystem::path& data, std::vector<std::string> args, bool focus) {
        answered = 0;
        std::filesystem::path fifo = dir / "in";
        std::filesystem::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        args.insert(args.begin(), PAWPARADE_EXE);
        for (const char* a :
             {"--screen", "360x640", "--script", "-", "--probe-address", "http://127.0.0.1:9/", "--data-dir"})
            args.push_back(a);
        args.push_back(data.string());
        pid = fork();
        if (pid == 0) {
            int in = open(fifo.c_str(), O_RDONLY);
            int out = open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            setenv("ALSOFT_DRIVERS", "null", 1);  // no sound card here: a device that plays to nowhere
            setenv("DISPLAY", x11.name().c_str(), 1);
            // Under the leak checker: Mesa's software GL keeps allocations it never frees (its
            // JIT code has no module to name for a suppression); the game's own code is
            // checked for leaks by the headless runs.
            const char* given = std::getenv("ASAN_OPTIONS");
            std::string asan = given ? given : "";
            setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        script = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(script, 0);
        window = x11.gameWindow(pid);  // this run's window, never another's
        ASSERT_FALSE(window.empty()) << readFile(dir / "err.txt");
        if (!focus) return;
        shell(xdotool() + "windowfocus --sync " + window);
        pause(0.3);
    }

    std::string xdotool() const { return x11.xdotool(); }

    void send(const std::string& lines) { EXPECT_EQ(write(script, lines.data(), lines.size()), ssize_t(lines.size())); }
    // Sends a console line and waits for its one answer line.
    std::string ask(const std::string& line) {
        send(line + "\n");
        return next(line);
    }
    // The next answer line (`line` names what was asked when none comes).
    std::string next(const std::string& line = "") {
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             std::chrono::steady_clock::now() < until; pause(0.05)) {
            std::istringstream s(readFile(dir / "out.txt"));
            std::vector<std::string> lines;
            for (std::string a; std::getline(s, a);) lines.push_back(a);
            if (lines.size() > answered) return lines[answered++];
        }
        ADD_FAILURE() << "no answer to \"" << line << "\" in 30 s; stderr: " << readFile(dir / "err.txt");
        return "";
    }
    // Asks until the answer holds `part` (a loaded machine takes a while to turn X events into
    // frames); the last answer either way.
    std::string askUntil(const std::string& line, const std::string& part, double seconds = 10) {
        std::string a;
        for (double t = 0; t < seconds; t += 0.1, pause(0.1))
            if ((a = ask(line)).find(part) != std::string::npos) break;
        return a;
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
    // Ends the session through its console and waits for the exit status.
    int quit() {
        send("quit\n");
        close(script);
        script = -1;
        return exitStatus(10);
    }

private:
    std::string prefix_;
};

}  // namespace test
