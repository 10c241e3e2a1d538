/*
 * Wraps one GLFW window with its OpenGL ES context and turns GLFW's callbacks into input state
 * that the game can collect. open() has to succeed first: it registers the callbacks and stores
 * this object as the window's user pointer. poll() then lets GLFW run the callbacks, which fill
 * the press flags, the key list and the typed text, and the take methods hand these over and clear
 * them. Without a window the queries answer false or zero.
 */
#include "app/Window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>

namespace pp::app {

namespace {
// The last text GLFW reported. GLFW's own calls fail with just a false or null result, so open()
// adds this text to its message.
std::string glfwProblem;
void onError(int, const char* description) { glfwProblem = description ? description : "unknown"; }
int openWindows = 0;
}  // namespace

Window::~Window() {
    if (!window_) return;
    glfwDestroyWindow(window_);
    --openWindows;
    // GLFW stays initialised until the process ends: opening the display again after a
    // terminate fails now and then under Mesa
}

bool Window::open(int w, int h, const std::string& title, bool visible, std::string& error) {
    // Set before glfwInit(), which GLFW permits, so that a failed start-up also leaves its reason
    // in glfwProblem.
    glfwSetErrorCallback(onError);
    static bool initialised = false;
    // One flag for the whole process, shared by all Window objects. It stays false after a failed
    // start, so a later open() tries again.
    if (!initialised) {
        if (!glfwInit()) {
            error = "no display (" + glfwProblem + ")";
            return false;
        }
        initialised = true;
        std::atexit(glfwTerminate);
    }
    // Hints persist from one window to the next, so each open() starts from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    // GLFW multiplies the requested size by the monitor's content scale, which is why the fit
    // below multiplies w and h by sx and sy.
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
        // A 720 x 1280 request at scale 1 on a 1920 x 1040 work area has room min(2.53, 0.7475),
        // so it becomes 538 x 956. A window that already fits is not enlarged, and the floor of 64
        // wins over the aspect.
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
    // Acts on the current context, so it must follow the call above; 1 makes a swap wait for one
    // screen refresh.
    glfwSwapInterval(1);
    // The callbacks are static and find their object through this pointer, so the Window must stay
    // at the same address while it is open.
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetKeyCallback(window_, onKey);
    glfwSetCharCallback(window_, onChar);
    glfwSetCursorPosCallback(window_, onCursor);
    // Gives the cached position a start value, so a click before the first cursor movement has a
    // place.
    glfwGetCursorPos(window_, &cursorX_, &cursorY_);
    return true;
}

void Window::poll() { glfwPollEvents(); }
void Window::swap() {
    if (window_) glfwSwapBuffers(window_);
}
bool Window::closeRequested() const { return window_ && glfwWindowShouldClose(window_); }
bool Window::minimised() const { return window_ && glfwGetWindowAttrib(window_, GLFW_ICONIFIED); }

void Window::framebufferSize(int& w, int& h) const {
    w = h = 0;
    if (window_) glfwGetFramebufferSize(window_, &w, &h);
}

// A press and a release that both arrive between two calls come out together, with pressed and
// released true and held false.
Window::Pointer Window::takePointer() {
    Pointer p;
    if (!window_) return p;
    double cx = 0, cy = 0;
    glfwGetCursorPos(window_, &cx, &cy);
    // A press and a drag that arrive within one frame are two frames to the game: this one goes
    // down where the press was (a joystick's base sits there), the next one sees the drag.
    if (pressed_) {
        cx = pressX_;
        cy = pressY_;
    }
    // In a 400 x 300 window with an 800 x 600 framebuffer, cursor (100, 50) becomes (200, 100). A
    // window side of zero uses factor 1 instead of dividing by zero.
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // cursor positions are in window coordinates; the game works in framebuffer pixels
    p.x = float(cx) * (ww > 0 ? float(fw) / float(ww) : 1);
    p.y = float(cy) * (wh > 0 ? float(fh) / float(wh) : 1);
    p.held = held_;
    p.pressed = pressed_;
    p.released = released_;
    // Only the two edges are cleared; held_ is a lasting state and changes with the button events.
    pressed_ = released_ = false;
    return p;
}

bool Window::keyDown(int key) const { return window_ && glfwGetKey(window_, key) == GLFW_PRESS; }

std::vector<int> Window::takeKeyPresses() {
    std::vector<int> k;
    // Swapping with an empty list hands the presses over and empties the member in one step, so
    // each press is delivered once.
    k.swap(keyPresses_);
    return k;
}

std::string Window::takeTyped() {
    std::string t;
    t.swap(typed_);
    return t;
}

void Window::onMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    if (action == GLFW_PRESS) {
        self->pressed_ = true;
        self->held_ = true;
        self->pressX_ = self->cursorX_;
        self->pressY_ = self->cursorY_;
    } else if (action == GLFW_RELEASE) {
        // Leaves pressed_ alone, so a click shorter than a frame is still seen by takePointer().
        self->released_ = true;
        self->held_ = false;
    }
}

void Window::onCursor(GLFWwindow* w, double x, double y) {
    if (auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w))) {
        self->cursorX_ = x;
        self->cursorY_ = y;
    }
}

void Window::onKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    // a held Backspace repeats, as in any text field
    if (self && (action == GLFW_PRESS || (action == GLFW_REPEAT && key == GLFW_KEY_BACKSPACE)))
        self->keyPresses_.push_back(key);
}

// Appends one code point as UTF-8, in one to four bytes depending on its range. Values from
// 0x110000 up lie outside Unicode and add nothing.
void Window::onChar(GLFWwindow* w, unsigned int cp) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (!self) return;
    std::string& s = self->typed_;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3 here and 0x80 | 0x29 = 0xA9 below.
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace pp::app
