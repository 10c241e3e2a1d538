// Index of this file (search for "[SECTION]"):
//   colours and room
//   figures and lookups
//   the frame and the camera
//   objects
//   screen text, images and particles

#include "scene/DrawGather.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "base/Hash.h"
#include "platform/render/CrowdThinning.h"
#include "platform/render/TextQuads.h"
#include "scene/Animation.h"
#include "scene/Camera.h"
#include "scene/CircleCollider.h"
#include "scene/Frustum.h"
#include "scene/Image.h"
#include "scene/InputField.h"
#include "scene/MeshRenderer.h"
#include "scene/ParticleEffect.h"
#include "scene/Rigidbody.h"
#include "scene/ScreenImage.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextFit.h"
#include "scene/TextMesh.h"
#include "scene/UIText.h"
#include "scene/World.h"

namespace pp {

using render::Quad;
using render::QuadKind;
using render::Rgba8;

// ----- [SECTION] colours and room

namespace {

Rgba8 rgba(const Color& c) { return render::toRgba8(c.r, c.g, c.b, c.a); }
Rgba8 withAlpha(Rgba8 c, float a) {
    c.a = uint8_t(std::clamp(float(c.a) * a, 0.0f, 255.0f));
    return c;
}

float unit(uint32_t h) { return float(h & 0xffffff) / float(0xffffff); }

// An icon colour that stands out from the shape it sits on: a light icon on a light button turns dark.
Rgba8 legibleOn(Rgba8 icon, const Color& under) {
    float lumUnder = 0.3f * under.r + 0.59f * under.g + 0.11f * under.b;
    float lumIcon = (0.3f * float(icon.r) + 0.59f * float(icon.g) + 0.11f * float(icon.b)) / 255.0f;
    if (std::fabs(lumUnder - lumIcon) > 0.3f) return icon;
    return lumUnder > 0.5f ? Rgba8{62, 39, 35, icon.a} : Rgba8{255, 255, 255, icon.a};
}

// Text on a shape of about its own brightness turns dark or light so that it reads.
Color contrastOn(Color text, const Color& under) {
    float lt = 0.3f * text.r + 0.59f * text.g + 0.11f * text.b;
    float lu = 0.3f * under.r + 0.59f * under.g + 0.11f * under.b;
    if (under.a < 0.5f || std::fabs(lt - lu) > 0.3f) return text;
    return lu > 0.5f ? Color{0.16f, 0.1f, 0.08f, text.a} : Color{1, 1, 1, text.a};
}

// A caption sitting on a button or panel shrinks to fit inside it (long words in some languages).
// The room a caption has on the button or panel it sits on (its parent's picture), in its own
// units; false for a label beside its holder rather than on it.
bool roomOnHolder(const SceneObject& label, glm::vec2& room) {
    SceneObject* holder = label.parent().get();
    if (!holder) return false;
    auto* sprite = holder->get<SpriteRenderer>();
    if (!sprite || sprite->sprite.empty()) return false;
    vec3 at = label.localPosition();
    vec3 size = sprite->boundsSize;
    if (std::fabs(at.x) > 0.25f * size.x || std::fabs(at.y) > 0.25f * size.y) return false;
    vec3 scale = label.localScale();
    room = {0.88f * size.x / std::max(0.01f, scale.x), 0.8f * size.y / std::max(0.01f, scale.y)};
    return true;
}

}  // namespace

// A moving figure's animation: the Animation that moves an object is its own or the nearest one
// above it (a worn skin's parts move with the skin); all parts of one figure take their timing
// from its root, so an accessory stays on the head and a backpack on the back.
struct DrawFigure {
    const Animation* anim = nullptr;
    const SceneObject* owner = nullptr;  // the object carrying `anim`
    const SceneObject* root = nullptr;   // the figure: its walking body, else its topmost animated object
    const Rigidbody* body = nullptr;     // the root's body, when it walks the field
};

// ----- [SECTION] figures and lookups

namespace {

DrawFigure figureOf(const SceneObject& o) {
    DrawFigure f;
    for (const SceneObject* p = &o; p; p = p->parent().get())
        if (const auto* a = p->get<Animation>()) {
            f.anim = a->enabled ? a : nullptr;
            f.owner = p;
            break;
        }
    if (!f.anim) return f;
    f.root = f.owner;
    for (const SceneObject* p = f.owner; p; p = p->parent().get()) {
        if (const auto* body = p->get<Rigidbody>()) {
            f.root = p;
            f.body = body;
            break;
        }
        if (p->get<Animation>()) f.root = p;
    }
    return f;
}

constexpr float kFarAway = 400;  // objects parked this far from the camera are out of the game

// The crowd an object is of: the objects under one parent (its slot; ~0 for those at the top).
uint32_t crowdOf(const SceneObject& o) {
    const SceneObject* p = o.parent().get();
    return p ? p->ref().slot : ~0u;
}

}  // namespace

DrawGather::DrawGather(MeshLookup meshes, render::ShapeLookup shapes, render::EffectLookup effects,
                       render::TextEngine* text, render::Lighting light)
    : meshes_(std::move(meshes)),
      shapes_(std::move(shapes)),
      effects_(std::move(effects)),
      text_(text),
      light_(light) {}

const render::ShapeStyle& DrawGather::shape(const std::string& sprite) {
    auto it = shapeCache_.find(sprite);
    if (it != shapeCache_.end()) return it->second;
    return shapeCache_.emplace(sprite, shapes_ ? shapes_(sprite) : render::ShapeStyle{}).first->second;
}

const render::EffectLook& DrawGather::effect(const std::string& name) {
    auto it = effectCache_.find(name);
    if (it != effectCache_.end()) return it->second;
    return effectCache_.emplace(name, effects_ ? effects_(name) : render::EffectLook{}).first->second;
}

const render::TextBlock* DrawGather::layout(const std::string& text) {
    if (!text_ || text.empty()) return nullptr;
    if (text_->atlas().generation != atlasGeneration_) {  // the atlas grew: cached uv are stale
        layouts_.clear();
        atlasGeneration_ = text_->atlas().generation;
    }
    auto it = layouts_.find(text);
    if (it != layouts_.end()) return &it->second;
    if (layouts_.size() > 4096) layouts_.clear();  // a run of ever-new strings (timers) stays bounded
    return &layouts_.emplace(text, text_->layout(text, render::TextAlign::Center)).first->second;
}

const FittedText& DrawGather::fitted(const std::string& text, float em, glm::vec2 room, float minEm) {
    std::string key = text;
    for (float v : {em, room.x, room.y, minEm}) key += "\x1f" + std::to_string(v);
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    if (fits_.size() > 1024) fits_.clear();  // ever-new captions (counts) stay bounded
    FittedText fit = text_ ? fitText(*text_, text, em, room.x, room.y, minEm) : FittedText{text, em};
    return fits_.emplace(std::move(key), std::move(fit)).first->second;
}

// How far a figure is into its stride: a body's as the world measured it; decor carrying its
// own walk walks in place; a worn skin away from a body (on a stand) stands.
float DrawGather::strideOf(const DrawFigure& f) {
    if (f.body) return f.body->stride.blend();
    return f.owner->get<MeshRenderer>() ? 1.0f : 0.0f;
}

void DrawGather::animate(const DrawFigure& f, const SceneObject& o, const glm::mat4& m, float now,
                         render::MeshInstance& inst) {
    const Animation& a = *f.anim;
    // figures on their own phases, so a crowd does not step in lockstep
    uint32_t h = hashMix(f.root->ref().slot * 2654435761u + f.root->ref().gen);
    float t = now * std::max(0.0f, a.speed) + unit(h) * 10;
    if (a.clip == "walk") {
        const glm::mat4 root = f.root->localToWorld();
        if (f.root != &o) {
            glm::vec3 up = glm::vec3(m[1]);
            float upLen = glm::length(up);
            glm::vec3 rootUp = glm::normalize(glm::vec3(root[1]));
            if (upLen > 1e-6f) inst.motion.y = glm::dot(glm::vec3(m[3]) - glm::vec3(root[3]), rootUp) / upLen;
        }
        float w = strideOf(f);
        if (w <= 0) return;
        // waddle: a sway that grows toward the head (each vertex's bend weight, measured from
        // the figure's feet), and a small hop a step along the figure's up
        inst.motion.x = 0.16f * w * std::sin(t * 11);
        glm::vec3 hop = glm::vec3(root[1]) * (0.07f * w * std::fabs(std::sin(t * 11)));
        inst.model = glm::translate(glm::mat4(1), hop) * inst.model;
    } else if (a.clip == "spin" || a.clip == "turn") {
        inst.model = inst.model * glm::rotate(glm::mat4(1), t * 1.5f, {0, 1, 0});
    } else if (a.clip == "hover" || a.clip == "bob") {
        inst.model = inst.model *
                     glm::translate(glm::mat4(1), glm::vec3(0, 0.25f * (0.5f + 0.5f * std::sin(t * 3)), 0)) *
                     glm::rotate(glm::mat4(1), t * 1.2f, {0, 1, 0});
    }
}

struct DrawGather::Frame {
    const World& world;
    render::DrawList& out;
    float now = 0;
    glm::mat4 view{1}, proj{1};
    Frustum frustum{};
    glm::vec3 camPos{0}, camRight{1, 0, 0}, camUp{0, 1, 0};  // camera-facing quads lie along these
    uint32_t seq = 0;                                        // gather order, the last tie-break
    float pixelsPerUnit = 0;                                 // on the screen, a unit away along the view
    float depthOf(glm::vec3 p) const { return (view * glm::vec4(p, 1)).z; }
    // The smallest readable em (world units) at `p`, from the width of the interface's 9:16
    // column on this screen (all of a portrait one).
    float minimumEmAt(glm::vec3 p) const {
        const vec2 screen = world.screenSize();
        if (!(screen.x > 0) || !(screen.y > 0)) return 0;
        const float viewWidth = 2 * std::max(0.01f, depthOf(p)) / std::max(1e-4f, proj[0][0]);
        const float column = std::min(viewWidth, viewWidth * (screen.y * 9 / 16) / screen.x);
        return minimumEm(column);
    }
};

// ----- [SECTION] the frame and the camera

void DrawGather::gather(const World& world, render::DrawList& out) {
    out.clear();
    drawnLabels_.clear();
    bubbles_.clear();
    shadows_.clear();
    out.time = float(world.time().unscaledTime);
    gatherCamera(world, out);
    if (!out.hasCamera) return;
    Frame f{world, out};
    f.now = out.time;
    f.view = out.camera.view;
    f.proj = out.camera.projection;
    f.frustum = Frustum::of(f.proj * f.view);
    f.camPos = out.camera.position;
    f.camRight = glm::vec3(f.view[0][0], f.view[1][0], f.view[2][0]);
    f.camUp = glm::vec3(f.view[0][1], f.view[1][1], f.view[2][1]);
    f.pixelsPerUnit = 0.5f * world.screenSize().y * f.proj[1][1];
    world.forEachObject([&](const SceneObject& o) { gatherObject(f, o); });
    thinCrowds(f);
    render::sortQuads(out.quads);
    render::sortQuads(out.screenQuads);
}

// Inside a packed crowd only the pets at its edge keep their bubbles: a rim that shows the whole
// crowd shielded, where a bubble a pet blended each pixel two or three times over. The pets inside
// share one soft shadow, as dark as their own overlapping ones.
void DrawGather::thinCrowds(Frame& f) {
    static const render::CrowdThinning kPacked{2.0f, 5, 0, 1.0f, 1.0f};
    static const render::ClusterLook kShadow{6, 0.6f, 70};
    dropped_.assign(f.out.quads.size(), false);
    render::thinCrowd(f.out.quads, bubbles_, kPacked, dropped_);
    render::clusterShadows(f.out.quads, shadows_, kPacked, kShadow, dropped_);
    render::eraseMarked(f.out.quads, dropped_);
    bubbles_.clear();
    shadows_.clear();
}

void DrawGather::gatherCamera(const World& world, render::DrawList& out) {
    glm::mat4 view, proj;
    if (!world.cameraMatrices(view, proj)) return;
    SceneObject* camObj = world.mainCamera().get();
    out.hasCamera = true;
    out.camera.view = view;
    out.camera.projection = proj;
    out.camera.position = camObj->position();
    if (auto* cam = camObj->get<Camera>()) {
        out.camera.background = rgba(cam->background);
        out.camera.fogStart = light_.fogStart;
        out.camera.fogEnd = light_.fogEnd;
    }
    // A camera looking down on the field keeps the content's sun; one looking across at figures
    // (the menu's stands) lights them from over its shoulder, low enough to reach their faces,
    // with a brighter sky and a rim.
    const glm::vec3 fwd = camObj->forward(), right = camObj->right();
    const glm::vec3 sun = glm::normalize(light_.sun);
    const glm::vec3 shoulder = glm::normalize(-0.35f * right + glm::vec3(0, 0.6f, 0) - 0.75f * fwd);
    const float across = 1 - glm::smoothstep(0.2f, 0.5f, -fwd.y);
    out.camera.sunDir = glm::normalize(glm::mix(sun, shoulder, across));
    out.camera.showcase = across;
}

// ----- [SECTION] objects

namespace {

bool drawsSomething(const SceneObject& o) {
    for (auto& cp : o.components()) {
        Component* c = cp.get();
        if (c->destroyed() || !c->enabled) continue;
        if (dynamic_cast<Renderer*>(c) || dynamic_cast<UIText*>(c) || dynamic_cast<ParticleEffect*>(c) ||
            dynamic_cast<CircleCollider*>(c) || dynamic_cast<InputField*>(c) || dynamic_cast<ScreenImage*>(c))
            return true;
    }
    return false;
}

// Everything one object adds to the world's quads is of the world or of the interface.
struct PassMark {
    std::vector<Quad>& quads;
    size_t first;
    uint8_t pass;
    ~PassMark() {
        for (size_t i = first; i < quads.size(); ++i) quads[i].pass = pass;
    }
};

}  // namespace

void DrawGather::gatherObject(Frame& f, const SceneObject& o) {
    if (!o.activeInHierarchy() || !drawsSomething(o)) return;
    const glm::mat4 m = o.localToWorld();
    if (glm::distance(glm::vec3(m[3]), f.camPos) > kFarAway) return;
    DrawFigure figure;  // found on the first mesh only: most objects draw none
    bool figureFound = false;
    PassMark mark{f.out.quads, f.out.quads.size(), uint8_t(o.layer() == World::kLayerUI ? 1 : 0)};
    for (auto& cp : o.components()) {
        Component* c = cp.get();
        if (c->destroyed() || !c->enabled) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
            gatherMesh(f, o, m, *mr, figure, figureFound);
        } else if (auto* cc = dynamic_cast<CircleCollider*>(c)) {
            gatherShadow(f, o, m, *cc);
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
            if (!sr->sprite.empty()) gatherSprite(f, m, *sr, shape(sr->sprite), sr->color, 1);
        } else if (auto* im = dynamic_cast<Image*>(c)) {
            gatherSprite(f, m, *im, shape(im->sprite.empty() ? "circleGI" : im->sprite), im->color,
                         std::clamp(im->fillAmount, 0.0f, 1.0f));
        } else if (auto* tm = dynamic_cast<TextMesh*>(c)) {
            gatherWorldText(f, o, m, tm->text, 2 * tm->characterSize, tm->color, tm->sortingOrder, false, nullptr);
        } else if (auto* in = dynamic_cast<InputField*>(c)) {
            auto* sr = o.get<SpriteRenderer>();
            gatherWorldText(f, o, m, in->shownText(), sr ? sr->boundsSize.y * 0.55f : 0.3f, in->textColor(),
                            sr ? sr->sortingOrder : 0, true, sr);
        } else if (auto* ui = dynamic_cast<UIText*>(c)) {
            gatherScreenText(f, m, *ui);
        } else if (auto* si = dynamic_cast<ScreenImage*>(c)) {
            gatherScreenImage(f, *si);
        } else if (auto* pe = dynamic_cast<ParticleEffect*>(c)) {
            gatherParticles(f, o, m, *pe);
        }
    }
}

