// The game's figures drawn by the real renderer keep their look: a row of them on the field (sun,
// toon bands, sky and ground light, fog toward the distance) and on the menu's stands (the light
// over the viewer's shoulder and the rim) match the frames kept in tests/render/looks/, pixel by
// pixel within a small tolerance. PAWPARADE_SAVE_LOOKS=DIR writes the frames drawn, to look at
// (and, after a change to the figures meant to show, to keep in place of the old pictures).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include "HaveDisplay.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Png.h"
#include "platform/window/Window.h"
#include "render/GlChild.h"
#include "render/PixelCompare.h"
#include "scenes/Meshes.h"
#include "scenes/SpriteShapes.h"

using namespace pp;
using render::Rgba8;

namespace {

constexpr int kW = 320, kH = 240;

struct Figure {
    const char* mesh;
    glm::vec3 at;
    float yaw, scale;
    std::vector<Rgba8> slots;
    float sway = 0;
};

render::MeshItem item(const render::GlRenderer& r, const Figure& f) {
    render::MeshItem it;
    it.mesh = r.meshId(f.mesh);
    it.instance.model =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1), f.at), glm::radians(f.yaw), {0, 1, 0}), glm::vec3(f.scale));
    for (size_t s = 0; s < 4; ++s) it.instance.slots[s] = f.slots[std::min(s, f.slots.size() - 1)];
    it.instance.motion.x = f.sway;
    return it;
}

const std::vector<Rgba8> kBrown{{150, 100, 60, 255}, {60, 120, 200, 255}, {240, 220, 190, 255}, {30, 20, 20, 255}};
const std::vector<Rgba8> kGinger{{230, 120, 40, 255}, {200, 60, 60, 255}, {255, 255, 255, 255}, {20, 20, 20, 255}};
const std::vector<Rgba8> kGrey{{150, 150, 160, 255}, {240, 200, 40, 255}, {250, 180, 200, 255}, {10, 10, 10, 255}};
const std::vector<Rgba8> kFarmer{{50, 90, 170, 255}, {200, 60, 50, 255}, {240, 190, 150, 255}, {230, 200, 110, 255}};
const std::vector<Rgba8> kGround{{110, 190, 70, 255}, {95, 175, 60, 255}, {120, 85, 50, 255}};
const std::vector<Rgba8> kTree{{60, 160, 60, 255}, {110, 75, 45, 255}, {40, 120, 50, 255}};

// The field seen from high behind, as in a match, far enough off that fog shows on the far side.
render::DrawList fieldFrame(const render::GlRenderer& r) {
    render::DrawList list;
    list.hasCamera = true;
    render::Lighting light = scenes::lighting();
    glm::vec3 target(0, 0.6f, 2), eye = target + glm::vec3(0, 18, -15.5f) * 2.3f;
    list.camera.view = glm::lookAtLH(eye, target, {0, 1, 0});
    list.camera.projection = glm::perspectiveLH_NO(glm::radians(11.0f), float(kW) / kH, 0.3f, 300.0f);
    list.camera.position = eye;
    list.camera.fogStart = light.fogStart;
    list.camera.fogEnd = light.fogEnd;
    list.camera.sunDir = light.sun;
    list.camera.background = Rgba8{140, 199, 115, 255};
    std::vector<Figure> figures = {
        {"ground", {0, -0.5f, 0}, 0, 1, kGround},
        {"pet_body", {-5, 0, 0}, 200, 2.2f, kGinger},
        {"pet_backpack", {-5, 0.33f * 2.2f, -0.05f * 2.2f}, 200, 2.2f, kGinger},
        {"pet_body", {-3.4f, 0, 1.5f}, 20, 2.2f, kGrey, 0.12f},
        {"dog", {-1.6f, 0, 0}, 30, 1, kBrown},
        {"cat", {0, 0, 0}, -30, 1, kGinger},
        {"fox", {1.6f, 0, 0}, 150, 1, kGinger},
        {"bunny", {3.2f, 0, 0}, 0, 1, kGrey},
        {"bear", {-1, 0, 4}, 90, 1, kBrown},
        {"farmer", {1.5f, 0, 5}, -120, 1, kFarmer},
        {"tree", {5, 0, 9}, 0, 1, kTree},
        {"tree", {-5, 0, 7}, 40, 1, kTree},
    };
    for (const Figure& f : figures) list.meshes.push_back(item(r, f));
    return list;
}

