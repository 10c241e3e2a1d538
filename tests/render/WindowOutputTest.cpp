// A frame goes straight into the window's own framebuffer, with the same pixels as the offscreen
// picture a screenshot reads back; a frame drawn with fewer pixels is stretched over the window,
// and on the window alone its interface is drawn over that with every pixel.
#include <GLES3/gl3.h>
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

constexpr int kSize = 64;
using Output = render::GlRenderer::Output;

// A red plate half behind a blue box (the depth test must hold on the window too) and a green
// interface disc.
render::DrawList scene() {
    render::DrawList list;
    list.hasCamera = true;
    list.camera.view = glm::lookAtLH(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
    list.camera.projection = glm::perspectiveLH_NO(glm::radians(40.0f), 1.0f, 0.3f, 100.0f);
    list.camera.background = render::Rgba8{0, 0, 0, 255};
    render::MeshItem box;
    box.mesh = render::GlRenderer::kFallbackMesh;
    box.instance.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(1.5f, -2, 0)), glm::vec3(3));
    for (auto& s : box.instance.slots) s = render::Rgba8{0, 0, 255, 255};
    list.meshes.push_back(box);
    render::Quad plate;
    plate.center = {0, 0, 5};
    plate.axisX = {2.5f, 0, 0};
    plate.axisY = {0, 2.5f, 0};
    plate.kind = render::QuadKind::RoundBox;
    plate.color = render::Rgba8{255, 0, 0, 255};
    list.quads.push_back(plate);
    render::Quad disc;
    disc.center = {12, 12, 0};
    disc.axisX = {8, 0, 0};
    disc.axisY = {0, -8, 0};
    disc.kind = render::QuadKind::Circle;
    disc.color = render::Rgba8{0, 255, 0, 255};
    list.screenQuads.push_back(disc);
    return list;
}

// The window's back buffer, row 0 at the top.
std::vector<uint8_t> windowPixels() {
    std::vector<uint8_t> raw(size_t(kSize) * kSize * 4), px(raw.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    for (int y = 0; y < kSize; ++y)
        std::copy_n(raw.begin() + long(y) * kSize * 4, kSize * 4, px.begin() + long(kSize - 1 - y) * kSize * 4);
    return px;
}

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

std::string drawBothWays() {
    if (!pp::test::haveDisplay()) return "skip: no display to open a GL context on";
    auto window = platform::createWindow();
    std::string problem;
    if (!window->open(kSize, kSize, "window output", false, problem)) return "skip: no GL context: " + problem;
    int fw = 0, fh = 0;
    window->framebufferSize(fw, fh);
    if (fw != kSize || fh != kSize) return "skip: the window came out " + std::to_string(fw) + "x" + std::to_string(fh);
    render::GlRenderer renderer;
    renderer.setSamples(0);
    if (!renderer.init()) return "renderer: " + renderer.error();
    std::ostringstream report;
    const render::DrawList list = scene();
    int w = 0, h = 0;
    std::vector<uint8_t> picture;
    renderer.render(list, kSize, kSize, nullptr, Output::Picture);
    if (!renderer.readPixels(w, h, picture) || w != kSize || h != kSize) return "no picture read back";

    renderer.render(list, kSize, kSize, nullptr, Output::Window);
    std::vector<uint8_t> unused;
    if (renderer.readPixels(w, h, unused)) report << "a frame for the window only left a picture to read\n";
    if (int n = differing(windowPixels(), picture)) report << n << " pixels on the window differ from the picture\n";

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.render(list, kSize, kSize, nullptr, Output::PictureAndWindow);
    if (int n = differing(windowPixels(), picture)) report << n << " pixels of the copied picture differ\n";

    // half the pixels across, stretched: the same picture, softer
    renderer.render(list, kSize, kSize, nullptr, Output::PictureAndWindow, 0.5f);
    if (renderer.stats().drawnWidth != kSize / 2 || renderer.stats().drawnHeight != kSize / 2)
        report << "drawn with " << renderer.stats().drawnWidth << "x" << renderer.stats().drawnHeight << "\n";
    std::vector<uint8_t> small;
    if (!renderer.readPixels(w, h, small) || w != kSize / 2) report << "the smaller picture was not kept\n";
    std::vector<uint8_t> stretched = windowPixels();
    auto at = [&](const std::vector<uint8_t>& px, int x, int y) { return &px[(size_t(y) * kSize + size_t(x)) * 4]; };
    for (auto [x, y] : {std::pair{12, 12}, std::pair{24, 30}, std::pair{40, 40}, std::pair{60, 60}}) {
        const uint8_t *a = at(stretched, x, y), *b = at(picture, x, y);
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a[c]) - int(b[c])) > 40) {
                report << "stretched pixel " << x << "," << y << " is " << int(a[0]) << "," << int(a[1]) << ","
                       << int(a[2]) << " against " << int(b[0]) << "," << int(b[1]) << "," << int(b[2]) << "\n";
                break;
            }
    }

    // the same half-scale frame for the window alone: the world stretched as before, the interface
    // drawn over it with every pixel, as sharp as in the full picture
    // held: a surface that holds only the half-size pixels (the system stretches them) gets the
    // half-size picture's very pixels, straight, in its lower left
    renderer.render(list, kSize, kSize, nullptr, Output::HeldWindow, 0.5f);
    if (renderer.readPixels(w, h, unused)) report << "a held frame left a picture to read\n";
    std::vector<uint8_t> held = windowPixels();
    int heldDiffer = 0;
    for (int y = 0; y < kSize / 2; ++y)
        for (int x = 0; x < kSize / 2; ++x)
            for (int c = 0; c < 3; ++c)
                heldDiffer +=
                    at(held, x, y + kSize / 2)[c] != small[(size_t(y) * (kSize / 2) + size_t(x)) * 4 + size_t(c)];
    if (heldDiffer) report << heldDiffer << " channels of the held frame differ from the half-size picture\n";

    renderer.setInterfaceApart(true);
    renderer.render(list, kSize, kSize, nullptr, Output::Window, 0.5f);
    std::vector<uint8_t> apart = windowPixels();
    if (renderer.readPixels(w, h, unused)) report << "a scaled frame for the window only left a picture to read\n";
    if (std::abs(int(at(apart, 40, 40)[0]) - int(at(stretched, 40, 40)[0])) > 2)
        report << "the world was not stretched\n";
    for (int x = 0; x <= 12; ++x) {
        const uint8_t *a = at(apart, x, 12), *b = at(picture, x, 12);
        if (std::abs(int(a[1]) - int(b[1])) > 8) {
            report << "the interface's pixel " << x << ",12 has green " << int(a[1]) << " against " << int(b[1])
                   << " drawn whole\n";
            break;
        }
    }
    return report.str();
}

}  // namespace

TEST(Renderer, AFrameDrawnStraightOntoTheWindowMatchesTheReadBackPicture) {
    pp::test::expectCleanDrawing(drawBothWays);
}
