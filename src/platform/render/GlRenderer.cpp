// Index of this file (search for "[SECTION]"):
//   shader and buffer helpers
//   set-up
//   quads
//   meshes and the atlas
//   the finished frame

#include "platform/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <time.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/InterfaceOverWorld.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Shaders.h"

namespace pp::render {

static_assert(sizeof(MeshVertex) == 28, "mesh vertices are uploaded as they are");

// ----- [SECTION] shader and buffer helpers

namespace {

// What the GPU reads per instance: 80 bytes in five attributes (rows of the affine matrix).
struct GpuInstance {
    // The fourth row of an affine matrix is 0, 0, 0, 1, so three rows carry it all.
    float rows[3][4];
    uint32_t slots[4];  // RGBA bytes
    float sway, lift;
    float spare[2];
};
static_assert(sizeof(GpuInstance) == 80);

// One corner of a quad: position, local or atlas coordinates, half sizes, colour, then the kind
// with its parameters. The attribute offsets in init() follow this layout, and 12 + 8 + 8 + 4 + 16
// bytes make the 48 checked below.
struct QuadVertex {
    float x, y, z;
    float lx, ly;
    float hx, hy;
    Rgba8 color;
    float kind, p0, p1, p2;
};
static_assert(sizeof(QuadVertex) == 48);

// Returns 0 on failure, with the driver's log, cut to the buffer's size, in err.
GLuint compile(GLenum type, const char* src, std::string& err) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        err = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, std::string& err) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, err);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, err);
    if (!f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only flagged by this call and lives as long as the program holds it,
    // so nothing has to remember the two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        err = std::string("program: ") + log;
        return 0;
    }
    return p;
}

// Grows a dynamic buffer geometrically and uploads `bytes` into it.
void upload(GLenum target, GLuint buf, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buf);
    if (bytes > capacity) {
        // Doubling keeps reallocations rare: with 100 bytes of room, a need for 120 makes it 200.
        // The buffer keeps its name when its storage is replaced, so attribute pointers already
        // recorded against it stay valid.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

// Adds a flat face with four vertices of its own, so its normal is not shared with the
// neighbouring faces. The corners must run counter-clockwise seen from outside, as drawWorld culls
// by that winding; they are split into triangles a, b, c and a, c, d.
void addFace(MeshData& m, glm::vec3 n, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    uint32_t base = uint32_t(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) {
        MeshVertex v;
        v.px = p.x, v.py = p.y, v.pz = p.z;
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
        // Full bend for corners in the upper half, none below: on the fallback box the top at
        // height 1 gets 255 and the bottom at 0 gets 0.
        v.bend = uint8_t(p.y > 0.5f ? 255 : 0);
        m.vertices.push_back(v);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// CPU time this thread has spent, in ms (0 where the platform does not tell): what the renderer's own
// work costs, without the time it waits for the GPU.
double threadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace

// ----- [SECTION] set-up

namespace {

// From the vertices themselves: a mesh's own bounds may be left unset.
LocalBox boundsOf(const MeshData& m) {
    LocalBox b;
    if (m.vertices.empty()) return b;
    auto at = [](const MeshVertex& v) { return glm::vec3(v.px, v.py, v.pz); };
    b.lo = b.hi = at(m.vertices[0]);
    for (const MeshVertex& v : m.vertices) {
        b.lo = glm::min(b.lo, at(v));
        b.hi = glm::max(b.hi, at(v));
    }
    return b;
}

}  // namespace

// A box one unit wide that stands on the ground, from y 0 to 1, centred on its origin in x and z.
// It is drawn wherever a mesh name or id is unknown.
MeshData fallbackBox() {
    MeshData m;
    m.name = "__fallback";
    const float h = 0.5f;
    addFace(m, {0, 1, 0}, {-h, 1, -h}, {-h, 1, h}, {h, 1, h}, {h, 1, -h});
    addFace(m, {0, -1, 0}, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h});
    addFace(m, {1, 0, 0}, {h, 0, -h}, {h, 1, -h}, {h, 1, h}, {h, 0, h});
    addFace(m, {-1, 0, 0}, {-h, 0, -h}, {-h, 0, h}, {-h, 1, h}, {-h, 1, -h});
    addFace(m, {0, 0, 1}, {-h, 0, h}, {h, 0, h}, {h, 1, h}, {-h, 1, h});
    addFace(m, {0, 0, -1}, {-h, 0, -h}, {-h, 1, -h}, {h, 1, -h}, {h, 0, -h});
    m.minX = m.minZ = -h, m.maxX = m.maxZ = h, m.minY = 0, m.maxY = 1;
    return m;
}

// A mesh program and where its uniforms are (-1 for those its variant lacks).
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, camPos = -1, sunDir = -1, fogColor = -1, fog = -1, showcase = -1;
    bool link(bool showcase, std::string& err) {
        // The qualified name is needed because this method hides the free function of the same
        // name.
        id = pp::render::link(shaders::meshVertex(showcase).c_str(), shaders::meshFragment(showcase).c_str(), err);
        if (!id) return false;
        viewProj = glGetUniformLocation(id, "uViewProj");
        camPos = glGetUniformLocation(id, "uCamPos");
        sunDir = glGetUniformLocation(id, "uSunDir");
        fogColor = glGetUniformLocation(id, "uFogColor");
        fog = glGetUniformLocation(id, "uFog");
        // The parameter shadows the field, so the field is reached through this. In a variant
        // without the uniform the location is -1, and GL ignores values set there, which lets
        // useMeshProgram set the same uniforms for both programs.
        this->showcase = glGetUniformLocation(id, "uShowcase");
        return true;
    }
};

struct GlRenderer::Impl {
    MeshProgram fieldMeshes, showcaseMeshes;  // under the sun; figures on show
    GLuint quadProgram = 0, simpleQuadProgram = 0;
    GLint qViewProj = -1, qAtlas = -1, sViewProj = -1, sAtlas = -1;
    GLuint meshVao = 0, meshVbo = 0, meshIbo = 0, instanceVbo = 0;
    size_t instanceCap = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
    size_t quadCap = 0, quadIndexQuads = 0;
    std::vector<QuadVertex> quadVerts;
    GLuint atlas = 0;
    // An offscreen target, made the first time a frame needs it and resized as frames ask.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0;
        bool ensure(int width, int height, int samples);
    };
    Target picture;             // the frame to read back, or to stretch over the window
    Target multi;               // drawn into when multisampling, then resolved
    int samples = -1;           // -1 until the first frame
    bool pictureDrawn = false;  // the last frame left its pixels in `picture`
    bool ready = false;
};

