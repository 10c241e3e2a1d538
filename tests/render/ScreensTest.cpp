// Every screen of the game drawn by the real window (under a virtual display when there is no
// desktop) and checked by its pixels: each shows a picture, the hero's skin is where the camera
// follows it, and a button drawn at a place is the button a press at that place reaches.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "../app/ExecutableRun.h"
#include "HaveDisplay.h"
#include "scenes/Palette.h"
#include "scenes/SkinCatalogue.h"

#include "Picture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

using pp::test::Picture;

// Under the sanitizer build Mesa's software GL keeps allocations it never frees, in modules gone by
// exit (no name to suppress them by): windowed children skip the leak check; headless runs keep it.
const std::string kWindowed = "ASAN_OPTIONS=detect_leaks=0 '";

fs::path scratch() {
    static fs::path dir = fs::temp_directory_path() / ("pawparade_screens_" + std::to_string(::getpid()));
    return dir;
}

std::string slurp(const fs::path& p) { return pp::test::readAll(p); }

// Runs the windowed game with a script whose @DIR@ names the scratch folder.
int runWindowed(const std::string& scriptFile, const std::string& args, const std::string& tag) {
    std::string text = slurp(fs::path(PAWPARADE_SOURCE_DIR) / "tests/render" / scriptFile);
    text = std::regex_replace(text, std::regex("@DIR@"), scratch().string());
    fs::path script = scratch() / (tag + ".txt");
    std::ofstream(script) << text;
    std::string cmd = kWindowed + PAWPARADE_EXE + "' --probe-address http://127.0.0.1:9/ --data-dir '" +
                      (scratch() / (tag + "_data")).string() + "' " + args + " --script '" + script.string() + "' >'" +
                      (scratch() / (tag + ".out")).string() + "' 2>'" + (scratch() / (tag + ".err")).string() + "'";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class Screens : public ::testing::Test {
protected:
    static inline int menuStatus = -1, matchStatus = -1, coverStatus = -1;
    static void SetUpTestSuite() {
        if (!pp::test::haveDisplay()) return;
        fs::remove_all(scratch());
        fs::create_directories(scratch());
        menuStatus = runWindowed("screens.txt", "--seed 5", "menu");
        matchStatus = runWindowed("screens_match.txt", "--seed 1 --autoplay", "match");
        coverStatus = runWindowed("screens_cover.txt", "--seed 3", "cover");
    }
    static void TearDownTestSuite() { fs::remove_all(scratch()); }
    void SetUp() override {
        if (!pp::test::haveDisplay()) GTEST_SKIP() << "no display (scripts/test.sh runs the tests under a virtual one)";
    }
    Picture picture(const std::string& name) {
        Picture p;
        EXPECT_TRUE(p.load(scratch() / name)) << name << " was not written; the run said:\n"
                                              << slurp(scratch() / "menu.err") << slurp(scratch() / "match.err");
        return p;
    }
};

// Pixels of about this colour, however lit: the same hue and saturation at 40%..130% brightness.
int countLike(const Picture& p, uint32_t hex, int x0, int y0, int x1, int y1) {
    float t[3] = {float((hex >> 16) & 255), float((hex >> 8) & 255), float(hex & 255)};
    float tt = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x) {
            const uint8_t* c = p.at(x, y);
            float k = (c[0] * t[0] + c[1] * t[1] + c[2] * t[2]) / tt;
            if (k < 0.4f || k > 1.3f) continue;
            float d = std::fabs(c[0] - k * t[0]) + std::fabs(c[1] - k * t[1]) + std::fabs(c[2] - k * t[2]);
            if (d < 40) ++n;
        }
    return n;
}

}  // namespace

TEST_F(Screens, EveryScreenIsAPictureNotABlank) {
    EXPECT_EQ(menuStatus, 0) << slurp(scratch() / "menu.err");
    EXPECT_EQ(matchStatus, 0) << slurp(scratch() / "match.err");
    for (const char* name :
         {"startup.png", "menu_home.png", "menu_upgrades.png", "menu_skins.png", "menu_achievements.png",
          "menu_info.png", "menu_daily_gift.png", "menu_weekly.png", "menu_rate.png", "menu_crowd_offer.png",
          "ad_video.png", "match.png", "halftime.png", "halftime_offer.png", "extratime_offer.png", "result.png"}) {
        Picture p = picture(name);
        if (p.w == 0) continue;
        EXPECT_EQ(p.w, 720) << name;
        EXPECT_EQ(p.h, 1280) << name;
        std::map<uint32_t, int> colours;  // at 5 bits a channel
        for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
            ++colours[(uint32_t(p.rgb[i] >> 3) << 10) | (uint32_t(p.rgb[i + 1] >> 3) << 5) | (p.rgb[i + 2] >> 3)];
        int most = 0;
        for (auto& [c, n] : colours) most = std::max(most, n);
        EXPECT_GT(colours.size(), 40u) << name << " has hardly any colours";
        EXPECT_LT(most, p.w * p.h * 9 / 10) << name << " is nearly one colour";
    }
}

