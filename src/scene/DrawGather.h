#pragma once
// Gathers one frame's draw list from the world's renderer data: meshes, sprites, images, 3D and
// flat text, particle bursts, blob shadows and the camera. The list names no component type,
// so the renderer stays ignorant of the scene; the looks of shapes, effects and light are the
// content's, handed in as lookups.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/CrowdThinning.h"
#include "platform/render/DrawList.h"
#include "platform/render/ShapeStyle.h"
#include "platform/render/text/TextLayout.h"
#include "scene/ObjectRef.h"
#include "scene/TextFit.h"
#include "scene/Types.h"

namespace pp {

class World;
class SceneObject;
class MeshRenderer;
class CircleCollider;
class Renderer;
class SpriteRenderer;
class UIText;
class ScreenImage;
class ParticleEffect;
struct DrawFigure;

class DrawGather {
public:
    // Mesh id by name; `known` false when the renderer has no such mesh (a box stands in).
    using MeshLookup = std::function<uint32_t(const std::string& name, bool& known)>;

    DrawGather(MeshLookup meshes, render::ShapeLookup shapes, render::EffectLookup effects,
               render::TextEngine* text = nullptr, render::Lighting light = {});

    // A mesh with a coarser version of itself (`coarser` gives its id, or the mesh's own when it
    // has none) is drawn coarse where its bounds come out smaller than `belowPixels` across on the
    // screen: far off, or in a wide view.
    using LowDetailLookup = std::function<uint32_t(uint32_t mesh)>;
    static constexpr float kLowDetailPixels = 72;
    void setLowDetail(LowDetailLookup coarser, float belowPixels = kLowDetailPixels) {
        coarser_ = std::move(coarser);
        lowDetailPixels_ = belowPixels;
    }

    void gather(const World& world, render::DrawList& out);
    void setTextEngine(render::TextEngine* text) {
        text_ = text;
        layouts_.clear();
        fits_.clear();
    }
    // Laid-out text, cached by string (layouts are costly; labels change rarely).
    const render::TextBlock* layout(const std::string& text);
    // The labels the last gather drew, each with the gather order (`Quad::seq`) its glyphs carry.
    struct DrawnLabel {
        ObjectRef object;
        uint32_t seq = 0;
    };
    const std::vector<DrawnLabel>& drawnLabels() const { return drawnLabels_; }

private:
    struct Frame;  // one frame's camera, view volume and output, shared by the gatherers below

    void gatherCamera(const World& world, render::DrawList& out);
    void gatherObject(Frame& f, const SceneObject& o);
    void gatherMesh(Frame& f, const SceneObject& o, const glm::mat4& m, const MeshRenderer& mr, DrawFigure& figure,
                    bool& figureFound);
    void gatherBubble(Frame& f, const SceneObject& o, const MeshRenderer& mr, glm::vec3 center, float scale);
    void gatherShadow(Frame& f, const SceneObject& o, const glm::mat4& m, const CircleCollider& cc);
    void gatherSprite(Frame& f, const glm::mat4& m, const Renderer& r, const render::ShapeStyle& style, Color color,
                      float fill);
    void gatherWorldText(Frame& f, const SceneObject& o, const glm::mat4& m, const std::string& text, float em,
                         Color color, int order, bool overField, const SpriteRenderer* field);
    void gatherScreenText(Frame& f, const glm::mat4& m, const UIText& ui);
    void gatherScreenImage(Frame& f, const ScreenImage& im);
    void gatherParticles(Frame& f, const SceneObject& o, const glm::mat4& m, const ParticleEffect& pe);
    // A shape with its icon and letter, `toward` the viewer from its plane.
    void addShape(std::vector<render::Quad>& out, glm::vec3 center, glm::vec3 ax, glm::vec3 ay, glm::vec3 toward,
                  const render::ShapeStyle& style, Color color, float fill, int order, float depth, uint32_t& seq);
    void thinCrowds(Frame& f);

    static float strideOf(const DrawFigure& f);
    void animate(const DrawFigure& f, const SceneObject& o, const glm::mat4& model, float now,
                 render::MeshInstance& inst);
    const render::ShapeStyle& shape(const std::string& sprite);
    const render::EffectLook& effect(const std::string& name);
    const FittedText& fitted(const std::string& text, float em, glm::vec2 room, float minEm);

    MeshLookup meshes_;
    LowDetailLookup coarser_;
    float lowDetailPixels_ = kLowDetailPixels;
    render::ShapeLookup shapes_;
    render::EffectLookup effects_;
    render::TextEngine* text_;
    render::Lighting light_;
    std::unordered_map<std::string, render::ShapeStyle> shapeCache_;
    std::unordered_map<std::string, render::EffectLook> effectCache_;
    std::unordered_map<std::string, render::TextBlock> layouts_;
    std::unordered_map<std::string, FittedText> fits_;  // captions fitted to their holders
    uint32_t atlasGeneration_ = 0;
    std::vector<DrawnLabel> drawnLabels_;
    // this frame's shield bubbles and blob shadows, for thinning packed crowds; kept from frame to frame
    std::vector<render::CrowdMember> bubbles_, shadows_;
    std::vector<bool> dropped_;
};

}  // namespace pp
