// A name plate behind a tree still reads: world quads from the over-meshes order up ignore the
// meshes' depth, the others stay hidden behind them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "GlChild.h"
#include "HaveDisplay.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/window/Window.h"

using namespace pp;

namespace {

// Width and height of the square frame, in pixels; being square, it matches the projection's
// aspect of 1.
constexpr int kSize = 64;

std::string drawPlateBehindABox() {
    if (!pp::test::haveDisplay()) return "skip: no display to open a GL context on";
    auto window = platform::createWindow();
    std::string problem;
    if (!window->open(kSize, kSize, "over meshes", false, problem)) return "skip: no GL context: " + problem;
    render::GlRenderer renderer;
    if (!renderer.init()) return "renderer: " + renderer.error();
    std::ostringstream report;
    struct Case {
        int order;
        bool shows;
    } cases[] = {{0, false}, {render::kOverMeshesOrder - 1, false}, {render::kOverMeshesOrder, true}, {600, true}};
    for (const Case& c : cases) {
        render::DrawList list;
        list.hasCamera = true;
        list.camera.view = glm::lookAtLH(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
        list.camera.projection = glm::perspectiveLH_NO(glm::radians(40.0f), 1.0f, 0.3f, 100.0f);
        list.camera.background = render::Rgba8{0, 0, 0, 255};
        render::MeshItem box;  // a box (base at y 0) filling the middle of the view, between the camera and the plate
        box.mesh = render::GlRenderer::kFallbackMesh;
        box.instance.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, -2, 0)), glm::vec3(4));
        for (auto& s : box.instance.slots) s = render::Rgba8{0, 0, 255, 255};
        list.meshes.push_back(box);
        render::Quad plate;
        plate.center = {0, 0, 5};
        plate.axisX = {1, 0, 0};
        plate.axisY = {0, 1, 0};
        plate.kind = render::QuadKind::RoundBox;
        plate.color = render::Rgba8{255, 0, 0, 255};
        plate.order = c.order;
        list.quads.push_back(plate);
        renderer.render(list, kSize, kSize, nullptr, render::GlRenderer::Output::Picture);
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        if (!renderer.readPixels(w, h, px)) return "no pixels read back";
        const uint8_t* mid = &px[(size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4];
        bool red = mid[0] > 200 && mid[2] < 60;
        if (red != c.shows)
            report << "order " << c.order << ": the plate " << (red ? "shows through" : "is hidden by") << " the box ("
                   << int(mid[0]) << "," << int(mid[1]) << "," << int(mid[2]) << ")\n";
    }
    return report.str();
}

}  // namespace

TEST(Renderer, PlatesFromTheOverMeshesOrderShowThroughMeshes) { pp::test::expectCleanDrawing(drawPlateBehindABox); }