TEST_F(Screens, TheHerosSkinIsNearTheMiddleOfTheMatch) {
    Picture p = picture("match.png");
    if (p.w == 0) return;
    const pp::scenes::SkinLook& worn = pp::scenes::skinLooks()[0];  // a fresh profile wears the first skin
    int cx = p.w / 2, cy = p.h / 2;
    EXPECT_GT(countLike(p, worn.body, cx - 160, cy - 200, cx + 160, cy + 160), 150) << "body colour";
    EXPECT_GT(countLike(p, worn.backpack, cx - 160, cy - 200, cx + 160, cy + 160), 30) << "backpack colour";
    // and the field in its own bright colour is what surrounds it
    EXPECT_GT(countLike(p, pp::palette::kGrassA, 0, p.h / 2, p.w, p.h), p.w * p.h / 8);
    std::string out = slurp(scratch() / "match.out");
    EXPECT_NE(out.find("{\"drawCalls\":"), std::string::npos) << "render-stats answers one JSON line";
}

namespace {

// The largest patch of pixels close to `hex` (4-connected): its bounding box.
struct Blob {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};
Blob largestPatch(const Picture& p, uint32_t hex, int tolerance) {
    int t[3] = {int((hex >> 16) & 255), int((hex >> 8) & 255), int(hex & 255)};
    auto like = [&](int x, int y) {
        const uint8_t* c = p.at(x, y);
        return std::abs(c[0] - t[0]) + std::abs(c[1] - t[1]) + std::abs(c[2] - t[2]) <= tolerance;
    };
    std::vector<uint8_t> seen(size_t(p.w) * size_t(p.h), 0);
    Blob best;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (seen[size_t(y) * p.w + x] || !like(x, y)) continue;
            Blob b;
            stack.assign(1, {x, y});
            seen[size_t(y) * p.w + x] = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                ++b.count;
                b.x0 = std::min(b.x0, cx), b.x1 = std::max(b.x1, cx);
                b.y0 = std::min(b.y0, cy), b.y1 = std::max(b.y1, cy);
                const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= p.w || ny[k] >= p.h) continue;
                    size_t i = size_t(ny[k]) * p.w + nx[k];
                    if (seen[i] || !like(nx[k], ny[k])) continue;
                    seen[i] = 1;
                    stack.push_back({nx[k], ny[k]});
                }
            }
            if (b.count > best.count) best = b;
        }
    return best;
}

