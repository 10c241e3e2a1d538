/*
 * Draws one fixed crowd of small lit figures with a single instanced call in a hidden OpenGL ES
 * 3.0 window, and times each frame in milliseconds as a yardstick. Opening builds the shaders, the
 * mesh, the crowd and an offscreen target once; later frames only set state, draw, copy to the
 * window and wait for the GPU. Everything hangs on the window held in the private state: until it
 * exists, a frame costs 0 and no pixels can be read. The window has its own context, so GL work
 * makes that current first and then gives the caller's back.
 */
#include "reference/InstancedReference.h"

#include <GLES3/gl3.h>
//
#include <GLFW/glfw3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace pp::bench {

namespace {

// The text starts right after the opening bracket because GLSL ES wants #version on the very first
// line. Locations 0 to 3 must match the attribute numbers set in build(). One size scales all
// three axes, so the normal passes through unchanged.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iPlace;  // xyz where it stands, w its size
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = aNormal;
    vColor = iColor;
    gl_Position = uViewProj * vec4(iPlace.xyz + aPos * iPlace.w, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uSun;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float light = 0.35 + 0.65 * max(dot(n, uSun), 0.0);
    fragColor = vec4(vColor.rgb * light, 1.0);
}
)";

// Returns 0 on failure, with the driver's log in error; build() takes 0 as its sign to stop.
GLuint compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("reference shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Six packed floats; build() takes the attribute stride and offsets from this layout.
struct Vertex {
    float px, py, pz, nx, ny, nz;
};

// A squat sphere standing on its base: 9 slices by 6 stacks, two caps of 9 triangles and four
// bands of 18, shared vertices with smooth normals.
void buildMesh(std::vector<Vertex>& verts, std::vector<uint16_t>& idx) {
    // Gives 1 + 5 * 9 + 1 = 47 vertices and 9 + 4 * 18 + 9 = 90 triangles, so 270 indices.
    const int slices = 9, stacks = 6;
    const glm::vec3 squash(1.0f, 1.3f, 1.0f);
    auto add = [&](glm::vec3 unitPoint) {
        // Stretches the unit sphere to 1.3 in y and lifts it by as much, so y runs from 0 to 2.6
        // and the figure stands on the ground.
        glm::vec3 p = unitPoint * squash + glm::vec3(0, squash.y, 0);
        // Normals divide by the stretch where positions multiply by it; that keeps them at right
        // angles to the stretched surface.
        glm::vec3 n = glm::normalize(unitPoint / squash);
        verts.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    };
    add({0, 1, 0});
    // Only the inner stacks make rings, 1 to 5; the poles are single vertices added before and
    // after them.
    for (int st = 1; st < stacks; ++st) {
        float phi = float(M_PI) * float(st) / float(stacks);
        for (int sl = 0; sl < slices; ++sl) {
            float th = 2 * float(M_PI) * float(sl) / float(slices);
            add({std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)});
        }
    }
    add({0, -1, 0});
    const uint16_t top = 0, bottom = uint16_t(verts.size() - 1);
    // Index of slice s on ring r, counted from 0 after the top vertex. The modulo closes the ring:
    // ring(4, 9) is 1 + 36 + 0 = 37, the same vertex as ring(4, 0).
    auto ring = [&](int r, int s) { return uint16_t(1 + r * slices + (s % slices)); };
    // Triangles here and below wind counter-clockwise seen from outside; frame() culls back faces,
    // so a swapped order would make them vanish.
    for (int s = 0; s < slices; ++s) idx.insert(idx.end(), {top, ring(0, s + 1), ring(0, s)});
    for (int r = 0; r + 1 < stacks - 1; ++r)
        for (int s = 0; s < slices; ++s)
            idx.insert(idx.end(), {ring(r, s), ring(r, s + 1), ring(r + 1, s + 1), ring(r, s), ring(r + 1, s + 1),
                                   ring(r + 1, s)});
    for (int s = 0; s < slices; ++s) idx.insert(idx.end(), {bottom, ring(stacks - 2, s), ring(stacks - 2, s + 1)});
}

