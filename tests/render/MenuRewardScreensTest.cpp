// The menu's reward screens drawn by the real window and checked by their pixels: nothing of
// what the skin page's buy panel covers shows through it, and a claimed achievement's tile is
// its own shaded art in green with a tick, not a flat green block.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../app/ExecutableRun.h"
#include "HaveDisplay.h"

#include "Picture.h"

namespace fs = std::filesystem;

namespace {

using pp::test::Picture;

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};

// The biggest 4-connected patch of pixels `like` accepts.
template <class Like>
Box biggestPatch(const Picture& p, Like like) {
    std::vector<uint8_t> seen(size_t(p.w) * size_t(p.h), 0);
    Box best;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (seen[size_t(y) * p.w + x] || !like(p.at(x, y))) continue;
            Box b;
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
                    if (seen[i] || !like(p.at(nx[k], ny[k]))) continue;
                    seen[i] = 1;
                    stack.push_back({nx[k], ny[k]});
                }
            }
            if (b.count > best.count) best = b;
        }
    return best;
}

auto near(uint32_t hex, int tolerance) {
    return [=](const uint8_t* c) {
        return std::abs(c[0] - int((hex >> 16) & 255)) + std::abs(c[1] - int((hex >> 8) & 255)) +
                   std::abs(c[2] - int(hex & 255)) <=
               tolerance;
    };
}

class RewardScreens : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline int status = -1;
    static inline std::string err;
    static void SetUpTestSuite() {
        if (!pp::test::haveDisplay()) return;
        dir = fs::temp_directory_path() / ("pawparade_rewards_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string text = pp::test::readAll(fs::path(PAWPARADE_SOURCE_DIR) / "tests/render/screens_rewards.txt");
        std::ofstream(dir / "script.txt") << std::regex_replace(text, std::regex("@DIR@"), dir.string());
        // Mesa's software GL keeps allocations past exit: windowed children skip the leak check
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(PAWPARADE_EXE) +
                          "' --seed 5 --probe-address http://127.0.0.1:9/ --data-dir '" + (dir / "data").string() +
                          "' --script '" + (dir / "script.txt").string() + "' >'" + (dir / "out.txt").string() +
                          "' 2>'" + (dir / "err.txt").string() + "'";
        int raw = std::system(cmd.c_str());
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        err = pp::test::readAll(dir / "err.txt");
    }
    static void TearDownTestSuite() {
        if (!dir.empty()) fs::remove_all(dir);
    }
    void SetUp() override {
        if (!pp::test::haveDisplay()) GTEST_SKIP() << "no display (scripts/test.sh runs the tests under a virtual one)";
        ASSERT_EQ(status, 0) << err;
    }
    Picture shot(const std::string& name) {
        Picture s;
        EXPECT_TRUE(s.load(dir / name)) << name << " was not written:\n" << err;
        return s;
    }
};

}  // namespace

// The panel drawn over the page and the panel drawn alone (every other interface object hidden)
// agree inside the panel's face: the select button behind it leaves no trace.
TEST_F(RewardScreens, NothingOfTheSelectButtonShowsInsideTheBuyPanel) {
    Picture seen = shot("rewards_buy_panel.png"), alone = shot("rewards_buy_panel_alone.png");
    ASSERT_EQ(seen.w, alone.w);
    ASSERT_EQ(seen.h, alone.h);
    Box face = biggestPatch(alone, near(0x7427a0, 45));
    ASSERT_GT(face.count, 20000) << "no buy panel face";
    int differ = 0, area = 0;
    for (int y = face.y0 + 3; y <= face.y1 - 3; ++y)
        for (int x = face.x0 + 3; x <= face.x1 - 3; ++x, ++area) {
            const uint8_t *a = seen.at(x, y), *b = alone.at(x, y);
            differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12;
        }
    EXPECT_LT(differ, area / 1000 + 1) << differ << " of " << area << " pixels of the panel show what lies behind it";
}

TEST_F(RewardScreens, AClaimedTileIsShadedGreenArtWithATick) {
    Picture p = shot("rewards_claimed.png");
    auto green = [](const uint8_t* c) { return c[1] > 90 && c[0] < 60 && c[2] < 60; };
    Box tile = biggestPatch(p, green);
    ASSERT_GT(tile.count, 15000) << "no green tile";
    int tick = 0, disc = 0;
    for (int y = tile.y0; y <= tile.y1; ++y)
        for (int x = tile.x0; x <= tile.x1; ++x) {
            const uint8_t* c = p.at(x, y);
            tick += c[0] > 225 && c[1] > 225 && c[2] > 225;
            disc += near(0x1b5e20, 30)(c);
        }
    // raised art: its lit left edge and shaded right edge, where a flat block is one green
    auto edgeGreen = [&](int xa, int xb) {
        long sum = 0, n = 0;
        int h = tile.y1 - tile.y0;
        for (int y = tile.y0 + h * 35 / 100; y <= tile.y0 + h * 65 / 100; ++y)
            for (int x = xa; x <= xb; ++x) sum += p.at(x, y)[1], ++n;
        return n ? float(sum) / float(n) : 0.0f;
    };
    float lit = edgeGreen(tile.x0 + 2, tile.x0 + 7), shaded = edgeGreen(tile.x1 - 7, tile.x1 - 2);
    EXPECT_LT(shaded, 0.85f * lit) << "edges: lit " << lit << ", shaded " << shaded;
    EXPECT_GT(disc, 400) << "the tick's disc";
    EXPECT_GT(tick, 150) << "the tick";
}