void DrawGather::gatherMesh(Frame& f, const SceneObject& o, const glm::mat4& m, const MeshRenderer& mr,
                            DrawFigure& figure, bool& figureFound) {
    glm::vec3 size = mr.boundsSize;
    float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    glm::vec3 center = glm::vec3(m * glm::vec4(mr.boundsCenter, 1));
    if (!f.frustum.inside(center, 0.5f * glm::length(size) * scale + 0.5f)) return;
    bool known = false;
    render::MeshItem item;
    item.mesh = meshes_ ? meshes_(mr.mesh, known) : 0;
    item.instance.model = m;
    item.depth = f.depthOf(center);
    item.radius = 0.5f * glm::length(size) * scale;
    // a mesh name the content draws as a see-through shell
    if (!known && shapes_ && shape(mr.mesh).kind == QuadKind::Bubble) return gatherBubble(f, o, mr, center, scale);
    if (!figureFound) {
        figure = figureOf(o);
        figureFound = true;
    }
    if (!known) {
        // a stand-in box filling the bounds; a thin slab keeps its top at the object's level
        glm::vec3 s = glm::max(size, glm::vec3(0.01f));
        float base = mr.boundsCenter.y - 0.5f * s.y;
        if (s.y < 0.02f * std::max(s.x, s.z)) base = -s.y;
        item.instance.model = m * glm::translate(glm::mat4(1), glm::vec3(mr.boundsCenter.x, base, mr.boundsCenter.z)) *
                              glm::scale(glm::mat4(1), s);
    }
    for (int s = 0; s < 4; ++s) {
        Color col = mr.materials.empty() ? Color{} : mr.materials[std::min(size_t(s), mr.materials.size() - 1)].color;
        item.instance.slots[s] = rgba(col);
        if (s < int(std::max<size_t>(1, mr.materials.size())) && col.a < 0.99f) item.transparent = true;
    }
    if (known && coarser_ && f.pixelsPerUnit > 0) {
        float across = glm::length(size) * scale * f.pixelsPerUnit / std::max(f.depthOf(center), 1e-3f);
        if (across < lowDetailPixels_) item.mesh = coarser_(item.mesh);
    }
    if (figure.anim) animate(figure, o, m, f.now, item.instance);
    f.out.meshes.push_back(item);
}