bool waitForPicture(const fs::path& p, Picture& out, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (fs::exists(p) && out.load(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

// The script is typed into a running window: it takes a picture, the test finds the play button
// in it by colour and taps the middle of what it found. The crowd offer that the play button
// opens on a fresh profile must then be showing.
TEST(WindowPress, ATapWhereTheButtonIsDrawnPressesIt) {
    if (!pp::test::haveDisplay()) GTEST_SKIP() << "no display (scripts/test.sh runs the tests under a virtual one)";
    fs::create_directories(scratch());
    struct Cleanup {
        ~Cleanup() { fs::remove_all(scratch()); }
    } cleanup;
    fs::path shot = scratch() / "press.png", out = scratch() / "press.out";
    std::string cmd = kWindowed + PAWPARADE_EXE + "' --probe-address http://127.0.0.1:9/ --seed 5 --data-dir '" +
                      (scratch() / "press_data").string() + "' --script - >'" + out.string() + "' 2>'" +
                      (scratch() / "press.err").string() + "'";
    FILE* game = ::popen(cmd.c_str(), "w");
    ASSERT_NE(game, nullptr);
    std::fprintf(game, "until GUI 10\nseconds 2\nscreenshot %s\n", shot.string().c_str());
    std::fflush(game);
    Picture p;
    bool drawn = waitForPicture(shot, p, 60);
    Blob play;
    if (drawn) play = largestPatch(p, 0xffb300, 24);
    int cx = (play.x0 + play.x1) / 2, cy = (play.y0 + play.y1) / 2;
    if (drawn) std::fprintf(game, "tap %d %d\nseconds 0.5\ndump rewardCrowdUp\n", cx, cy);
    std::fprintf(game, "quit\n");
    int raw = ::pclose(game);
    ASSERT_TRUE(drawn) << slurp(scratch() / "press.err");
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << slurp(scratch() / "press.err");
    // the play button is the biggest one: wide, low on the screen, and its own colour fills it
    EXPECT_GT(play.count, 20000);
    EXPECT_GT(play.x1 - play.x0, p.w / 3);
    EXPECT_GT(cy, p.h / 2);
    const uint8_t* side = p.at(cx + (play.x1 - cx) * 4 / 5, cy);
    EXPECT_NEAR(side[0], 0xff, 16);
    EXPECT_NEAR(side[1], 0xb3, 16);
    EXPECT_NEAR(side[2], 0x00, 16);
    std::string answer = slurp(out);
    EXPECT_NE(answer.find("\"name\":\"rewardCrowdUp\""), std::string::npos) << answer;
    EXPECT_EQ(answer.find("\"localPosition\":[0.0,999.0,0.0]"), std::string::npos)
        << "the crowd offer stayed hidden: the tap at the drawn button missed it\n"
        << answer;
}

// A panel or pop-up draws above every label, arrow and rank row of the match and hides what lies
// behind it: inside the panel the screen is the same as with the panel drawn alone.
TEST_F(Screens, NothingOfTheMatchsInterfaceShowsInsideAPanel) {
    EXPECT_EQ(coverStatus, 0) << slurp(scratch() / "cover.err");
    struct Shot {
        const char* name;
        uint32_t face;
    };
    for (Shot s : {Shot{"result", 0x37474f}, Shot{"cover_early", 0x37474f}, Shot{"halftime", 0x263238},
                   Shot{"halftime_offer", 0x37474f}, Shot{"extratime_offer", 0x37474f}}) {
        Picture seen = picture(std::string(s.name) + ".png"), alone = picture(std::string(s.name) + "_alone.png");
        if (seen.w == 0 || alone.w != seen.w || alone.h != seen.h) continue;
        Blob face = largestPatch(alone, s.face, 30);
        ASSERT_GT(face.count, 5000) << s.name << ": no panel face";
        int differ = 0, area = 0;
        for (int y = face.y0 + 3; y <= face.y1 - 3; ++y)
            for (int x = face.x0 + 3; x <= face.x1 - 3; ++x, ++area) {
                const uint8_t *a = seen.at(x, y), *b = alone.at(x, y);
                differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
            }
        EXPECT_LT(differ, area / 500 + 1)
            << s.name << ": " << differ << " of " << area << " pixels of the panel show what lies behind it";
    }
}

// The ad stand-in: its rewarded video is a dark full-screen card with the close button top
// right; its splash ad draws nothing, so the start-up screen shows in its own colour.
TEST_F(Screens, TheVideoCardCoversTheScreenAndTheSplashShowsNothing) {
    Picture ad = picture("ad_video.png");
    if (ad.w == 0) return;
    int side = std::max(48, ad.w * 16 / 100);
    const uint8_t* close = ad.at(ad.w - side / 2 - side / 4, side / 2);  // on the round button, beside its X
    EXPECT_GT(close[0] + close[1] + close[2], 3 * 200) << "close button";
    const uint8_t* card = ad.at(ad.w / 5, ad.h * 4 / 5);
    EXPECT_LT(card[0] + card[1] + card[2], 3 * 50) << "card";
    Picture start = picture("startup.png");
    if (start.w == 0) return;
    EXPECT_GT(countLike(start, 0xffcc80, 0, 0, start.w, start.h), start.w * start.h * 6 / 10);
}

// Without a display the game says so in one line and plays the headless autoplay match instead.
TEST(WindowFallback, NoDisplayPlaysTheHeadlessAutoplayMatch) {
    fs::path dir = fs::temp_directory_path() / ("pawparade_nodisplay_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + PAWPARADE_EXE +
                      "' --probe-address http://127.0.0.1:9/ --seed 1 --data-dir '" + (dir / "data").string() + "' >'" +
                      (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    int raw = std::system(cmd.c_str());
    std::string out = slurp(dir / "out"), err = slurp(dir / "err");
    fs::remove_all(dir);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_EQ(err.find("no display", err.find("no display") + 1), std::string::npos) << "said once";
    EXPECT_EQ(out.rfind("result place=", 0), 0u) << out;
}

// --screenshot writes the last frame of a run limited by --frames, at the --screen size; a
// headless run refuses it (nothing is drawn there).
TEST(WindowScreenshot, TheCommandLineWritesTheLastFrame) {
    fs::path dir = fs::temp_directory_path() / ("pawparade_shot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto run = [&](const std::string& args) {
        std::string cmd = kWindowed + PAWPARADE_EXE + "' --probe-address http://127.0.0.1:9/ --seed 1 --data-dir '" +
                          (dir / "data").string() + "' " + args + " >/dev/null 2>'" + (dir / "err").string() + "'";
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(run("--headless --frames 2 --screenshot '" + (dir / "no.png").string() + "'"), 2);
    EXPECT_NE(slurp(dir / "err").find("--screenshot needs the window"), std::string::npos) << slurp(dir / "err");
    EXPECT_FALSE(fs::exists(dir / "no.png"));
    if (pp::test::haveDisplay()) {
        EXPECT_EQ(run("--screen 360x640 --frames 5 --screenshot '" + (dir / "shot.png").string() + "'"), 0)
            << slurp(dir / "err");
        Picture p;
        EXPECT_TRUE(p.load(dir / "shot.png"));
        EXPECT_EQ(p.w, 360);
        EXPECT_EQ(p.h, 640);
    }
    fs::remove_all(dir);
}
