// A build copied or installed elsewhere finds its fonts beside its executable (in "fonts" or
// "data/fonts"), never in the folder it was built in: a copy without them says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ParamNames.h"
#include "WindowedGame.h"

namespace fs = std::filesystem;

namespace {

struct FontCase {
    const char* folder;  // where the fonts go beside the copy; empty: nowhere
    bool found;
};
void PrintTo(const FontCase& c, std::ostream* os) { ::pp::test::printFields(os, c.folder, c.found); }

class MovedBuild : public ::testing::TestWithParam<FontCase> {};

TEST_P(MovedBuild, FindsTheFontsBesideItsExecutable) {
    if (test::shell("command -v xdotool").empty() || test::shell("command -v Xvfb").empty())
        GTEST_SKIP() << "xdotool or Xvfb is missing (scripts/setup.sh installs them)";
    // The process id keeps simultaneous runs apart. A parameterised test's name contains a slash,
    // so the folder is nested and needs create_directories, not create_directory.
    fs::path dir = fs::temp_directory_path() / ("pp_moved_" + std::to_string(getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(PAWPARADE_EXE, dir / "pawparade");
    fs::permissions(dir / "pawparade", fs::perms::owner_all);
    // An empty folder string is recognised by its terminating zero; that case leaves the copy
    // without fonts.
    if (*GetParam().folder) {
        fs::create_directories(dir / GetParam().folder);
        // Without the recursive option fs::copy takes just the files directly inside "fonts", not
        // those in subfolders.
        fs::copy(fs::path(PAWPARADE_EXE).parent_path() / "fonts", dir / GetParam().folder);
    }

    test::VirtualDisplay x11;
    std::string problem;
    ASSERT_TRUE(x11.start(dir / "xvfb.txt", problem)) << problem;
    // The command uses the display's name, so the display must be up by now. Only stderr is kept,
    // as both checks below read it. In the "data/fonts" case the data folder is also the parent of
    // the fonts.
    test::shell("DISPLAY=" + x11.name() + " ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 '" +
                (dir / "pawparade").string() + "' --frames 2 --probe-address http://127.0.0.1:9/ --data-dir '" +
                (dir / "data").string() + "' >/dev/null 2>'" + (dir / "err.txt").string() + "'");
    std::string err = test::readFile(dir / "err.txt");
    // A copy that died at once would print no font complaint either, and so would pass the next
    // check in both cases that expect fonts. This line shows that it got as far as its window.
    EXPECT_NE(err.find("pawparade: window"), std::string::npos) << err;
    EXPECT_EQ(err.find("NotoSans-Bold.ttf not found") == std::string::npos, GetParam().found) << err;
    x11.stop();
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(App, MovedBuild,
                         ::testing::Values(FontCase{"", false}, FontCase{"fonts", true}, FontCase{"data/fonts", true}),
                         ::pp::test::CaseName());

}  // namespace