// One camera-facing, soft-rimmed disc, so a whole shielded crowd costs two triangles a pet.
void DrawGather::gatherBubble(Frame& f, const SceneObject& o, const MeshRenderer& mr, glm::vec3 center, float scale) {
    Quad q;
    float r = 0.5f * scale;
    // on the shell's near side, so what is inside (the pet) shows through it
    q.center = center + glm::normalize(f.camPos - center) * r;
    q.axisX = f.camRight * r;
    q.axisY = f.camUp * r;
    Color col = mr.materials.empty() ? Color{0.4f, 0.8f, 1, 0.4f} : mr.materials[0].color;
    q.color = rgba(col);
    q.kind = QuadKind::Bubble;
    q.order = 0;
    q.depth = f.depthOf(center);
    q.seq = f.seq++;
    // a pet's bubble is of its crowd: the pets under one parent
    const SceneObject* holder = o.parent().get();
    bubbles_.push_back({uint32_t(f.out.quads.size()), o.ref().slot, crowdOf(holder ? *holder : o)});
    f.out.quads.push_back(q);
}

// A soft blob shadow on the ground under everything round that stands on it.
void DrawGather::gatherShadow(Frame& f, const SceneObject& o, const glm::mat4& m, const CircleCollider& cc) {
    const glm::vec3 pos(m[3]);
    if (cc.radius > 1.5f || std::fabs(pos.y) > 3) return;
    auto drawnHere = [&](const SceneObject& x) {
        auto* mr = x.get<MeshRenderer>();
        return mr && mr->enabled && x.activeInHierarchy() &&
               glm::distance(x.position(), pos) < 3 * std::max(1.0f, cc.radius);
    };
    bool standing = drawnHere(o);
    for (size_t k = 0; !standing && k < o.children().size(); ++k)
        if (auto* ch = o.children()[k].get()) standing = drawnHere(*ch);
    if (!standing) return;
    float r = cc.radius * 1.35f * std::max(glm::length(glm::vec3(m[0])), 0.2f);
    if (!f.frustum.inside(pos, r)) return;
    Quad q;
    q.center = glm::vec3(pos.x, 0.03f, pos.z) + glm::vec3(m * glm::vec4(cc.center, 0));
    q.center.y = 0.03f;
    q.axisX = {r, 0, 0};
    q.axisY = {0, 0, r};
    q.color = Rgba8{30, 40, 20, 90};
    q.kind = QuadKind::Shadow;
    q.order = -1000;
    q.depth = f.depthOf(q.center);
    q.seq = f.seq++;
    shadows_.push_back({uint32_t(f.out.quads.size()), o.ref().slot, crowdOf(o)});
    f.out.quads.push_back(q);
}

