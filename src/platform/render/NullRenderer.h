#pragma once
// The renderer of a run without a window: it knows no mesh (each stands in as the fallback box),
// keeps nothing it is handed and draws nothing, so a frame costs nothing to render.
#include "platform/render/RenderBackend.h"

namespace pp::render {

class NullRenderer : public RenderBackend {
public:
    void addShapes(const std::vector<CustomShape>&) override {}
    bool init() override { return true; }
    const std::string& error() const override { return error_; }
    void addMeshes(const std::vector<MeshData>&) override {}
    uint32_t meshId(const std::string&) const override { return kFallbackMesh; }
    bool hasMesh(const std::string&) const override { return false; }
    uint32_t lowDetailOf(uint32_t mesh) const override { return mesh; }
    void render(const DrawList&, int, int, const GlyphAtlasImage*, Output, float) override {}
    bool readPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    const RenderStats& stats() const override { return stats_; }

private:
    std::string error_;
    RenderStats stats_;
};

}  // namespace pp::render
