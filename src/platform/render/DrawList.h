#pragma once
// One frame's drawing as plain data: mesh instances, flat quads (shapes, glyphs, particles,
// shadows) and the camera. The scene fills it; the renderer turns it into GL calls. Nothing here
// names a game or scene type, so sorting and batching are testable without a window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pp::render {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};
Rgba8 toRgba8(float r, float g, float b, float a);

// A mesh drawn once: its world matrix, the colours of its four material slots and how it moves.
struct MeshInstance {
    glm::mat4 model{1};
    Rgba8 slots[4];
    // x: the waddle's sway this frame (its spin, hover and hop are in the matrix already);
    // y: the height of the mesh's origin over its figure's feet, in the mesh's units (a part
    // riding on a figure sways as the figure does at that height); the rest is spare
    glm::vec4 motion{0};
};

struct MeshItem {
    uint32_t mesh = 0;
    bool transparent = false;  // some slot colour has alpha below 1
    MeshInstance instance;
    float depth = 0;   // its middle's distance along the camera's view
    float radius = 0;  // of a sphere around it, in world units
};

// An opaque mesh this large (the field under everything) is drawn after the smaller ones: most
// of its pixels are then hidden behind them and never shaded.
inline constexpr float kBackdropRadius = 20;

// World quads from this sorting order up are drawn over the meshes, without the depth test: name
// plates and counts that must stay readable when a tree or a crowd stands in front of them.
inline constexpr int kOverMeshesOrder = 500;

// One instanced draw: `count` instances of one mesh starting at `first` in the instance array.
struct MeshBatch {
    uint32_t mesh = 0;
    bool transparent = false;
    uint32_t first = 0, count = 0;
};

// What a flat quad shows. Shapes are signed-distance drawings in the quad's own -1..1 square.
// The list is written once: the enum and the shader's kind constants are both made from it.
#define PP_QUAD_KINDS(X)                                                                            \
    X(RoundBox) /* param0: corner radius as a fraction of the shorter half side */                  \
    X(Circle)                                                                                       \
    X(Ring)  /* param0: ring thickness fraction; param1: radial fill 0..1 (clockwise from top) */   \
    X(Arrow) /* pointing +x */                                                                      \
    X(Star)                                                                                         \
    X(Glyph)  /* u0..v1: the glyph's place on the text atlas; param0: outline width in SDF units */ \
    X(Shadow) /* a soft dark blob */                                                                \
    X(Soft)   /* a soft round particle */                                                           \
    X(Frame)  /* a rounded box outline (param0 radius, param1 border fraction) */                   \
    X(Bubble) /* a see-through sphere seen from anywhere: clear middle, bright rim, a highlight */

enum class QuadKind : uint8_t {
#define PP_QUAD_KIND_ENUM(name) name,
    PP_QUAD_KINDS(PP_QUAD_KIND_ENUM)
#undef PP_QUAD_KIND_ENUM
    // Shapes the content adds (see `CustomShape`) follow, one kind each, in the order given.
    FirstCustom,
};

// The kind of the content's `index`-th custom shape.
constexpr QuadKind customKind(size_t index) { return QuadKind(size_t(QuadKind::FirstCustom) + index); }

// A shape the content draws that the renderer does not know: a name, and GLSL statements
// that set the signed distance `d` (negative inside) at `q`, the point in square units (-1..1
// on the quad's shorter side), and may darken or lighten it through `shade`. They may call
// the shader's sdBox(p, half, radius), sdSeg(p, a, b), sdTri(p, a, b, c) and sdStar(p, r, rf).
struct CustomShape {
    std::string name;
    std::string distance;
};

struct Quad {
    glm::vec3 center{0};
    glm::vec3 axisX{0.5f, 0, 0}, axisY{0, 0.5f, 0};  // half extents in world (or screen) units
    Rgba8 color;
    QuadKind kind = QuadKind::RoundBox;
    float param0 = 0, param1 = 1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    uint8_t pass = 0;  // 0 the world, 1 the interface (over all of the world)
    int order = 0;     // sorting order: higher draws later (see kOverMeshesOrder)
    float depth = 0;   // distance along the camera's view: farther draws first
    uint32_t seq = 0;  // gather order, the last tie-break
};

// How the content lights its world; the gatherer hands it on through the camera.
struct Lighting {
    float fogStart = 0, fogEnd = 0;  // distance from the camera; no fog unless start < end
    glm::vec3 sun{0, 1, 0};          // toward the key light over the field
};

struct CameraView {
    glm::mat4 view{1}, projection{1};
    glm::vec3 position{0};
    Rgba8 background{140, 199, 115, 255};
    float fogStart = 0, fogEnd = 0;  // as in `Lighting`
    // toward the key light; `showcase` 0..1 lights figures for a close look (brighter sky, a rim)
    glm::vec3 sunDir{0, 1, 0};
    float showcase = 0;
};

struct DrawList {
    CameraView camera;
    bool hasCamera = false;
    float time = 0;  // seconds, for effects that move on their own
    std::vector<MeshItem> meshes;
    std::vector<Quad> quads;        // world space, blended, in drawing order (see sortQuads)
    std::vector<Quad> screenQuads;  // pixels, origin top-left, drawn over everything in order
    void clear();
};

// Meshes grouped so that each mesh (opaque, then transparent) is one draw; `instances` receives
// the instance records in batch order. Opaque instances go near to far, so that the depth test
// spares what stands behind them, and backdrops after all else; see-through ones far to near.
std::vector<MeshBatch> batchMeshes(const std::vector<MeshItem>& items, std::vector<MeshInstance>& instances);

// Back to front: the world before the interface, then by sorting order, then farther first,
// then gather order.
void sortQuads(std::vector<Quad>& quads);

// Whether the lighter quad shader draws this kind (the common ones); the full shader draws them all,
// alike, and the shapes only it knows.
bool lightKind(QuadKind k);

// One draw call over quads [first, end) of a sorted list: in the full shader or the lighter one,
// with the depth test or over the meshes.
struct QuadRun {
    size_t first = 0, end = 0;
    bool full = false;
    bool overMeshes = false;
};
// A run of at most this many light quads next to a full one rides in the full shader's call (an
// arrow's badge between arrows) rather than cost a call of its own.
inline constexpr size_t kLightQuadsCarried = 4;
// The draw calls for quads in drawing order, which they keep. `depthTest`: the world's quads,
// where those from kOverMeshesOrder up are drawn without the test.
std::vector<QuadRun> quadRuns(const std::vector<Quad>& quads, bool depthTest);

struct RenderStats {
    int drawCalls = 0;
    long triangles = 0;
    long instances = 0;
    long worldQuads = 0;                  // blended quads in the world (shadows, bubbles, labels, particles)
    double frameMs = 0;                   // wall time of the last frame's render call, any wait for the GPU in it too
    double cpuMs = 0;                     // this thread's CPU time in that call
    int drawnWidth = 0, drawnHeight = 0;  // the pixels the frame was drawn with
    bool interfaceApart = false;          // its interface drawn over the stretched world with every pixel
    std::string json() const;
};

}  // namespace pp::render