namespace {

Color tinted(const render::ShapeStyle& style, Color color) {
    if (style.tintsWhite && color.r > 0.99f && color.g > 0.99f && color.b > 0.99f)
        return Color{style.tint.r / 255.0f, style.tint.g / 255.0f, style.tint.b / 255.0f,
                     color.a * style.tint.a / 255.0f};
    return color;
}

}  // namespace

// A sprite or image: its shape in its object's x-y plane, with the shape's icon or letter on top.
void DrawGather::gatherSprite(Frame& f, const glm::mat4& m, const Renderer& r, const render::ShapeStyle& style,
                              Color color, float fill) {
    if (style.hidden || color.a <= 0.002f) return;
    color = tinted(style, color);
    glm::vec3 center = glm::vec3(m * glm::vec4(r.boundsCenter, 1));
    glm::vec3 ax = glm::vec3(m[0]) * (0.5f * r.boundsSize.x * style.extent);
    glm::vec3 ay = glm::vec3(m[1]) * (0.5f * r.boundsSize.y * style.extent);
    if (style.flipX) ax = -ax;
    if (!f.frustum.inside(center, glm::length(ax) + glm::length(ay))) return;
    addShape(f.out.quads, center, ax, ay, -glm::vec3(m[2]), style, color, fill, r.sortingOrder, f.depthOf(center),
             f.seq);
}

