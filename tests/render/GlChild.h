#pragma once
// Runs GL drawing in a forked child that leaves with _exit: Mesa's software GL keeps allocations
// in modules it has unloaded by exit, which a sanitizer build's leak check would report as the
// test's. The child's report (one line per problem, "skip: ..." when there is no GL to draw on)
// comes back through a pipe; `died` tells a child that crashed from one that reported.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pp::test {

inline std::string inGlChildOnce(const std::function<std::string()>& draw, bool& died) {
    died = true;
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string report = draw();
        ssize_t left = ssize_t(report.size());
        for (const char* p = report.data(); left > 0;) {
            ssize_t n = ::write(fds[1], p, size_t(left));
            if (n <= 0) break;
            p += n, left -= n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return "lost the drawing child";
    died = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return report;
}

// A loaded virtual display can refuse a connection for a moment while many tests open windows:
// a context that failed to open is tried again before the test reports itself skipped.
inline std::string inGlChild(const std::function<std::string()>& draw, bool& died) {
    std::string report;
    for (int attempt = 0; attempt < 5; ++attempt) {
        report = inGlChildOnce(draw, died);
        if (died || report.rfind("skip: no GL context", 0) != 0) break;
        ::usleep(200 * 1000);
    }
    return report;
}

// A drawing test: the child must not crash and must report nothing; without GL the test skips.
inline void expectCleanDrawing(const std::function<std::string()>& draw) {
    bool died = false;
    std::string report = inGlChild(draw, died);
    ASSERT_FALSE(died) << "the drawing child died";
    if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
}

}  // namespace pp::test
