#pragma once
// What the frame driver draws with: the GL renderer in a window, the null renderer in a run
// without one. The same calls either way, so every run plays the same frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/MeshData.h"
#include "platform/render/text/TextLayout.h"

namespace pp::render {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // The content's own shapes, drawn by quads of `customKind(i)`; given before `init`.
    virtual void addShapes(const std::vector<CustomShape>& shapes) = 0;
    // Gets ready to draw; false (and `error()`) on failure.
    virtual bool init() = 0;
    virtual const std::string& error() const = 0;

    // Meshes by name. A name nobody added draws the fallback box (kFallbackMesh).
    virtual void addMeshes(const std::vector<MeshData>& meshes) = 0;
    virtual uint32_t meshId(const std::string& name) const = 0;
    virtual bool hasMesh(const std::string& name) const = 0;
    // The mesh's coarser version, or the mesh itself when it has none.
    virtual uint32_t lowDetailOf(uint32_t mesh) const = 0;
    static constexpr uint32_t kFallbackMesh = 0;

    // Where a frame goes: straight into the window's own framebuffer; into an offscreen picture
    // that `readPixels` reads back; or both, the picture copied once onto the window.
    // `HeldWindow`: straight into a window whose surface holds only the scaled pixels (the system
    // stretches them over the screen).
    enum class Output { Window, Picture, PictureAndWindow, HeldWindow };
    // Draws one frame laid out for a screen of width x height pixels, with fewer pixels below a
    // `scale` of 1.
    virtual void render(const DrawList& list, int width, int height, const GlyphAtlasImage* atlas,
                        Output out = Output::Window, float scale = 1) = 0;
    // The last offscreen picture's pixels, RGBA, row 0 at the top; false when there is none.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    virtual const RenderStats& stats() const = 0;
};

}  // namespace pp::render