void DrawGather::addShape(std::vector<Quad>& out, glm::vec3 center, glm::vec3 ax, glm::vec3 ay, glm::vec3 toward,
                          const render::ShapeStyle& style, Color color, float fill, int order, float depth,
                          uint32_t& seq) {
    Quad q;
    q.center = center;
    q.axisX = ax;
    q.axisY = ay;
    q.color = rgba(color);
    q.kind = style.kind;
    q.param0 = style.param0;
    q.param1 = style.kind == QuadKind::Ring ? fill * style.param1 : style.param1;
    q.order = order;
    q.depth = depth;
    q.seq = seq++;
    out.push_back(q);
    if (style.hasOverlay) {
        float side = std::min(glm::length(ax), glm::length(ay)) * style.overlayScale;
        Quad ov = q;
        ov.axisX = glm::normalize(ax) * side;
        ov.axisY = glm::normalize(ay) * side;
        ov.kind = style.overlay;
        ov.param0 = 0.3f;
        ov.param1 = 1;
        ov.color = withAlpha(legibleOn(style.overlayColor, color), color.a);
        ov.depth -= 0.001f;
        ov.seq = seq++;
        out.push_back(ov);
    }
    if (!style.overlayText.empty())
        if (const auto* block = layout(style.overlayText)) {
            float em = 1.1f * std::min(glm::length(ax), glm::length(ay));
            render::appendText(*block, center + toward * 0.005f, glm::normalize(ax) * em, glm::normalize(ay) * em,
                               withAlpha(legibleOn(Rgba8{255, 255, 255, 255}, color), color.a), q.order,
                               q.depth - 0.001f, seq++, out);
        }
}

