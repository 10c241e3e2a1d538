// Every kind of quad the renderer knows, and every shape the content adds, drawn once in a real
// GL context: each must draw something, and no two alike (a kind that fell through to another
// kind's branch of the shader, or to none, shows here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "GlChild.h"
#include "HaveDisplay.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/window/Window.h"
#include "scenes/SpriteShapes.h"

using namespace pp;
using render::Quad;
using render::QuadKind;

namespace {

constexpr int kCell = 64, kColumns = 6;

struct Drawn {
    std::string name;
    long lit = 0;  // pixels off the black background
    long sum = 0;  // of all their channel values
};

// Draws every kind into a fresh window and answers what went wrong, one line each ("skip: ..." when
// there is no GL context to draw on); empty when all is well.
std::string drawEveryKind() {
    std::ostringstream report;
    if (!pp::test::haveDisplay()) return "skip: no display to open a GL context on";
    auto window = platform::createWindow();
    std::string problem;
    if (!window->open(kCell * kColumns, kCell * 4, "every quad kind", false, problem))
        return "skip: no GL context: " + problem;

    std::vector<std::string> names;
#define PP_QUAD_KIND_NAME(name) names.push_back(#name);
    PP_QUAD_KINDS(PP_QUAD_KIND_NAME)
#undef PP_QUAD_KIND_NAME
    const auto& custom = scenes::customShapes();
    for (const auto& s : custom) names.push_back(s.name);
    if (names.size() > size_t(kColumns) * 4) return "more kinds than cells: " + std::to_string(names.size());

    render::GlRenderer renderer;
    renderer.addShapes(custom);
    if (!renderer.init()) return "renderer: " + renderer.error();
    render::DrawList list;
    list.camera.background = render::Rgba8{0, 0, 0, 255};
    for (size_t i = 0; i < names.size(); ++i) {
        Quad q;
        q.center = {(float(i % kColumns) + 0.5f) * kCell, (float(i / kColumns) + 0.5f) * kCell, 0};
        q.axisX = {kCell * 0.4f, 0, 0};
        q.axisY = {0, -kCell * 0.4f, 0};
        q.kind =
            i < size_t(QuadKind::FirstCustom) ? QuadKind(i) : render::customKind(i - size_t(QuadKind::FirstCustom));
        q.color = render::Rgba8{255, 200, 120, 255};
        q.param0 = q.kind == QuadKind::Glyph ? 0 : 0.3f;
        q.param1 = q.kind == QuadKind::Frame ? 0.1f : 1;
        q.seq = uint32_t(i);
        list.screenQuads.push_back(q);
    }
    // a glyph samples the text atlas: one filled in, as inside a letter
    render::GlyphAtlasImage atlas;
    atlas.width = atlas.height = 4;
    atlas.pixels.assign(16, 255);
    atlas.revision = 1;
    renderer.render(list, kCell * kColumns, kCell * 4, &atlas, render::GlRenderer::Output::Picture);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!renderer.readPixels(w, h, px)) return "no pixels read back";

    std::vector<Drawn> drawn;
    for (size_t i = 0; i < names.size(); ++i) {
        Drawn d{names[i]};
        int x0 = int(i % kColumns) * kCell, y0 = int(i / kColumns) * kCell;
        for (int y = y0; y < y0 + kCell; ++y)
            for (int x = x0; x < x0 + kCell; ++x) {
                const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                int v = p[0] + p[1] + p[2];
                if (v > 12) ++d.lit;
                d.sum += v;
            }
        if (d.lit <= 40) report << d.name << " draws nothing\n";
        for (const Drawn& other : drawn)
            if (other.lit == d.lit && other.sum == d.sum) report << d.name << " draws as " << other.name << "\n";
        drawn.push_back(d);
    }
    return report.str();
}

}  // namespace

TEST(Renderer, DrawsEveryQuadKindAndEachDifferently) { pp::test::expectCleanDrawing(drawEveryKind); }