// Uploaded as it stands: the four floats feed iPlace and the four bytes iColor, so a change of
// layout must be matched in build().
struct Instance {
    float x, y, z, size;
    uint8_t r, g, b, a;
};

// A crowd spread over the whole screen: one figure per cell of a 45 x 60 grid of the screen,
// each where its cell's middle (a little jittered) meets the ground.
std::vector<Instance> buildCrowd(const glm::mat4& viewProj) {
    std::vector<Instance> out;
    const glm::mat4 inv = glm::inverse(viewProj);
    const int cols = 45, rows = 60;
    static const uint8_t palette[4][3] = {{240, 190, 120}, {120, 160, 230}, {230, 110, 110}, {150, 210, 120}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Hashes the cell instead of drawing random numbers, so each run gets the same crowd.
            // Separate bits of h give the two jitters and the colour.
            uint32_t h = uint32_t(r * 7919 + c * 104729) * 2654435761u;
            float jx = float((h >> 8) & 255) / 255.0f - 0.5f, jy = float((h >> 16) & 255) / 255.0f - 0.5f;
            // Middle of the cell in clip coordinates, moved by at most 0.2 of a cell. Column 0
            // without jitter gives -1 + 2 * 0.5 / 45, about -0.989.
            float nx = -1 + 2 * (float(c) + 0.5f + 0.4f * jx) / float(cols);
            float ny = -1 + 2 * (float(r) + 0.5f + 0.4f * jy) / float(rows);
            // The same screen point on the near and the far plane, taken back to world space; the
            // division by w below undoes the perspective.
            glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1), b = inv * glm::vec4(nx, ny, 1, 1);
            glm::vec3 p0 = glm::vec3(a) / a.w, p1 = glm::vec3(b) / b.w;
            // Where the line from p0 to p1 crosses y = 0: heights of 10 and -30 give t = 10 / 40 =
            // 0.25. This needs a camera whose rays all point down, as build()'s do up to the top
            // edge of the screen.
            float t = p0.y / (p0.y - p1.y);
            glm::vec3 g = p0 + (p1 - p0) * t;
            // The top two bits give 0 to 3, one for each palette row.
            const uint8_t* col = palette[h >> 30];
            out.push_back({g.x, 0, g.z, 0.22f, col[0], col[1], col[2], 255});
        }
    return out;
}

}  // namespace

// Owns the window and the GL objects made in its context. Names stay 0 until created, and GL
// ignores deleting 0, so a half-finished build can still be destroyed.
struct InstancedReference::Impl {
    GLFWwindow* window = nullptr;
    GLuint program = 0, vao = 0, fbo = 0, color = 0, depth = 0;
    GLint uViewProj = -1, uSun = -1;
    GLsizei indexCount = 0;
    int width = 0, height = 0;
    glm::mat4 viewProj{1};

    ~Impl() {
        if (!window) return;
        // The objects can be deleted only with their own context current. If that was also the
        // caller's context, none is left current afterwards, as the window is about to go.
        GLFWwindow* was = glfwGetCurrentContext();
        glfwMakeContextCurrent(window);
        glDeleteProgram(program);
        glDeleteVertexArrays(1, &vao);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        glfwMakeContextCurrent(was == window ? nullptr : was);
        glfwDestroyWindow(window);
    }
    // Expects the window's context to be current and width and height to be set.
    bool build(std::string& error);
};

InstancedReference::InstancedReference() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
InstancedReference::~InstancedReference() = default;

// Returns false with the reason in error when there is no display, no window or a failed build.
bool InstancedReference::open(int width, int height, std::string& error) {
    if (!glfwInit()) {
        error = "no display for the reference program";
        return false;
    }
    // Remembered before any switch, so the caller's context can be put back once the build is
    // done.
    GLFWwindow* was = glfwGetCurrentContext();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);  // draws into its own target, as the game does
    impl_->window = glfwCreateWindow(width, height, "reference", nullptr, nullptr);
    if (!impl_->window) {
        error = "cannot open an OpenGL ES 3.0 window for the reference program";
        return false;
    }
    // Set before build(), which uses the size for the aspect ratio and for the offscreen target.
    impl_->width = width;
    impl_->height = height;
    glfwMakeContextCurrent(impl_->window);
    bool ok = impl_->build(error);
    glfwMakeContextCurrent(was);
    // the first frames compile the shaders' machine code: not part of a frame's cost
    for (int i = 0; ok && i < 3; ++i) frame();
    return ok;
}

