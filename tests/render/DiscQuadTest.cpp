// A round shape (here a shield bubble) shows its whole disc, its bright rim all round, and
// nothing past it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "GlChild.h"
#include "HaveDisplay.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/window/Window.h"

using namespace pp;

namespace {

constexpr int kSize = 128;
// Centred at 64, the disc spans 14 to 114, and the farthest sample, 1.08 * 50 = 54 out, lands
// between 10 and 118, inside the window. Keep that true when changing either constant, since lit()
// indexes without clamping.
constexpr float kRadius = 50;

std::string drawBubble() {
    if (!pp::test::haveDisplay()) return "skip: no display to open a GL context on";
    auto window = platform::createWindow();
    std::string problem;
    if (!window->open(kSize, kSize, "disc", false, problem)) return "skip: no GL context: " + problem;
    render::GlRenderer renderer;
    if (!renderer.init()) return "renderer: " + renderer.error();
    render::DrawList list;
    list.camera.background = render::Rgba8{0, 0, 0, 255};
    render::Quad q;
    q.center = {kSize / 2.0f, kSize / 2.0f, 0};
    q.axisX = {kRadius, 0, 0};
    q.axisY = {0, -kRadius, 0};
    q.kind = render::QuadKind::Bubble;
    q.color = render::Rgba8{255, 255, 255, 255};
    list.screenQuads.push_back(q);
    renderer.render(list, kSize, kSize, nullptr, render::GlRenderer::Output::Picture);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!renderer.readPixels(w, h, px)) return "no pixels read back";
    auto lit = [&](float r, float angle) {
        int x = int(std::lround(kSize / 2.0f + r * kRadius * std::cos(angle)));
        int y = int(std::lround(kSize / 2.0f + r * kRadius * std::sin(angle)));
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return p[0] + p[1] + p[2] > 60;
    };
    std::ostringstream report;
    for (int k = 0; k < 64; ++k) {  // the bright rim all round, nothing past it
        float a = float(k) * 6.2831853f / 64;
        if (!lit(0.94f, a)) report << "rim missing at " << k << "/64\n";
        if (lit(1.08f, a)) report << "drawn past the rim at " << k << "/64\n";
    }
    return report.str();
}

}  // namespace

TEST(Renderer, ARoundShapeShowsItsWholeDisc) { pp::test::expectCleanDrawing(drawBubble); }