// Text in the world: a label (em high, shrunk to fit the button it sits on and the screen's
// width), or an input field's text over its own field.
void DrawGather::gatherWorldText(Frame& f, const SceneObject& o, const glm::mat4& m, const std::string& text, float em,
                                 Color color, int order, bool overField, const SpriteRenderer* field) {
    if (text.empty() || color.a <= 0.002f) return;
    const render::TextBlock* block = layout(text);
    if (!block) return;
    const glm::vec3 pos(m[3]);
    // a caption set while playing (a count, a price) fits the button or panel it sits on
    if (glm::vec2 room; roomOnHolder(o, room) && (block->width * em > room.x || block->inkHeight * em > room.y)) {
        // interface text keeps to the readable floor; a plate out in the field may shrink
        const float minEm =
            o.layer() != World::kLayerUI ? 0 : f.minimumEmAt(pos) / std::max(1e-4f, glm::length(glm::vec3(m[1])));
        const FittedText& fit = fitted(text, em, room, minEm);
        if (fit.text != text) block = layout(fit.text);
        if (!block) return;
        em = std::max(fit.em, std::min(em, minEm));
    }
    if (field && block->width > 0)  // a long name stays inside its own field
        em = std::min(em, 0.9f * field->boundsSize.x / block->width);
    if (auto* holder = o.parent().get())
        if (auto* hs = holder->get<SpriteRenderer>(); hs && !hs->sprite.empty() && hs->enabled)
            color = contrastOn(color, hs->color);
    {
        // nor may a label run off the sides of the screen
        float d = std::max(0.01f, f.depthOf(pos));
        float viewWidth = 2 * d / std::max(1e-4f, f.proj[0][0]);
        float width = block->width * em * glm::length(glm::vec3(m[0]));
        if (width > 0.94f * viewWidth) em *= 0.94f * viewWidth / width;
    }
    glm::vec3 right = glm::vec3(m[0]) * em, up = glm::vec3(m[1]) * em;
    float reach = (block->width + block->height) * glm::length(right);
    if (!f.frustum.inside(pos, reach)) return;
    glm::vec3 origin = pos;
    if (overField) origin -= glm::vec3(m[2]) * 0.01f;
    // text at the very place of a shape reads over it
    drawnLabels_.push_back({o.ref(), f.seq});
    render::appendText(*block, origin, right, up, rgba(color), order, f.depthOf(origin) - 0.002f, f.seq++, f.out.quads);
}