bool InstancedReference::Impl::build(std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragment, error) : 0;
    if (!fs) return false;
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs the shader names; GL frees a shader still attached once
    // the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = "reference program does not link";
        return false;
    }
    uViewProj = glGetUniformLocation(program, "uViewProj");
    uSun = glGetUniformLocation(program, "uSun");

    // a camera looking down across the field, as a match's does
    glm::mat4 proj = glm::perspective(glm::radians(60.0f), float(width) / float(height), 0.3f, 200.0f);
    glm::mat4 view = glm::lookAt(glm::vec3(0, 17, -12), glm::vec3(0, 0, 3), glm::vec3(0, 1, 0));
    // Kept for frame(): the crowd is placed through this same matrix, so drawing with another
    // would move the figures off their screen cells.
    viewProj = proj * view;

    std::vector<Vertex> verts;
    std::vector<uint16_t> idx;
    buildMesh(verts, idx);
    indexCount = GLsizei(idx.size());
    std::vector<Instance> crowd = buildCrowd(viewProj);

    GLuint buffers[3];
    glGenBuffers(3, buffers);
    glGenVertexArrays(1, &vao);
    // The vertex array records the attribute set-up and the index buffer binding made from here
    // on, so frame() binds just this one object.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, px));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, nx));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
    // Each attribute pointer keeps the buffer bound at the time of its call, so the instance
    // buffer must be bound before attributes 2 and 3 are set.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(crowd.size() * sizeof(Instance)), crowd.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)offsetof(Instance, x));
    // A divisor of 1 moves on once per figure instead of once per vertex.
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance), (void*)offsetof(Instance, r));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);

    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "reference target incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Picks up an error left by any of the calls above, which are not checked one by one.
    if (glGetError() != GL_NO_ERROR) {
        error = "GL error setting up the reference";
        return false;
    }
    return true;
}

// Returns the frame's wall time in milliseconds. The clock starts after the context switch and
// stops before the switch back, so neither is counted.
double InstancedReference::frame() {
    Impl& g = *impl_;
    if (!g.window) return 0;
    GLFWwindow* was = glfwGetCurrentContext();
    glfwMakeContextCurrent(g.window);
    auto t0 = std::chrono::steady_clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(0, 0, g.width, g.height);
    glClearColor(0.55f, 0.78f, 0.45f, 1);
    // The depth clear obeys this mask, so it has to be on before glClear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glUseProgram(g.program);
    glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, glm::value_ptr(g.viewProj));
    glm::vec3 sun = glm::normalize(glm::vec3(0.4f, 1.0f, -0.3f));
    glUniform3fv(g.uSun, 1, glm::value_ptr(sun));
    glBindVertexArray(g.vao);
    // Indices are read as 16-bit, as buildMesh() makes them. The instance buffer holds 45 * 60 =
    // 2700 figures, so kInstances must not exceed that.
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, kInstances);
    glBindVertexArray(0);
    // shown as the game shows its frame: copied to the window, swapped
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, g.width, g.height, 0, 0, g.width, g.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glfwSwapBuffers(g.window);
    // Waits until the GPU is done; without it the clock would measure little more than handing
    // over the commands.
    glFinish();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    glfwMakeContextCurrent(was);
    return ms;
}

// Copies the last drawn frame from the offscreen target, four bytes a pixel with the top row
// first. Without a window it returns false and leaves the arguments alone.
bool InstancedReference::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    Impl& g = *impl_;
    if (!g.window) return false;
    GLFWwindow* was = glfwGetCurrentContext();
    glfwMakeContextCurrent(g.window);
    width = g.width;
    height = g.height;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glfwMakeContextCurrent(was);
    rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    // GL hands over the bottom row first, so the rows are turned over: at height 100, output row 0
    // comes from raw row 99.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + size_t(y) * row, raw.data() + size_t(height - 1 - y) * row, row);
    return true;
}

}  // namespace pp::bench
