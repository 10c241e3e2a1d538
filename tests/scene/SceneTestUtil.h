#pragma once
// A small world that steps frames by hand, for tests of any layer.
#include <string>
#include <vector>

#include "base/Log.h"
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
    void stepSeconds(float s) { step(int(s / dt + 0.5f)); }
    SceneObject& obj(ObjectRef r) { return *world.resolve(r); }
};

}  // namespace pp::test
