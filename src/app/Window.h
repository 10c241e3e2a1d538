#pragma once
// The desktop window (GLFW) with an OpenGL ES 3.0 context, and the raw input it collects
// between frames. Desktop-only glue: the browser build has its own canvas and events.
#include <string>
#include <vector>

struct GLFWwindow;

namespace pp::app {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens a window of about w x h pixels (shrunk to fit the monitor's work area), titled
    // `title`. False with `error` when there is no display or no GLES 3.0 context.
    bool open(int w, int h, const std::string& title, bool visible, std::string& error);
    bool isOpen() const { return window_ != nullptr; }

    void poll();
    void swap();
    bool closeRequested() const;
    bool minimised() const;
    void framebufferSize(int& w, int& h) const;

    // Pointer in framebuffer pixels (origin top-left); presses and releases since the last take.
    struct Pointer {
        float x = 0, y = 0;
        bool held = false;
        bool pressed = false;   // went down since the last take
        bool released = false;  // went up since the last take
    };
    Pointer takePointer();
    // Keyboard: whether a key (GLFW key code) is down now; keys pressed since the last take.
    bool keyDown(int glfwKey) const;
    std::vector<int> takeKeyPresses();
    // Text typed since the last take, as UTF-8.
    std::string takeTyped();

private:
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onCursor(GLFWwindow* w, double x, double y);

    GLFWwindow* window_ = nullptr;
    bool pressed_ = false, released_ = false, held_ = false;
    // The cursor as of the events handled so far (querying it would give where it is now, later
    // moves included), and where the last press went down; window coordinates.
    double cursorX_ = 0, cursorY_ = 0, pressX_ = 0, pressY_ = 0;
    std::vector<int> keyPresses_;
    std::string typed_;
};

}  // namespace pp::app
