// The start-up screen drawn by the real window in every language: the tagline, on one line or
// two, stands clear of the title above it and of the parade's heads below it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../app/ExecutableRun.h"
#include "HaveDisplay.h"

#include "Picture.h"

namespace fs = std::filesystem;

namespace {

using pp::test::Picture;

struct Rows {
    int top = 1 << 30, bottom = -1;
    bool any() const { return bottom >= 0; }
};

// The rows where `a` and `b` differ (a pixel counts when its channels differ by more than 60).
Rows differingRows(const Picture& a, const Picture& b) {
    Rows r;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const uint8_t *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 60) continue;
            r.top = std::min(r.top, y), r.bottom = std::max(r.bottom, y);
            break;
        }
    return r;
}

// The rows where `a` is not its background colour (the top left pixel).
Rows drawnRows(const Picture& a) {
    Picture plain = a;
    for (size_t i = 0; i + 2 < plain.rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c) plain.rgb[i + size_t(c)] = a.rgb[size_t(c)];
    return differingRows(a, plain);
}

}  // namespace

TEST(StartupScreen, TheTaglineStandsClearOfTheTitleAndTheParade) {
    if (!pp::test::haveDisplay()) GTEST_SKIP() << "no display (scripts/test.sh runs the tests under a virtual one)";
    fs::path dir = fs::temp_directory_path() / ("pawparade_startup_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* const languages[] = {"en", "ru", "ar", "fr", "pt", "vi"};
    std::string script;
    for (const char* l : languages) {
        std::string at = (dir / l).string();
        // the tagline shows up late; each part alone over the parade (3D, never hidden)
        script += std::string("language ") + l + "\nload startup\nseconds 1.6\n";
        script += "isolate tagline\nscreenshot " + at + "_tagline.png\n";
        script += "isolate title\nscreenshot " + at + "_title.png\n";
        script += "isolate paradeLeader\nscreenshot " + at + "_parade.png\nisolate off\n";
    }
    std::ofstream(dir / "script.txt") << script << "quit\n";
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + PAWPARADE_EXE +
                      "' --seed 5 --probe-address http://127.0.0.1:9/ --data-dir '" + (dir / "data").string() +
                      "' --script '" + (dir / "script.txt").string() + "' >/dev/null 2>'" + (dir / "err").string() +
                      "'";
    int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << pp::test::readAll(dir / "err");
    for (const char* l : languages) {
        Picture tagline, title, parade;
        std::string at = (dir / l).string();
        ASSERT_TRUE(tagline.load(at + "_tagline.png") && title.load(at + "_title.png") &&
                    parade.load(at + "_parade.png"))
            << l;
        Rows tag = differingRows(tagline, parade), head = differingRows(title, parade), figures = drawnRows(parade);
        ASSERT_TRUE(tag.any() && head.any() && figures.any()) << l;
        EXPECT_LT(head.bottom, tag.top) << l << ": the title's ink runs into the tagline";
        EXPECT_LT(tag.bottom, figures.top) << l << ": the tagline runs into the parade";
    }
    fs::remove_all(dir);
}
