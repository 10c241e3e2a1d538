// A run stepped by a frame count draws the same pictures every time for a seed: its last picture
// comes out byte for byte the same whether the window showed only the few frames the machine's
// speed allowed on the way or a great many more (a screenshot every third frame near the end).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../app/ExecutableRun.h"
#include "HaveDisplay.h"
#include "ParamNames.h"
#include "Picture.h"

namespace fs = std::filesystem;

namespace {

struct SteppedCase {
    std::string name;
    std::string scene;  // the options that choose what plays
    std::string steps;  // how long, as the screenshot command line says it
    long frames = 0;    // the frames that is
};
void PrintTo(const SteppedCase& c, std::ostream* os) { pp::test::printFields(os, c.name); }

class SteppedRun : public ::testing::TestWithParam<SteppedCase> {
protected:
    fs::path dir;

    void SetUp() override {
        if (!pp::test::haveDisplay()) GTEST_SKIP() << "no display (scripts/test.sh runs the tests under a virtual one)";
        dir = fs::temp_directory_path() / ("pawparade_stepped_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);  // a failed one keeps its pictures to look at
    }

    // The windowed game on a fresh profile of its own; its exit status.
    int run(const std::string& args, const std::string& tag) {
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(PAWPARADE_EXE) +
                          "' --seed 1 --probe-address http://127.0.0.1:9/ --data-dir '" +
                          (dir / (tag + "_data")).string() + "' " + args + " >'" + (dir / (tag + ".out")).string() +
                          "' 2>'" + (dir / (tag + ".err")).string() + "'";
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string err(const std::string& tag) { return pp::test::readAll(dir / (tag + ".err")); }
};

// How two pictures of one size differ, for the failure message.
std::string howTheyDiffer(const fs::path& a, const fs::path& b) {
    pp::test::Picture pa, pb;
    if (!pa.load(a) || !pb.load(b) || pa.w != pb.w || pa.h != pb.h) return "not two pictures of one size";
    int n = 0, x0 = pa.w, y0 = pa.h, x1 = -1, y1 = -1;
    for (int y = 0; y < pa.h; ++y)
        for (int x = 0; x < pa.w; ++x)
            if (!std::equal(pa.at(x, y), pa.at(x, y) + 3, pb.at(x, y))) {
                ++n;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return std::to_string(n) + " pixels differ, within x " + std::to_string(x0) + ".." + std::to_string(x1) + ", y " +
           std::to_string(y0) + ".." + std::to_string(y1);
}

}  // namespace

TEST_P(SteppedRun, ItsLastPictureDoesNotHangOnHowOftenTheWindowShowedTheWay) {
    const SteppedCase& c = GetParam();
    ASSERT_EQ(run(c.scene + " " + c.steps + " --screenshot '" + (dir / "plain.png").string() + "'", "plain"), 0)
        << err("plain");

    const long tail = std::min(c.frames, 60L);
    std::ofstream script(dir / "shots.txt");
    script << "frames " << c.frames - tail << "\n";
    for (long i = 0; i < tail / 3; ++i) script << "frames 3\nscreenshot " << (dir / "along.png").string() << "\n";
    script << "screenshot " << (dir / "last.png").string() << "\n";
    script.close();
    ASSERT_EQ(run(c.scene + " --script '" + (dir / "shots.txt").string() + "'", "shots"), 0) << err("shots");

    std::string plain = pp::test::readAll(dir / "plain.png"), last = pp::test::readAll(dir / "last.png");
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain == last) << howTheyDiffer(dir / "plain.png", dir / "last.png") << " (pictures kept in " << dir
                               << ")";
}

INSTANTIATE_TEST_SUITE_P(ReadmeShots, SteppedRun,
                         ::testing::Values(SteppedCase{"startup", "", "--frames 30", 30},
                                           SteppedCase{"menu", "--scene menu", "--frames 120", 120},
                                           SteppedCase{"match", "--scene game --autoplay", "--seconds 20", 1200}),
                         pp::test::CaseName{});
