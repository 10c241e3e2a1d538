#pragma once
// Draws a DrawList with OpenGL ES 3.0 (WebGL2's feature set): instanced meshes, then blended
// quads back to front, then the screen overlay. Needs a current GL context for every call.
// Every GL object is made at start-up or when a buffer must grow, never per draw.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/InterfaceOverWorld.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/text/TextLayout.h"

namespace pp::render {

class GlRenderer : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The content's own shapes, drawn by quads of `customKind(i)`; given before `init`, which
    // builds them into the shader (later ones are ignored).
    void addShapes(const std::vector<CustomShape>& shapes) override;
    // Compiles the shaders and uploads the built-in meshes; false (and `error()`) on failure.
    bool init() override;
    const std::string& error() const override { return error_; }

    // Meshes by name, uploaded once. A name nobody added draws the fallback box.
    void addMeshes(const std::vector<MeshData>& meshes) override;
    uint32_t meshId(const std::string& name) const override;  // kFallbackMesh when unknown
    bool hasMesh(const std::string& name) const override { return ids_.count(name) > 0; }
    // The mesh's coarser version (its `lowDetail`), or the mesh itself when it has none.
    uint32_t lowDetailOf(uint32_t mesh) const override { return mesh < lowDetail_.size() ? lowDetail_[mesh] : mesh; }

    // Draws one frame laid out for a screen of width x height pixels. Below a `scale` of 1 it is
    // drawn with fewer pixels (`scaledSize`) and stretched over the window, which costs a copy
    // (none for a `HeldWindow`); with `setInterfaceApart` the window's interface is then drawn
    // over the stretched world with every pixel.
    void render(const DrawList& list, int width, int height, const GlyphAtlasImage* atlas, Output out = Output::Window,
                float scale = 1) override;
    // The last offscreen picture's pixels, RGBA, row 0 at the top; false when the last frame
    // went to the window only.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    const RenderStats& stats() const override { return stats_; }
    // Samples a pixel for smooth mesh edges (0 or 1: none; -1: 4 on a GPU, none on a software
    // renderer, where they cost about four times the frame); takes effect before the first frame.
    void setSamples(int n) { samples_ = n; }
    // Whether a scaled frame for the window draws its interface apart where it may. Off by
    // default: on a software rasterizer the sharper text cost more than the pixels saved.
    void setInterfaceApart(bool on) { interfaceApart_ = on; }

private:
    struct GpuMesh {
        uint32_t firstIndex = 0, indexCount = 0;
    };
    struct Impl;
    void uploadMeshes();
    void chooseSamples();
    void bindTarget(int drawW, int drawH, bool offscreen);
    void drawQuads(const std::vector<Quad>& quads, const glm::mat4& viewProj, bool depthTest,
                   size_t drawn = size_t(-1));
    void drawUploadedQuads(const std::vector<Quad>& quads, const glm::mat4& viewProj, size_t from);
    void ensureQuadIndices(size_t quads);
    void useQuadPrograms(const glm::mat4& viewProj, bool depthTest);
    void drawQuadRuns(const std::vector<Quad>& quads, size_t from, size_t to, bool depthTest);
    void uploadAtlas(const GlyphAtlasImage* atlas);
    void uploadInstances();
    void useMeshProgram(const DrawList& list, const glm::mat4& vp);
    void drawMeshBatch(const MeshBatch& b);
    void drawWorld(const DrawList& list, size_t quadsDrawn);
    void drawScreenQuads(const DrawList& list, int width, int height);
    void finishFrame(int width, int height, int drawW, int drawH, Output out, bool offscreen);

    std::unique_ptr<Impl> gl_;
    std::string error_;
    std::unordered_map<std::string, uint32_t> ids_;
    std::vector<MeshData> pending_;  // added before init, uploaded by it
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<GpuMesh> meshes_;
    std::vector<LocalBox> meshBounds_;         // by mesh id
    std::vector<std::string> lowDetailNames_;  // by mesh id
    std::vector<uint32_t> lowDetail_;          // the same, as ids
    bool meshesDirty_ = false;
    std::vector<MeshInstance> instances_;
    std::vector<uint8_t> gpuInstances_;  // the same, packed as the shader reads them
    std::vector<CustomShape> shapes_;
    RenderStats stats_;
    uint32_t atlasRevision_ = ~0u;
    int samples_ = -1;
    bool interfaceApart_ = false;
};

// A unit box with its base at y 0 (the fallback for unknown mesh names).
MeshData fallbackBox();

}  // namespace pp::render