// ----- [SECTION] screen text, images and particles

// Flat text on the screen, `fontSize` pixels high: at its object's screen point or where it is put.
void DrawGather::gatherScreenText(Frame& f, const glm::mat4& m, const UIText& ui) {
    const auto* block = layout(ui.text);
    if (!block) return;
    vec2 at = ui.onScreen ? ui.screenPosition : f.world.worldToScreen(glm::vec3(m[3]));
    float px = ui.fontSize;
    drawnLabels_.push_back({ui.gameObject().ref(), f.seq});
    render::appendText(*block, {at.x, at.y, 0}, {px, 0, 0}, {0, -px, 0}, rgba(ui.color), ui.sortingOrder, 0, f.seq++,
                       f.out.screenQuads);
}

void DrawGather::gatherScreenImage(Frame& f, const ScreenImage& im) {
    const render::ShapeStyle& style = shape(im.sprite);
    if (im.sprite.empty() || style.hidden || im.color.a <= 0.002f) return;
    // the screen's y runs down: a shape's up is toward smaller y
    glm::vec3 ax(0.5f * im.size.x * style.extent, 0, 0), ay(0, -0.5f * im.size.y * style.extent, 0);
    if (style.flipX) ax = -ax;
    addShape(f.out.screenQuads, {im.center.x, im.center.y, 0}, ax, ay, {0, 0, 0}, style, tinted(style, im.color), 1,
             im.sortingOrder, 0, f.seq);
}

// A burst per play: particles thrown from the object, facing the camera, fading as they go.
void DrawGather::gatherParticles(Frame& f, const SceneObject& o, const glm::mat4& m, const ParticleEffect& pe) {
    const glm::vec3 pos(m[3]);
    const float now = f.now;
    if (!pe.playing) return;
    const render::EffectLook& look = effect(pe.effect);
    const double start = pe.startedAt();
    float t = float(now - start);
    if (look.loops) t = std::fmod(t, look.duration);
    if (t < 0 || t > look.duration) return;
    if (!f.frustum.inside(pos, look.speed * look.duration + 1)) return;
    float life = t / look.duration;
    float cycle = std::floor(float(now - start) / look.duration);
    float d = f.depthOf(pos);
    for (int i = 0; i < look.count; ++i) {
        uint32_t h = hashMix(uint32_t(i) * 0x9e3779b9u + o.ref().slot * 7919u + uint32_t(cycle) * 131u);
        float ang = unit(h) * 6.2831853f;
        float upShare = look.upward * (0.5f + 0.5f * unit(hashMix(h)));
        float spd = look.speed * (0.55f + 0.45f * unit(hashMix(h + 1)));
        glm::vec3 dir(std::cos(ang) * (1 - upShare), upShare, std::sin(ang) * (1 - upShare));
        Quad q;
        q.center = pos + dir * spd * t + glm::vec3(0, 0.5f * look.gravity * t * t, 0);
        float s = look.size * (1.0f - 0.6f * life) * (0.7f + 0.6f * unit(hashMix(h + 2)));
        q.axisX = f.camRight * s;
        q.axisY = f.camUp * s;
        Rgba8 col = look.colors[i % 3];
        if (look.useEffectColor) col = rgba(pe.color);
        q.color = withAlpha(col, 1.0f - life * life);
        q.kind = look.kind;
        q.param0 = 0.3f;
        q.order = 50;
        q.depth = d;
        q.seq = f.seq++;
        f.out.quads.push_back(q);
    }
}

}  // namespace pp
