// Figures small on the screen are drawn with their coarse meshes and read as the same figures:
// the gather picks the coarse mesh for a crowd seen from the match's camera and the full one
// close up, and a figure at its match size looks nearly the same either way.
// PAWPARADE_SAVE_LOOKS=DIR writes the frames drawn, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "../scene/SceneTestUtil.h"
#include "HaveDisplay.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Png.h"
#include "platform/window/Window.h"
#include "render/GlChild.h"
#include "render/PixelCompare.h"
#include "scene/DrawGather.h"
#include "scene/MeshRenderer.h"
#include "scenes/Meshes.h"
#include "scenes/SpriteShapes.h"

using namespace pp;
using render::Rgba8;

namespace {

const char* const kFigures[] = {"pet_body", "dog", "cat", "fox", "bunny", "bear", "farmer"};

// The match's camera: high behind the hero, looking down the field.
constexpr glm::vec3 kCameraOffset{0, 18, -15.5f};
constexpr float kMatchFov = 60, kMatchHeight = 1280;

struct LodFixture : test::WorldFixture {
    std::map<std::string, uint32_t> ids;
    std::map<uint32_t, uint32_t> coarse;
    DrawGather gather{[this](const std::string& name, bool& known) {
                          auto it = ids.find(name);
                          known = it != ids.end();
                          return known ? it->second : 0u;
                      },
                      scenes::spriteShape, scenes::effectLook, nullptr, scenes::lighting()};
    render::DrawList list;

    LodFixture() {
        for (const render::MeshData& m : scenes::buildMeshes()) ids.emplace(m.name, uint32_t(ids.size() + 1));
        for (const render::MeshData& m : scenes::buildMeshes())
            if (!m.lowDetail.empty()) coarse[ids.at(m.name)] = ids.at(m.lowDetail);
        gather.setLowDetail([this](uint32_t mesh) { return coarse.count(mesh) ? coarse.at(mesh) : mesh; });
        world.setScreenSize({720, kMatchHeight});
        addMainCamera(kCameraOffset, {std::atan2(18.0f, 15.5f) * 57.29578f, 0, 0});
    }
    std::string drawnAs(const std::string& mesh, vec3 at) {
        ObjectRef r = world.create(mesh);
        obj(r).setPosition(at);
        auto& m = obj(r).add<MeshRenderer>();
        m.mesh = mesh;
        m.materials = {Material{"body", {}}, Material{"trim", {}}, Material{"eyes", {}}, Material{"more", {}}};
        scenes::meshBounds(mesh, m.boundsCenter, m.boundsSize);
        list = {};
        gather.gather(world, list);
        obj(r).setActive(false);
        if (list.meshes.size() != 1) return "drawn " + std::to_string(list.meshes.size()) + " times";
        for (auto& [name, id] : ids)
            if (id == list.meshes[0].mesh) return name;
        return "?";
    }
};

}  // namespace

TEST(LowDetail, TheGatherDrawsFiguresCoarseWhereTheyAreSmallOnTheScreen) {
    LodFixture f;
    struct Case {
        const char* mesh;
        vec3 at;
        const char* drawnAs;
    } cases[] = {
        // where the hero's crowd walks, under the match's camera
        {"pet_body", {0, 0, 0}, "pet_body_far"},
        {"pet_body", {3, 0, 4}, "pet_body_far"},
        // right under the camera, as big as a figure on show
        {"pet_body", {0, 14, -11}, "pet_body"},
        {"dog", {0, 0, 0}, "dog"},
        {"farmer", {2, 0, 3}, "farmer"},
        // leaders and farmers far up the field
        {"fox", {0, 0, 30}, "fox_far"},
        {"farmer", {-6, 0, 30}, "farmer_far"},
        // a mesh with no coarse version stays itself
        {"tree", {0, 0, 30}, "tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y) + "," +
                     std::to_string(c.at.z));
        EXPECT_EQ(f.drawnAs(c.mesh, c.at), c.drawnAs);
    }
}

