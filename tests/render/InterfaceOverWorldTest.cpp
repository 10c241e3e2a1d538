// The interface may be drawn over a finished world only where no mesh comes nearer the camera
// than any corner of it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/InterfaceOverWorld.h"

using namespace pp::render;

namespace {

const LocalBox kUnitBox{{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}};

Quad interfaceQuad(glm::vec3 center, glm::vec3 axisY) {
    Quad q;
    q.center = center;
    q.axisX = {0.5f, 0, 0};
    q.axisY = axisY;
    q.pass = 1;
    return q;
}

// The camera at the origin looking along +z; one interface quad two units ahead.
DrawList frame(const glm::mat4& model, const Quad& ui) {
    DrawList list;
    list.hasCamera = true;
    list.camera.view = glm::mat4(1);
    list.camera.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    Quad world;
    world.center = {0, 0, 30};
    list.quads = {world, ui};
    MeshItem m;
    m.mesh = 1;
    m.instance.model = model;
    list.meshes.push_back(m);
    return list;
}

glm::mat4 at(float z, glm::vec3 scale = glm::vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1), {0, 0, z}), scale);
}

}  // namespace

TEST(InterfaceOverWorld, OnlyWhereNoMeshComesNearerThanTheInterface) {
    const Quad flat = interfaceQuad({0, 0, 2}, {0, 0.5f, 0});
    const Quad tilted = interfaceQuad({0, 0, 2}, {0, 0.5f, 2});  // its far edge 4 units ahead
    struct Case {
        const char* what;
        glm::mat4 model;
        Quad ui;
        bool apart;
    } cases[] = {
        {"a mesh far beyond", at(10), flat, true},
        {"a mesh between the camera and the interface", at(1.2f), flat, false},
        {"a mesh whose near face reaches in front of the interface", at(2.4f), flat, false},
        {"a mesh behind the camera", at(-5), flat, true},
        {"a mesh beyond the middle of a tilted quad but not its far edge", at(4), tilted, false},
        {"a mesh beyond a tilted quad's far edge", at(5), tilted, true},
        {"a mesh stretched toward the camera", at(8, {1, 1, 12}), flat, false},
        // a floor below the view (its top face 3 units down) running on under and behind the camera:
        // the nearest of it in view is about 3 / tan 30 = 5.2 ahead
        {"a floor that runs on under the camera", at(0, {100, 1, 100}) * glm::translate(glm::mat4(1), {0, -4, 0}), flat,
         true},
        {"a floor that runs on under the camera and rises into view in front of the interface",
         at(0, {100, 1, 100}) * glm::translate(glm::mat4(1), {0, -1.2f, 0}), flat, false},
        {"a mesh turned so that its length points at the camera",
         glm::rotate(at(8), glm::radians(-90.0f), {1, 0, 0}) * glm::scale(glm::mat4(1), {1, 12, 1}), flat, false},
    };
    const LocalBox bounds[] = {kUnitBox, kUnitBox};
    for (const Case& c : cases) {
        DrawList list = frame(c.model, c.ui);
        EXPECT_EQ(interfaceInFront(list, bounds, firstInterfaceQuad(list.quads)), c.apart) << c.what;
    }
}

TEST(InterfaceOverWorld, AFrameWithoutInterfaceQuadsOrWithAnUnknownMeshIsJudgedToo) {
    const LocalBox bounds[] = {kUnitBox, {{0, 0, 0}, {0, 0, 0}}};
    DrawList list = frame(at(1.2f), interfaceQuad({0, 0, 2}, {0, 0.5f, 0}));
    list.quads.pop_back();
    EXPECT_EQ(firstInterfaceQuad(list.quads), 1u);
    EXPECT_TRUE(interfaceInFront(list, bounds, 1)) << "nothing of the interface to hide";
    // a mesh id past the end stands as the first mesh (the fallback box), here reaching in front
    list = frame(at(2.4f), interfaceQuad({0, 0, 2}, {0, 0.5f, 0}));
    list.meshes[0].mesh = 7;
    EXPECT_FALSE(interfaceInFront(list, bounds, firstInterfaceQuad(list.quads)));
}
