// The window tests start real games, Xvfb and xdotool. Run again in a network namespace of their
// own (only loopback) under strace, every connect they make must stay on this machine. Of the
// screen tests one is enough: they share one set-up, which starts their games.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

// The address of a connect in one line of `strace -e trace=connect`, when it leaves the machine;
// empty for local sockets (Unix, netlink, loopback) and lines that name no address.
std::string offMachine(const std::string& line) {
    size_t at = line.find("sa_family=");
    if (line.find("connect(") == std::string::npos || at == std::string::npos) return "";
    std::string family = line.substr(at + 10, line.find_first_of(",}", at) - at - 10);
    if (family == "AF_UNIX" || family == "AF_UNSPEC" || family == "AF_NETLINK") return "";
    if (family == "AF_INET" && line.find("inet_addr(\"127.") != std::string::npos) return "";
    if (family == "AF_INET6" &&
        (line.find("\"::1\"") != std::string::npos || line.find("\"::ffff:127.") != std::string::npos))
        return "";
    return line.substr(at);
}

TEST(LoopbackOnly, OffMachineConnectsAreTold) {
    struct Case {
        const char* line;
        bool leaves;
    };
    for (const Case& c : {
             Case{"12 connect(3, {sa_family=AF_UNIX, sun_path=@\"/tmp/.X11-unix/X7\"}, 20) = 0", false},
             Case{"12 connect(7, {sa_family=AF_INET, sin_port=htons(9), sin_addr=inet_addr(\"127.0.0.1\")}, 16) = -1",
                  false},
             Case{"12 connect(7, {sa_family=AF_INET6, sin6_port=htons(80), inet_pton(AF_INET6, \"::1\", &a)}, 28)",
                  false},
             Case{"12 connect(4, {sa_family=AF_INET, sin_port=htons(53), sin_addr=inet_addr(\"10.0.0.2\")}, 16) = 0",
                  true},
             Case{"12 connect(5, {sa_family=AF_INET6, sin6_port=htons(443), inet_pton(AF_INET6, \"2a00::1\", &a)}, 28)",
                  true},
             Case{"12 <... connect resumed>) = 0", false},
         })
        EXPECT_EQ(!offMachine(c.line).empty(), c.leaves) << c.line;
}

TEST(LoopbackOnly, WindowTestsConnectNowhereButThisMachine) {
    if (test::shell("command -v strace").empty()) GTEST_SKIP() << "strace is missing (scripts/setup.sh installs it)";
    // A network namespace, and a mount namespace for a /tmp of its own: X servers find their
    // display numbers through lock files and sockets in /tmp, and the machine's other servers
    // must neither be reached from in there nor taken by it.
    std::string netns = "unshare -nm";
    if (test::shell("unshare -nm true >/dev/null 2>&1 && echo yes") != "yes") {
        netns = "unshare -rnm";  // a user namespace lets a non-root user have both
        std::string why = test::shell("unshare -rnm true 2>&1 && echo yes");
        if (why != "yes") GTEST_SKIP() << "no network namespace for this user here (unshare -rnm: " << why << ")";
    }
    std::string self = fs::read_symlink("/proc/self/exe").string();
    fs::path dir = fs::path(self).parent_path() / ("netns_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path log = dir / "connects.txt", out = dir / "out.txt";
    // Loopback comes up if `ip` is there; without it a connect to 127.0.0.1 fails as well,
    // and strace still sees it. The screen tests get a display started inside the namespace:
    // an X server's abstract socket outside it cannot be reached from in there. Only the socket
    // folder is made fresh, so a build under /tmp stays in sight.
    // A sanitizer build's leak check cannot run under ptrace: the games under strace go without it.
    std::string inner =
        "mkdir -p /tmp/.X11-unix && mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && (command -v ip >/dev/null && "
        "ip link set lo up); exec env "
        "ASAN_OPTIONS=detect_leaks=0 strace -f --seccomp-bpf "
        "-qq -e "
        "trace=connect -o '" +
        log.string() + "' bash '" PAWPARADE_SOURCE_DIR "/scripts/with-display.sh' '" + self +
        "' --gtest_filter='Window*:Screens.EveryScreenIsAPictureNotABlank' --gtest_brief=1";
    std::string status = test::shell(netns + " sh -c \"" + inner + "\" >'" + out.string() + "' 2>&1; echo $?");

    std::ifstream connects(log);
    int seen = 0, probes = 0;
    std::string leaving;
    for (std::string line; std::getline(connects, line);) {
        if (line.find("connect(") != std::string::npos) ++seen;
        if (line.find("htons(9), sin_addr=inet_addr(\"127.0.0.1\")") != std::string::npos) ++probes;
        std::string where = offMachine(line);
        if (!where.empty()) leaving += where + "\n";
    }
    std::ifstream said(out);
    std::string report((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, "0") << "the window tests failed in the namespace:\n" << report;
    EXPECT_GT(seen, 0) << "strace saw no connect at all:\n" << report;
    EXPECT_GT(probes, 0) << "no game probed the loopback address";
    EXPECT_EQ(leaving, "") << "connects that leave the machine";
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
