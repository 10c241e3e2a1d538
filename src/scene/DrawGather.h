#pragma once
// Gathers one frame's draw list from the world's renderer data: meshes, sprites, images, 3D and
// flat text, particle bursts, blob shadows and the camera. The list names no component type,
// so the renderer stays ignorant of the scene.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/render/DrawList.h"
#include "platform/render/ShapeStyle.h"
#include "platform/render/text/TextLayout.h"
#include "scene/ObjectRef.h"

namespace pp {

class World;
class SceneObject;
struct DrawFigure;

class DrawGather {
public:
    // Mesh id by name; `known` false when the renderer has no such mesh (a box stands in).
    using MeshLookup = std::function<uint32_t(const std::string& name, bool& known)>;

    DrawGather(MeshLookup meshes, render::ShapeLookup shapes, render::EffectLookup effects,
               render::TextEngine* text = nullptr);

    void gather(const World& world, render::DrawList& out);
    void setTextEngine(render::TextEngine* text) {
        text_ = text;
        layouts_.clear();
    }
    render::TextEngine* textEngine() const { return text_; }
    // Laid-out text, cached by string (layouts are costly; labels change rarely).
    const render::TextBlock* layout(const std::string& text);

private:
    struct Burst {
        int playCount = -1;
        double start = 0;
        bool wasPlaying = false;
        uint32_t seenFrame = 0;
    };
    // How far a walking figure's root is into its stride this frame (0 standing, 1 walking).
    struct Stride {
        glm::vec3 last{0};
        float at = 0, speed = 0, blend = 0, blendAt = 0;
        bool known = false;
        uint32_t seenFrame = 0;
    };
    float strideOf(const DrawFigure& f, float now);
    void animate(const DrawFigure& f, const SceneObject& o, const glm::mat4& model, float now,
                 render::MeshInstance& inst);
    const render::ShapeStyle& shape(const std::string& sprite);
    const render::EffectLook& effect(const std::string& name);

    MeshLookup meshes_;
    render::ShapeLookup shapes_;
    render::EffectLookup effects_;
    render::TextEngine* text_;
    std::unordered_map<std::string, render::ShapeStyle> shapeCache_;
    std::unordered_map<std::string, render::EffectLook> effectCache_;
    std::unordered_map<std::string, render::TextBlock> layouts_;
    uint32_t atlasGeneration_ = 0;
    std::unordered_map<ObjectRef, Burst> bursts_;
    std::unordered_map<ObjectRef, Stride> strides_;
    uint32_t frame_ = 0;
};

}  // namespace pp