TEST(LowDetail, EveryFigureHasACoarseVersionOfAboutAThirdItsTrianglesInTheSameSlots) {
    std::map<std::string, render::MeshData> byName;
    for (auto& m : scenes::buildMeshes()) byName.emplace(m.name, m);
    for (const char* name : kFigures) {
        SCOPED_TRACE(name);
        const render::MeshData& near = byName.at(name);
        ASSERT_TRUE(byName.count(near.lowDetail)) << "no coarse version";
        const render::MeshData& far = byName.at(near.lowDetail);
        EXPECT_TRUE(far.lowDetail.empty());
        double share = double(far.indices.size()) / double(near.indices.size());
        EXPECT_LE(share, 0.45);
        EXPECT_GE(share, 0.2);
        // fewer vertices than corners: faces share them
        EXPECT_LT(far.vertices.size(), far.indices.size() * 2 / 3);
        std::set<int> nearSlots, farSlots;
        for (auto& v : near.vertices) nearSlots.insert(v.slot);
        for (auto& v : far.vertices) farSlots.insert(v.slot);
        EXPECT_EQ(farSlots, nearSlots);
        EXPECT_NEAR(far.maxY - far.minY, near.maxY - near.minY, 0.08f * (near.maxY - near.minY)) << "as tall";
    }
}

namespace {

constexpr int kCell = 96;  // a figure's frame; pixels as on a 720 x 1280 match screen

const std::vector<Rgba8> kSkin{{230, 120, 40, 255}, {60, 120, 200, 255}, {250, 245, 235, 255}, {25, 20, 20, 255}};
const std::vector<Rgba8> kFarmerSkin{
    {50, 90, 170, 255}, {200, 60, 50, 255}, {240, 190, 150, 255}, {230, 200, 110, 255}};

// One figure turned `yaw` degrees (a pet with its backpack), fine or `coarse`, seen by the match's
// camera from where the hero's crowd walks or from as far as it turns coarse, whichever is
// farther; the view narrowed to the cell around it.
render::DrawList figureFrame(const render::GlRenderer& r, const std::string& name, bool coarse, float yaw) {
    render::DrawList list;
    list.hasCamera = true;
    render::Lighting light = scenes::lighting();
    const float pixelsPerUnit = 0.5f * kMatchHeight / std::tan(glm::radians(kMatchFov / 2));
    vec3 centre, size;
    scenes::meshBounds(name, centre, size);
    float distance =
        std::max(glm::length(kCameraOffset), glm::length(size) * pixelsPerUnit / (0.9f * DrawGather::kLowDetailPixels));
    glm::vec3 target = centre, eye = target + glm::normalize(kCameraOffset) * distance;
    list.camera.view = glm::lookAtLH(eye, target, {0, 1, 0});
    float fov = 2 * std::atan(std::tan(glm::radians(kMatchFov / 2)) * float(kCell) / kMatchHeight);
    list.camera.projection = glm::perspectiveLH_NO(fov, 1.0f, 0.3f, 300.0f);
    list.camera.position = eye;
    list.camera.fogStart = light.fogStart;
    list.camera.fogEnd = light.fogEnd;
    list.camera.sunDir = light.sun;
    list.camera.background = Rgba8{110, 190, 70, 255};
    const glm::mat4 turned = glm::rotate(glm::mat4(1), glm::radians(yaw), {0, 1, 0});
    auto part = [&](const std::string& mesh, glm::vec3 at, const std::vector<Rgba8>& slots) {
        render::MeshItem it;
        it.mesh = coarse ? r.lowDetailOf(r.meshId(mesh)) : r.meshId(mesh);
        it.instance.model = turned * glm::translate(glm::mat4(1), at);
        for (size_t s = 0; s < 4; ++s) it.instance.slots[s] = slots[std::min(s, slots.size() - 1)];
        list.meshes.push_back(it);
    };
    part(name, {0, 0, 0}, name == "farmer" ? kFarmerSkin : kSkin);
    if (name == "pet_body") part("pet_backpack", {0, 0.3f, -0.2f}, {kSkin[1]});
    return list;
}

struct Looks {
    long covered = 0;    // pixels off the background
    glm::dvec3 mean{0};  // their mean colour
};

Looks looksOf(const std::vector<uint8_t>& px, Rgba8 bg) {
    Looks l;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] != bg.r || px[i + 1] != bg.g || px[i + 2] != bg.b) {
            ++l.covered;
            l.mean += glm::dvec3(px[i], px[i + 1], px[i + 2]);
        }
    if (l.covered) l.mean /= double(l.covered);
    return l;
}