// False when the driver cannot make such a target (a multisampled one is then left unused).
bool GlRenderer::Impl::Target::ensure(int width, int height, int n) {
    if (fbo && w == width && h == height) return true;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    if (n > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    if (n > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    w = width;
    h = height;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// The fallback box goes in before any other mesh and so takes id 0. No GL call is made here, since
// the upload waits for init().
GlRenderer::GlRenderer() : gl_(std::make_unique<Impl>()) { addMeshes({fallbackBox()}); }

GlRenderer::~GlRenderer() {
    // the context may be gone already at exit; GL objects die with it
}

// Ignored once init() has run, as the shader source is built from shapes_ there. The order of
// adding matters: the index that customKind takes is a shape's place in this list.
void GlRenderer::addShapes(const std::vector<CustomShape>& shapes) {
    if (!gl_->ready) shapes_.insert(shapes_.end(), shapes.begin(), shapes.end());
}

bool GlRenderer::init() {
    Impl& g = *gl_;
    if (!g.fieldMeshes.link(false, error_) || !g.showcaseMeshes.link(true, error_)) return false;
    g.quadProgram = link(shaders::kQuadVertex, shaders::quadFragment(shapes_, false).c_str(), error_);
    if (!g.quadProgram) return false;
    // boxes, discs, glyphs, shadows and soft particles only: most quads need no more
    g.simpleQuadProgram = link(shaders::kQuadVertex, shaders::quadFragment(shapes_, true).c_str(), error_);
    if (!g.simpleQuadProgram) return false;
    g.sViewProj = glGetUniformLocation(g.simpleQuadProgram, "uViewProj");
    g.sAtlas = glGetUniformLocation(g.simpleQuadProgram, "uAtlas");
    g.qViewProj = glGetUniformLocation(g.quadProgram, "uViewProj");
    g.qAtlas = glGetUniformLocation(g.quadProgram, "uAtlas");

    glGenVertexArrays(1, &g.meshVao);
    glGenBuffers(1, &g.meshVbo);
    glGenBuffers(1, &g.meshIbo);
    glGenBuffers(1, &g.instanceVbo);
    glBindVertexArray(g.meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.meshVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, px));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, nx));
    glEnableVertexAttribArray(2);
    // Two bytes from slot on, not normalised, so the shader receives them as 0 to 255.
    glVertexAttribPointer(2, 2, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, slot));
    // A vertex array records its element buffer, so this binding must be made while meshVao is
    // bound. The array buffer is recorded by each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.meshIbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    // Locations 3 to 7 advance once per instance rather than per vertex. Their pointers are not
    // set here, because they depend on where a batch starts; drawMeshBatch sets them.
    for (GLuint loc = 3; loc <= 7; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);

    glGenVertexArrays(1, &g.quadVao);
    glGenBuffers(1, &g.quadVbo);
    glGenBuffers(1, &g.quadIbo);
    glBindVertexArray(g.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, lx));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, hx));
    glEnableVertexAttribArray(3);
    // Normalised, unlike the mesh slot bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, color));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, kind));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);
    glBindVertexArray(0);

    glGenTextures(1, &g.atlas);
    glBindTexture(GL_TEXTURE_2D, g.atlas);
    // One empty texel gives the quad programs a valid texture to sample until uploadAtlas receives
    // a real atlas.
    uint8_t blank = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    g.ready = true;
    // Sends whatever addMeshes gathered before there was a context, at least the fallback box.
    uploadMeshes();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error_ = "GL error " + std::to_string(e) + " during set-up";
        return false;
    }
    return true;
}

