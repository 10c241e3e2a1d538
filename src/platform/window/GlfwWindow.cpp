#include "platform/window/GlfwWindow.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/input/Utf8.h"

namespace pp::platform {

namespace {
std::string glfwProblem;
void onError(int, const char* description) { glfwProblem = description ? description : "unknown"; }
int openWindows = 0;

// The keys the game knows, by GLFW's codes.
constexpr std::pair<int, Key> kKeys[] = {
    {GLFW_KEY_BACKSPACE, Key::Backspace},
    {GLFW_KEY_ENTER, Key::Enter},
    {GLFW_KEY_KP_ENTER, Key::Enter},
    {GLFW_KEY_ESCAPE, Key::Escape},
    {GLFW_KEY_F3, Key::F3},
    {GLFW_KEY_W, Key::W},
    {GLFW_KEY_A, Key::A},
    {GLFW_KEY_S, Key::S},
    {GLFW_KEY_D, Key::D},
    {GLFW_KEY_LEFT, Key::Left},
    {GLFW_KEY_RIGHT, Key::Right},
    {GLFW_KEY_UP, Key::Up},
    {GLFW_KEY_DOWN, Key::Down},
    {GLFW_KEY_P, Key::P},
};

Key keyOf(int glfwKey) {
    for (auto [code, key] : kKeys)
        if (code == glfwKey) return key;
    return Key::Unknown;
}
}  // namespace

#ifndef __EMSCRIPTEN__  // a browser build brings its own back end
std::unique_ptr<Window> createWindow() { return std::make_unique<GlfwWindow>(); }
#endif

GlfwWindow::~GlfwWindow() {
    if (!window_) return;
    glfwDestroyWindow(window_);
    --openWindows;
    // GLFW stays initialised until the process ends: opening the display again after a
    // terminate fails now and then under Mesa
}

bool GlfwWindow::open(int w, int h, const std::string& title, bool visible, std::string& error) {
    glfwSetErrorCallback(onError);
    static bool initialised = false;
    if (!initialised) {
        if (!glfwInit()) {
            error = "no display (" + glfwProblem + ")";
            return false;
        }
        initialised = true;
        std::atexit(glfwTerminate);
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);  // the renderer draws into its own target
    if (GLFWmonitor* mon = glfwGetPrimaryMonitor()) {
        int x, y, mw, mh;
        glfwGetMonitorWorkarea(mon, &x, &y, &mw, &mh);
        float sx = 1, sy = 1;
        glfwGetMonitorContentScale(mon, &sx, &sy);
        // keep the aspect while shrinking to the work area (less a margin for the title bar)
        float room = std::min(mw > 0 ? float(mw) * 0.95f / (float(w) * sx) : 1.0f,
                              mh > 0 ? float(mh) * 0.92f / (float(h) * sy) : 1.0f);
        if (room < 1) {
            w = std::max(64, int(float(w) * room));
            h = std::max(64, int(float(h) * room));
        }
    }
    window_ = glfwCreateWindow(w, h, title.c_str(), nullptr, nullptr);
    if (!window_) {
        error = "cannot open an OpenGL ES 3.0 window (" + glfwProblem + ")";
        return false;
    }
    ++openWindows;
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetKeyCallback(window_, onKey);
    glfwSetCharCallback(window_, onChar);
    glfwSetCursorPosCallback(window_, onCursor);
    glfwGetCursorPos(window_, &cursorX_, &cursorY_);
    return true;
}

InputSnapshot GlfwWindow::poll() {
    InputSnapshot s;
    if (!window_) return s;
    glfwPollEvents();
    takePointer(s);
    s.keyPresses.swap(keyPresses_);
    for (auto [code, key] : kKeys)
        if (glfwGetKey(window_, code) == GLFW_PRESS) s.keysDown.set(size_t(key));
    s.typed.swap(typed_);
    glfwGetFramebufferSize(window_, &s.framebufferWidth, &s.framebufferHeight);
    s.focused = glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0;
    s.visible = glfwGetWindowAttrib(window_, GLFW_ICONIFIED) == 0;
    s.closeRequested = glfwWindowShouldClose(window_) != 0;
    return s;
}

void GlfwWindow::waitEvents(double seconds) { glfwWaitEventsTimeout(seconds); }

void GlfwWindow::swap() {
    if (window_) glfwSwapBuffers(window_);
}

void GlfwWindow::framebufferSize(int& w, int& h) const {
    w = h = 0;
    if (window_) glfwGetFramebufferSize(window_, &w, &h);
}

void GlfwWindow::takePointer(InputSnapshot& s) {
    double cx = 0, cy = 0;
    glfwGetCursorPos(window_, &cx, &cy);
    // A press and a drag that arrive within one frame are two frames to the game: this one goes
    // down where the press was (a joystick's base sits there), the next one sees the drag.
    if (pressed_) {
        cx = pressX_;
        cy = pressY_;
    }
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // cursor positions are in window coordinates; the game works in framebuffer pixels
    s.pointerX = float(cx) * (ww > 0 ? float(fw) / float(ww) : 1);
    s.pointerY = float(cy) * (wh > 0 ? float(fh) / float(wh) : 1);
    s.pointerHeld = held_;
    s.pointerPressed = pressed_;
    s.pointerReleased = released_;
    pressed_ = released_ = false;
}

void GlfwWindow::onMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    if (action == GLFW_PRESS) {
        self->pressed_ = true;
        self->held_ = true;
        self->pressX_ = self->cursorX_;
        self->pressY_ = self->cursorY_;
    } else if (action == GLFW_RELEASE) {
        self->released_ = true;
        self->held_ = false;
    }
}

void GlfwWindow::onCursor(GLFWwindow* w, double x, double y) {
    if (auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w))) {
        self->cursorX_ = x;
        self->cursorY_ = y;
    }
}

void GlfwWindow::onKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    // a held Backspace repeats, as in any text field
    if (!self || keyOf(key) == Key::Unknown) return;
    if (action == GLFW_PRESS || (action == GLFW_REPEAT && key == GLFW_KEY_BACKSPACE))
        self->keyPresses_.push_back(keyOf(key));
}

void GlfwWindow::onChar(GLFWwindow* w, unsigned int cp) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    if (!self) return;
    self->typed_ += utf8::encode(char32_t(cp));
}

}  // namespace pp::platform
