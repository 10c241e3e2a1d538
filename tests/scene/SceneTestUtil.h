#pragma once
// A small world that steps frames by hand, for tests of any layer.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Log.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/SceneBuilder.h"
#include "scene/World.h"

namespace pp::test {

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink(nullptr); }
    int count(const std::string& part) const {
        int n = 0;
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

struct WorldFixture {
    World world;
    float dt = 1.0f / 60.0f;
    WorldFixture() { world.makeCurrent(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(dt);
    }
    void stepSeconds(float s) { step(int(std::lround(s / dt))); }
    // The live object behind `r`; a handle to nothing fails the test (gtest reports the throw)
    // instead of crashing the whole run.
    SceneObject& obj(ObjectRef r) {
        SceneObject* o = world.resolve(r);
        if (!o) throw std::logic_error("the test used a handle to no live object");
        return *o;
    }
    // The "Main Camera" rays and visibility go through, at `at` turned by `eulerDeg`.
    ObjectRef addMainCamera(vec3 at = {0, 0, -10}, vec3 eulerDeg = {0, 0, 0}) {
        ObjectRef cam = world.create("Main Camera");
        obj(cam).setTag("MainCamera");
        obj(cam).setLocalPosition(at);
        obj(cam).setLocalEulerAngles(eulerDeg);
        obj(cam).add<Camera>();
        return cam;
    }
    // A pressable interface button under `parent`: tagged "Button", on the interface layer, hit
    // through a box of `size`.
    static ObjectRef button(SceneBuilder& b, const std::string& name, ObjectRef parent, vec3 at,
                            vec3 size = {0.8f, 0.8f, 0.2f}) {
        return b.object(name, parent)
            .at(at)
            .tag("Button")
            .layer(World::kLayerUI)
            .add<BoxCollider>([size](BoxCollider& c) { c.size = size; });
    }
};

}  // namespace pp::test