void GlRenderer::addMeshes(const std::vector<MeshData>& meshes) {
    for (const MeshData& m : meshes) {
        if (m.name.empty() || ids_.count(m.name)) continue;
        GpuMesh gm;
        gm.firstIndex = uint32_t(indices_.size());
        uint32_t base = uint32_t(vertices_.size());
        bool ok = true;
        for (uint32_t i : m.indices) ok = ok && i < m.vertices.size();
        if (!ok) continue;  // a broken mesh stays unknown and draws the fallback
        vertices_.insert(vertices_.end(), m.vertices.begin(), m.vertices.end());
        // no base-vertex draws in ES 3.0; each triangle's first corner, which carries its face, becomes its
        // last, the one GL's flat varyings take
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
            for (size_t k : {1, 2, 0}) indices_.push_back(base + m.indices[t + k]);
        gm.indexCount = uint32_t(indices_.size() - gm.firstIndex);
        meshBounds_.push_back(boundsOf(m));
        ids_[m.name] = uint32_t(meshes_.size());
        meshes_.push_back(gm);
        lowDetailNames_.push_back(m.lowDetail);
    }
    lowDetail_.resize(meshes_.size());  // a coarser version may come in a later call
    for (uint32_t i = 0; i < meshes_.size(); ++i) {
        auto it = ids_.find(lowDetailNames_[i]);
        lowDetail_[i] = it == ids_.end() ? i : it->second;
    }
    meshesDirty_ = true;
    if (gl_->ready) uploadMeshes();
}

uint32_t GlRenderer::meshId(const std::string& name) const {
    auto it = ids_.find(name);
    return it == ids_.end() ? kFallbackMesh : it->second;
}

void GlRenderer::uploadMeshes() {
    if (!meshesDirty_) return;
    // Drawing quads leaves quadVao bound, and binding meshIbo under it would replace the quads'
    // index buffer in that vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->meshVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(MeshVertex)), vertices_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->meshIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    meshesDirty_ = false;
}

