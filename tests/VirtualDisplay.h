#pragma once
// A virtual X display (Xvfb) of a test's own, so window tests running side by side never share
// a keyboard, a pointer or a window. Xvfb picks a free display number and writes it to a pipe
// once it takes clients. It never resets: a server resets when its last client leaves (the
// readiness check is one) and refuses connections meanwhile, long enough on a busy machine for
// a game starting then to find no display.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace test {

// What a shell command printed, without its trailing newline.
inline std::string shell(const std::string& cmd) {
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { stop(); }

    // Starts a display that takes clients and shows no game yet; a busy machine can hand out one
    // that never does, so a fresh one is tried a few times. False, with the reason, if none did.
    // The server's own messages go to `log`.
    bool start(const std::filesystem::path& log, std::string& problem) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (launch(log, problem) && ready(problem)) return true;
            stop();
        }
        std::ifstream in(log);
        std::stringstream said;
        said << in.rdbuf();
        problem += "; Xvfb: " + said.str();
        return false;
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    const std::string& name() const { return name_; }

    // The visible game window of process `pid` on this display, looked for until `seconds` have
    // passed (empty if none showed). Asked again and again rather than once with --sync: a
    // search fails outright when a window it is reading goes away meanwhile, as start-up does.
    std::string gameWindow(pid_t pid, double seconds = 90) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string w;
        while (w.empty() && std::chrono::steady_clock::now() < until) {
            w = shell(xdotool() + "search --all --onlyvisible --pid " + std::to_string(pid) +
                      " --name '^pawparade$' 2>/dev/null | head -1");
            if (w.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return w;
    }
    std::string xdotool() const { return "DISPLAY=" + name_ + " timeout 60 xdotool "; }

private:
    bool launch(const std::filesystem::path& log, std::string& problem) {
        int fds[2];
        if (pipe(fds) != 0) {
            problem = "no pipe";
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(out, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1400x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number comes in two writes, the digits and then a newline: read up to the newline.
        // Closing the pipe between the two kills the server, and a number read in part names
        // another test's display.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            problem = "Xvfb did not start";
            return false;
        }
        name_ = ":" + number;
        return true;
    }

    bool ready(std::string& problem) {
        for (int i = 0; i < 50; ++i) {
            if (!shell(xdotool() + "getmouselocation 2>/dev/null").empty()) {
                // a display of our own shows no game yet: one that does is another test's
                if (shell(xdotool() + "search --name '^pawparade$' 2>/dev/null").empty()) return true;
                problem = name_ + " already shows a game";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        problem = name_ + ": " + shell(xdotool() + "getmouselocation 2>&1");
        return false;
    }

    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace test
