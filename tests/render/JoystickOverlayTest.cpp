// The joystick drawn by the real window: its knob, under the player's thumb, shows whole over the
// first-press hint and the arrows to the rivals, which it used to lie beneath.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../app/ExecutableRun.h"
#include "HaveDisplay.h"

#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace fs = std::filesystem;

TEST(JoystickOverlay, TheKnobShowsWholeOverTheHint) {
    if (!pp::test::haveDisplay()) GTEST_SKIP() << "no display (scripts/test.sh runs the tests under a virtual one)";
    fs::path dir = fs::temp_directory_path() / ("pawparade_joystick_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // a thumb pressed on the hint ("Tap and drag...", shown 1.5 s after the first press) and
    // dragged a little up and right, held there
    std::ofstream(dir / "script.txt") << "profile set firstStart 1\nload game\nseconds 1\n"
                                         "pointer down 360 1000\ninput pointer 400 960 held\nframes 1\n"
                                         "input pointer 460 930 held\nframes 20\nwhere knobFace\nscreenshot "
                                      << (dir / "held.png").string() << "\nquit\n";
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + PAWPARADE_EXE +
                      "' --seed 2 --probe-address http://127.0.0.1:9/ --data-dir '" + (dir / "data").string() +
                      "' --script '" + (dir / "script.txt").string() + "' >'" + (dir / "out").string() + "' 2>'" +
                      (dir / "err").string() + "'";
    int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << pp::test::readAll(dir / "err");
    std::string out = pp::test::readAll(dir / "out");
    float cx = 0, cy = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + std::min(out.size(), out.find("knobFace=") + 9), "%f %f", &cx, &cy), 2) << out;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((dir / "held.png").string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    // the knob's face is a warm yellow disc about 80 px across at this screen size
    int inside = 0, knob = 0;
    for (int y = int(cy) - 30; y <= int(cy) + 30; ++y)
        for (int x = int(cx) - 30; x <= int(cx) + 30; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 30 * 30 || x < 0 || y < 0 || x >= w || y >= h) continue;
            const unsigned char* c = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
            ++inside;
            knob += c[0] > 200 && c[1] > 160 && c[1] < 230 && c[2] < 140;
        }
    stbi_image_free(px);
    fs::remove_all(dir);
    ASSERT_GT(inside, 2000);
    EXPECT_GT(knob, inside * 97 / 100) << knob << " of " << inside << " pixels of the knob show its colour";
}