namespace {

// The driver's own name. A browser names only itself ("WebKit WebGL") unless asked for the
// renderer behind it.
const char* rendererName() {
#ifdef __EMSCRIPTEN__
    constexpr GLenum kUnmaskedRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
    if (emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info"))
        if (const GLubyte* name = glGetString(kUnmaskedRenderer)) return reinterpret_cast<const char*>(name);
#endif
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

}  // namespace

void GlRenderer::chooseSamples() {
    Impl& g = *gl_;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int want = samples_;
    if (want < 0) {
        const char* name = rendererName();
        std::string r = name ? name : "";
        bool software = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
                        r.find("SwiftShader") != std::string::npos;
        want = software ? 0 : 4;
    }
    g.samples = std::min(want, int(maxSamples));
}

// ----- [SECTION] quads

// Binds what the frame is drawn into: the multisampled target, the picture, or the window's own
// framebuffer when the frame needs neither.
void GlRenderer::bindTarget(int drawW, int drawH, bool offscreen) {
    Impl& g = *gl_;
    if (g.samples < 0) chooseSamples();
    if (g.samples > 1 && !g.multi.ensure(drawW, drawH, g.samples)) g.samples = 0;  // draw unsampled
    if (offscreen) g.picture.ensure(drawW, drawH, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, g.samples > 1 ? g.multi.fbo : offscreen ? g.picture.fbo : 0);
}

namespace {

// Four corners a quad, kept in a vector that lives from frame to frame: no allocation a draw.
void fillQuadVertices(const std::vector<Quad>& quads, std::vector<QuadVertex>& verts) {
    verts.clear();
    // The order goes around the quad, as the 0, 1, 2, 0, 2, 3 pattern in ensureQuadIndices
    // expects.
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Quad& q : quads) {
        // The axes can point anywhere in space, so the half sizes are their lengths.
        float hx = glm::length(q.axisX), hy = glm::length(q.axisY);
        for (int c = 0; c < 4; ++c) {
            glm::vec3 p = q.center + q.axisX * corners[c][0] + q.axisY * corners[c][1];
            QuadVertex v;
            v.x = p.x, v.y = p.y, v.z = p.z;
            if (q.kind == QuadKind::Glyph) {
                v.lx = corners[c][0] < 0 ? q.u0 : q.u1;
                v.ly = corners[c][1] < 0 ? q.v0 : q.v1;  // (u0, v0) belongs to the corner (x0, y0)
            } else {
                v.lx = corners[c][0], v.ly = corners[c][1];
            }
            v.hx = hx, v.hy = hy;
            v.color = q.color;
            v.kind = float(q.kind);
            v.p0 = q.param0;
            v.p1 = q.param1;
            v.p2 = 0;
            verts.push_back(v);
        }
    }
}

}  // namespace

// The indices depend only on a quad's number, never on its content, so one buffer serves both the
// world and the screen list and only has to grow. Quad 1, for example, always uses 4, 5, 6, 4, 6,
// 7.
void GlRenderer::ensureQuadIndices(size_t quads) {
    Impl& g = *gl_;
    if (quads <= g.quadIndexQuads) return;
    size_t n = std::max(quads, g.quadIndexQuads * 2);
    std::vector<uint32_t> idx;
    idx.reserve(n * 6);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(i * 4 + k);
    // Binding the vertex array also selects quadIbo, the element buffer recorded in it, as the
    // target of the next call.
    glBindVertexArray(g.quadVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    g.quadIndexQuads = n;
}

void GlRenderer::useQuadPrograms(const glm::mat4& viewProj, bool depthTest) {
    Impl& g = *gl_;
    // Uniforms belong to a program, so both get the matrix and atlas unit up front; drawQuadRuns
    // can then switch between them freely.
    glUseProgram(g.simpleQuadProgram);
    glUniformMatrix4fv(g.sViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(g.sAtlas, 0);
    glUseProgram(g.quadProgram);
    glUniformMatrix4fv(g.qViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(g.qAtlas, 0);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // Quads test depth but do not write it, so a see-through one cannot hide another drawn after
    // it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors to keep an opaque target opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 =
    // 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// each run in its shader and depth state, cut to quads [from, to); the order stays back to front
void GlRenderer::drawQuadRuns(const std::vector<Quad>& quads, size_t from, size_t to, bool depthTest) {
    Impl& g = *gl_;
    for (const QuadRun& run : quadRuns(quads, depthTest)) {
        const size_t first = std::max(run.first, from), end = std::min(run.end, to);
        if (first >= end) continue;
        if (depthTest && run.overMeshes)
            glDisable(GL_DEPTH_TEST);
        else if (depthTest)
            glEnable(GL_DEPTH_TEST);
        glUseProgram(run.full ? g.quadProgram : g.simpleQuadProgram);
        glDrawElements(GL_TRIANGLES, GLsizei((end - first) * 6), GL_UNSIGNED_INT, (void*)(first * 6 * 4));
        ++stats_.drawCalls;
    }
}

// All of `quads` go up at once; those before `drawn` are drawn now, the rest by drawUploadedQuads.
void GlRenderer::drawQuads(const std::vector<Quad>& quads, const glm::mat4& viewProj, bool depthTest, size_t drawn) {
    if (quads.empty()) return;
    Impl& g = *gl_;
    fillQuadVertices(quads, g.quadVerts);
    ensureQuadIndices(quads.size());
    glBindVertexArray(g.quadVao);
    upload(GL_ARRAY_BUFFER, g.quadVbo, g.quadCap, g.quadVerts.data(), g.quadVerts.size() * sizeof(QuadVertex));
    useQuadPrograms(viewProj, depthTest);
    drawQuadRuns(quads, 0, std::min(drawn, quads.size()), depthTest);
    stats_.triangles += long(quads.size() * 2);
    if (depthTest) stats_.worldQuads += long(quads.size());
}

// The uploaded quads from `from` on, with nothing under them to hide them.
void GlRenderer::drawUploadedQuads(const std::vector<Quad>& quads, const glm::mat4& viewProj, size_t from) {
    if (from >= quads.size()) return;
    glBindVertexArray(gl_->quadVao);
    useQuadPrograms(viewProj, false);
    drawQuadRuns(quads, from, quads.size(), false);
}

// ----- [SECTION] meshes and the atlas

void GlRenderer::uploadAtlas(const GlyphAtlasImage* atlas) {
    Impl& g = *gl_;
    // Uploads only when the revision changes, and only if the pixels cover width times height, as
    // GL would otherwise read past the vector's end. With a null atlas the last texture stays in
    // use.
    if (atlas && atlas->revision != atlasRevision_ && atlas->width > 0 && atlas->height > 0 &&
        atlas->pixels.size() >= size_t(atlas->width) * size_t(atlas->height)) {
        glBindTexture(GL_TEXTURE_2D, g.atlas);
        // Rows are packed without padding; the default alignment of 4 would skew any width that is
        // not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas->pixels.data());
        atlasRevision_ = atlas->revision;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.atlas);
}

void GlRenderer::uploadInstances() {
    Impl& g = *gl_;
    gpuInstances_.resize(instances_.size() * sizeof(GpuInstance));
    auto* gi = reinterpret_cast<GpuInstance*>(gpuInstances_.data());
    for (size_t i = 0; i < instances_.size(); ++i) {
        const MeshInstance& in = instances_[i];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) gi[i].rows[r][c] = in.model[c][r];
        std::memcpy(gi[i].slots, in.slots, sizeof gi[i].slots);
        gi[i].sway = in.motion.x;
        gi[i].lift = in.motion.y;
    }
    upload(GL_ARRAY_BUFFER, g.instanceVbo, g.instanceCap, gpuInstances_.data(), gpuInstances_.size());
}

void GlRenderer::useMeshProgram(const DrawList& list, const glm::mat4& vp) {
    Impl& g = *gl_;
    Rgba8 bg = list.camera.background;
    const float showcase = std::clamp(list.camera.showcase, 0.0f, 1.0f);
    // Any showcase above 0 selects the other program; the amount itself goes in as a uniform.
    const MeshProgram& mp = showcase > 0 ? g.showcaseMeshes : g.fieldMeshes;
    glUseProgram(mp.id);
    glUniformMatrix4fv(mp.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(mp.camPos, 1, glm::value_ptr(list.camera.position));
    // Normalising a vector of no length would give NaN, so a missing direction becomes straight
    // up.
    glm::vec3 sun = glm::length(list.camera.sunDir) > 1e-4f ? glm::normalize(list.camera.sunDir) : glm::vec3(0, 1, 0);
    glUniform3fv(mp.sunDir, 1, glm::value_ptr(sun));
    glUniform1f(mp.showcase, showcase);
    glUniform3f(mp.fogColor, bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f);
    if (list.camera.fogStart < list.camera.fogEnd)
        glUniform2f(mp.fog, list.camera.fogStart, list.camera.fogEnd);
    else
        glUniform2f(mp.fog, 1e4f, 2e4f);  // no fog: past any far plane
}

void GlRenderer::drawMeshBatch(const MeshBatch& b) {
    if (b.transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through meshes leave depth alone, so they do not hide what is blended after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // An id beyond the table draws the fallback box instead of reading out of bounds.
    const GpuMesh& m = meshes_[b.mesh < meshes_.size() ? b.mesh : kFallbackMesh];
    // ES 3.0 has no draw call with a first instance, so the attribute pointers move instead: a
    // batch whose first is 10 starts at byte 800.
    size_t base = size_t(b.first) * sizeof(GpuInstance);
    const GLsizei stride = sizeof(GpuInstance);
    for (int r = 0; r < 3; ++r)
        glVertexAttribPointer(GLuint(3 + r), 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + size_t(r) * 16));
    // The integer form hands the packed colour bytes to the shader unconverted; the plain form
    // would turn them into floats.
    glVertexAttribIPointer(6, 4, GL_UNSIGNED_INT, stride, (void*)(base + offsetof(GpuInstance, slots)));
    glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(GpuInstance, sway)));
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(m.indexCount), GL_UNSIGNED_INT, (void*)(size_t(m.firstIndex) * 4),
                            GLsizei(b.count));
    ++stats_.drawCalls;
    stats_.triangles += long(m.indexCount / 3) * long(b.count);
    stats_.instances += b.count;
}

// meshes: opaque first (depth written), then see-through ones blended; then the world's quads,
// those before `quadsDrawn` (the rest wait for drawUploadedQuads)
void GlRenderer::drawWorld(const DrawList& list, size_t quadsDrawn) {
    Impl& g = *gl_;
    glm::mat4 vp = list.camera.projection * list.camera.view;
    std::vector<MeshBatch> batches = batchMeshes(list.meshes, instances_);
    uploadInstances();
    useMeshProgram(list, vp);
    glBindVertexArray(g.meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // mesh triangles run counter-clockwise about their outward normals, which the left-handed
    // view puts on the screen clockwise: their inner sides need no drawing
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const MeshBatch& b : batches) drawMeshBatch(b);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);  // quads show from both sides
    drawQuads(list.quads, vp, true, quadsDrawn);
}

// ----- [SECTION] the finished frame

// Flat on the screen, laid out on the whole screen's pixels, whatever the pixels drawn with.
void GlRenderer::drawScreenQuads(const DrawList& list, int width, int height) {
    glm::mat4 ortho = glm::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f);
    drawQuads(list.screenQuads, ortho, false);
}