// The menu's stands: figures seen close and from the front, lit over the viewer's shoulder.
render::DrawList standFrame(const render::GlRenderer& r) {
    render::DrawList list;
    list.hasCamera = true;
    glm::vec3 eye(0, 1.6f, 7), target(0, 0.9f, 0);
    list.camera.view = glm::lookAtLH(eye, target, {0, 1, 0});
    list.camera.projection = glm::perspectiveLH_NO(glm::radians(36.0f), float(kW) / kH, 0.3f, 100.0f);
    list.camera.position = eye;
    glm::vec3 fwd = glm::normalize(target - eye), right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    list.camera.sunDir = glm::normalize(-0.35f * right + glm::vec3(0, 0.6f, 0) - 0.75f * fwd);
    list.camera.showcase = 1;
    list.camera.background = Rgba8{250, 230, 200, 255};
    std::vector<Figure> figures = {
        {"dog", {-3, 0, 0}, -20, 1, kBrown},
        {"cat", {-1.5f, 0, 0}, 20, 1, kGinger},
        {"fox", {0, 0, 0}, 0, 1, kGinger},
        {"bunny", {1.5f, 0, 0}, -30, 1, kGrey},
        {"bear", {3, 0, 0}, 10, 1, kBrown},
        {"pet_body", {-1, 0, 2}, -40, 1.5f, kGrey},
        {"farmer", {1.2f, 0, 2.2f}, 30, 0.7f, kFarmer},
    };
    for (const Figure& f : figures) list.meshes.push_back(item(r, f));
    return list;
}

std::vector<uint8_t> loadPng(const std::string& path, int& w, int& h) {
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) return {};
    std::vector<uint8_t> out(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return out;
}

// Draws both frames and compares each with its kept picture; one line per problem.
std::string drawAndCompare() {
    if (!pp::test::haveDisplay()) return "skip: no display to open a GL context on";
    auto window = platform::createWindow();
    std::string problem;
    if (!window->open(kW, kH, "figure looks", false, problem)) return "skip: no GL context: " + problem;
    render::GlRenderer renderer;
    renderer.addMeshes(scenes::buildMeshes());
    if (!renderer.init()) return "renderer: " + renderer.error();
    std::ostringstream report;
    const std::string kept = std::string(PAWPARADE_SOURCE_DIR) + "/tests/render/looks/";
    struct Shot {
        const char* name;
        render::DrawList list;
    };
    for (Shot& shot : std::vector<Shot>{{"field", fieldFrame(renderer)}, {"stand", standFrame(renderer)}}) {
        renderer.render(shot.list, kW, kH, nullptr, render::GlRenderer::Output::Picture);
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        if (!renderer.readPixels(w, h, px)) return "no pixels read back";
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        if (const char* dir = std::getenv("PAWPARADE_SAVE_LOOKS")) {
            std::string err;
            render::writePng(std::string(dir) + "/" + shot.name + ".png", w, h, px, err);
        }
        int kw = 0, kh = 0;
        std::vector<uint8_t> want = loadPng(kept + shot.name + ".png", kw, kh);
        if (want.empty() || kw != w || kh != h) {
            report << shot.name << ": no kept picture of " << w << "x" << h << "\n";
            continue;
        }
        test::PixelDiff d = test::comparePixels(px, want);
        // the same triangles cover the same pixels; light worked out per face instead of per
        // pixel may round a step differently
        if (d.over(3) > long(px.size() / 4 / 500) || d.meanAbs > 0.2)
            report << shot.name << ": " << d.describe() << "\n";
        long drawn = 0;  // and the frame shows something at all
        const Rgba8 bg = shot.list.camera.background;
        for (size_t i = 0; i + 3 < px.size(); i += 4) drawn += px[i] != bg.r || px[i + 1] != bg.g || px[i + 2] != bg.b;
        if (drawn < long(px.size() / 4 / 20)) report << shot.name << ": almost nothing drawn\n";
    }
    return report.str();
}

}  // namespace

TEST(FigureLooks, FiguresOnTheFieldAndOnTheStandsKeepTheirLook) { pp::test::expectCleanDrawing(drawAndCompare); }
