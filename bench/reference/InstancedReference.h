#pragma once
// The yardstick for every drawing figure: a minimal instanced program of about a busy match's
// size (2,700 instances of a 90-triangle mesh in one draw call, plain per-pixel lighting, a
// 720 x 1280 target), with its own hidden window and GL context. A benchmark divides a frame's
// cost by this program's frame in the same run, so its figure holds on any machine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pp::bench {

class InstancedReference {
public:
    static constexpr int kInstances = 2700;
    static constexpr int kMeshTriangles = 90;

    InstancedReference();
    ~InstancedReference();
    InstancedReference(const InstancedReference&) = delete;
    InstancedReference& operator=(const InstancedReference&) = delete;

    // Opens the window and builds what it draws; false with `error` without a display or GL.
    // The context current before the call is current again after it.
    bool open(int width, int height, std::string& error);
    // Draws one frame and waits until the GPU is done; milliseconds of wall time. Leaves the
    // caller's context current.
    double frame();
    // The last frame, top row first (RGBA), for a look at what is measured.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba);

    long triangles() const { return long(kInstances) * kMeshTriangles; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pp::bench