void GlRenderer::finishFrame(int width, int height, int drawW, int drawH, Output out, bool offscreen) {
    Impl& g = *gl_;
    if (g.samples > 1) {  // resolve the samples into the picture, or straight onto the window
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.multi.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offscreen ? g.picture.fbo : 0);
        glBlitFramebuffer(0, 0, drawW, drawH, 0, 0, drawW, drawH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // a scaled frame for the window went through it too, but is not a picture
    g.pictureDrawn = out == Output::Picture || out == Output::PictureAndWindow;
    if (offscreen && out != Output::Picture) {  // the one copy onto the window
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.picture.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool same = drawW == width && drawH == height;
        glBlitFramebuffer(0, 0, drawW, drawH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::render(const DrawList& list, int width, int height, const GlyphAtlasImage* atlas, Output out,
                        float scale) {
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    Impl& g = *gl_;
    stats_ = RenderStats{};
    if (!g.ready || width <= 0 || height <= 0) return;
    uploadMeshes();
    int drawW = width, drawH = height;
    scaledSize(width, height, scale, drawW, drawH);
    const bool scaled = drawW != width || drawH != height;
    const bool offscreen =
        out == Output::Picture || out == Output::PictureAndWindow || (scaled && out == Output::Window);
    // A scaled frame for the window alone gets its interface drawn over the stretched world with
    // every pixel, where no mesh could hide any of it: text stays sharp at any scale. A picture
    // keeps it inside, at the picture's pixels.
    const size_t firstInterface = firstInterfaceQuad(list.quads);
    const bool interfaceApart =
        interfaceApart_ && out == Output::Window && scaled && interfaceInFront(list, meshBounds_, firstInterface);
    bindTarget(drawW, drawH, offscreen);
    glViewport(0, 0, drawW, drawH);
    Rgba8 bg = list.camera.background;
    glClearColor(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uploadAtlas(atlas);
    if (list.hasCamera) drawWorld(list, interfaceApart ? firstInterface : list.quads.size());
    if (!interfaceApart) drawScreenQuads(list, width, height);
    finishFrame(width, height, drawW, drawH, out, offscreen);
    if (interfaceApart) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        if (list.hasCamera) drawUploadedQuads(list.quads, list.camera.projection * list.camera.view, firstInterface);
        drawScreenQuads(list, width, height);
    }
    stats_.interfaceApart = interfaceApart;
    stats_.drawnWidth = drawW;
    stats_.drawnHeight = drawH;
    stats_.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats_.cpuMs = threadCpuMs() - cpuStart;
}

bool GlRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    Impl& g = *gl_;
    if (!g.pictureDrawn) return false;
    width = g.picture.w;
    height = g.picture.h;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.picture.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + size_t(y) * row, raw.data() + size_t(height - 1 - y) * row, row);
    return true;
}

}  // namespace pp::render
