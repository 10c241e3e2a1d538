// How a headless run of the real executable ends when the system ends it: a close signal while
// the console waits for its next line stores what the session changed and fails (the script was cut short); a file-size
// limit makes a write fail as a full disk does, with the store's advice, instead of killing the
// game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ExecutableRun.h"

namespace fs = std::filesystem;

namespace {

// The game with its console on a pipe: lines go in, answers come out.
class Game {
public:
    // Starts `--headless --data-dir DATA --probe-address (loopback) --script -` plus `args`; a
    // positive `fileLimit` is the child's file-size limit in bytes.
    Game(const fs::path& data, const fs::path& errFile, std::vector<std::string> args = {}, rlim_t fileLimit = 0) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        std::vector<std::string> argv = {PAWPARADE_EXE,     "--headless",          "--data-dir", data.string(),
                                         "--probe-address", "http://127.0.0.1:9/", "--script",   "-"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, 2);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            if (fileLimit > 0) {
                struct rlimit lim {};
                getrlimit(RLIMIT_FSIZE, &lim);
                lim.rlim_cur = fileLimit;
                setrlimit(RLIMIT_FSIZE, &lim);
            }
            signal(SIGXFSZ, SIG_DFL);  // as a shell hands it on
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Game() {
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && status_ == kRunning) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void send(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(write(in_, l.data(), l.size()), ssize_t(l.size()));
    }
    // The next answer line, or "" when none comes within the deadline.
    std::string answer(double seconds = 30) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) return "";
            char chunk[512];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return "";
            buffer_.append(chunk, size_t(n));
        }
    }
    // The exit status (128 + signal when a signal ended it), or -1 when it did not end in time.
    int exitStatus(double seconds = 30) {
        for (auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
             status_ == kRunning && std::chrono::steady_clock::now() < until;) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_)
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else
                poll(nullptr, 0, 20);
        }
        return status_ == kRunning ? -1 : status_;
    }
    pid_t pid() const { return pid_; }

private:
    static constexpr int kRunning = -1000;
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    int status_ = kRunning;
    std::string buffer_;
};

class EndOfRun : public pp::test::ExecutableRun {
protected:
    // What a later run finds in the data folder under `key`.
    std::string storedAfterwards(const fs::path& data, const std::string& key) {
        Game check(data, dir / "check-err.txt");
        check.send("profile get " + key);
        std::string got = check.answer();
        check.send("quit");
        check.exitStatus();
        return got;
    }
};

// The script was cut short, so the run fails as a shell reports a signal (128 + its number); the
// way out is the ordinary one all the same.
TEST_F(EndOfRun, CloseSignalWhileTheConsoleWaitsStoresTheSessionAndFails) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        fs::path data = dir / ("data" + std::to_string(sig));
        {
            Game game(data, dir / "err.txt");
            game.send("frames 5");  // the start-up screen reports its event
            game.send("profile set sessionProbe 4242");
            game.send("profile get sessionProbe");
            ASSERT_EQ(game.answer(), "sessionProbe=4242");
            kill(game.pid(), sig);  // the console is waiting for its next line
            EXPECT_EQ(game.exitStatus(), 128 + sig) << pp::test::readAll(dir / "err.txt");
            EXPECT_NE(pp::test::readAll(dir / "err.txt").find(std::string("stopped by SIG") + sigabbrev_np(sig)),
                      std::string::npos);
        }
        EXPECT_EQ(storedAfterwards(data, "sessionProbe"), "sessionProbe=4242");
        EXPECT_NE(pp::test::readAll(data / "analytics.jsonl").find("\"firstScene\""), std::string::npos)
            << "the session's analytics reached the file";
    }
}

// Under a file-size limit a write past it fails (EFBIG) and is reported, as on a full disk.
TEST_F(EndOfRun, FileSizeLimitFailsTheWriteInsteadOfKillingTheGame) {
    struct Case {
        const char* name;
        bool bigAnalytics;  // an analytics file already past the limit
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"profile", false, 1, "free some space on the disk that holds"},
        {"analytics", true, 0, "analytics: cannot write"},
    };
    constexpr rlim_t kLimit = 256 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data = dir / (std::string("data-") + c.name);
        fs::create_directories(data);
        if (c.bigAnalytics) {
            std::ofstream(data / "analytics.jsonl") << "{}\n";
            fs::resize_file(data / "analytics.jsonl", 4 * kLimit);  // sparse: no disk used
        }
        Game game(data, dir / "err.txt", {}, kLimit);
        game.send("frames 5");
        if (!c.bigAnalytics) game.send("profile set-string big " + std::string(2 * kLimit, 'x'));
        game.send("quit");
        EXPECT_EQ(game.exitStatus(), c.status);
        std::string err = pp::test::readAll(dir / "err.txt");
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
    }
}

}  // namespace