constexpr float kYaws[] = {0, 150, 250};

std::string drawBothWays() {
    if (!pp::test::haveDisplay()) return "skip: no display to open a GL context on";
    auto window = platform::createWindow();
    std::string problem;
    if (!window->open(kCell, kCell, "coarse figures", false, problem)) return "skip: no GL context: " + problem;
    render::GlRenderer renderer;
    renderer.addMeshes(scenes::buildMeshes());
    if (!renderer.init()) return "renderer: " + renderer.error();
    // every frame drawn, a row a figure, fine and coarse side by side, to look at
    const int sheetW = kCell * 2 * int(std::size(kYaws)), sheetH = kCell * int(std::size(kFigures));
    std::vector<uint8_t> sheet(size_t(sheetW) * size_t(sheetH) * 4, 255);
    std::ostringstream report;
    for (size_t row = 0; row < std::size(kFigures); ++row) {
        const std::string name = kFigures[row];
        if (renderer.lowDetailOf(renderer.meshId(name)) != renderer.meshId(name + "_far"))
            report << name << ": the renderer does not know its coarse version\n";
        for (size_t y = 0; y < std::size(kYaws); ++y) {
            std::vector<uint8_t> frames[2];
            for (int k = 0; k < 2; ++k) {
                render::DrawList list = figureFrame(renderer, name, k == 1, kYaws[y]);
                renderer.render(list, kCell, kCell, nullptr, render::GlRenderer::Output::Picture);
                int w = 0, h = 0;
                if (!renderer.readPixels(w, h, frames[k]) || w != kCell || h != kCell) return "no pixels read back";
                for (int line = 0; line < kCell; ++line)
                    std::copy_n(
                        &frames[k][size_t(line) * kCell * 4], kCell * 4,
                        &sheet[((row * kCell + size_t(line)) * size_t(sheetW) + (y * 2 + size_t(k)) * kCell) * 4]);
            }
            const Rgba8 bg{110, 190, 70, 255};
            Looks a = looksOf(frames[0], bg), b = looksOf(frames[1], bg);
            test::PixelDiff d = test::comparePixels(frames[0], frames[1]);
            std::ostringstream what;
            what << name << " turned " << kYaws[y] << ": ";
            // the same outline within a pixel's rim, the same colours overall
            if (a.covered < 200) report << what.str() << "hardly drawn (" << a.covered << " pixels)\n";
            if (std::abs(double(b.covered - a.covered)) > 0.12 * double(a.covered))
                report << what.str() << "covers " << b.covered << " pixels coarse, " << a.covered << " fine\n";
            if (glm::length(b.mean - a.mean) > 20)
                report << what.str() << "mean colour moves by " << glm::length(b.mean - a.mean) << "\n";
            // and seen a little coarser, as the eye takes in a figure this small, nearly the same
            test::PixelDiff blocks = test::comparePixels(test::blockMeans(frames[0], kCell, kCell, 4),
                                                         test::blockMeans(frames[1], kCell, kCell, 4));
            if (d.meanAbs > 3.5 || blocks.largest > 110 || blocks.over(24) * 16 > a.covered * 3 / 5)
                report << what.str() << d.describe() << "; in blocks of 4 x 4: " << blocks.describe() << "\n";
        }
    }
    if (const char* dir = std::getenv("PAWPARADE_SAVE_LOOKS")) {
        std::string err;
        const int zoom = 3;  // each pixel a block, to see the faces
        std::vector<uint8_t> big(sheet.size() * zoom * zoom);
        for (int y = 0; y < sheetH * zoom; ++y)
            for (int x = 0; x < sheetW * zoom; ++x)
                std::copy_n(&sheet[(size_t(y / zoom) * size_t(sheetW) + size_t(x / zoom)) * 4], 4,
                            &big[(size_t(y) * size_t(sheetW * zoom) + size_t(x)) * 4]);
        render::writePng(std::string(dir) + "/coarse_and_fine.png", sheetW * zoom, sheetH * zoom, big, err);
    }
    return report.str();
}

}  // namespace

TEST(LowDetail, AFigureAtItsMatchSizeLooksTheSameCoarseAsFine) { pp::test::expectCleanDrawing(drawBothWays); }
