#pragma once
// The desktop back end of the window: GLFW with an OpenGL ES 3.0 context, and the raw input it
// collects between polls.
#include <string>
#include <vector>

#include "platform/window/Window.h"

struct GLFWwindow;

namespace pp::platform {

class GlfwWindow : public Window {
public:
    GlfwWindow() = default;
    ~GlfwWindow() override;
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool open(int w, int h, const std::string& title, bool visible, std::string& error) override;
    bool isOpen() const override { return window_ != nullptr; }
    InputSnapshot poll() override;
    void waitEvents(double seconds) override;
    void swap() override;
    void framebufferSize(int& w, int& h) const override;

private:
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onCursor(GLFWwindow* w, double x, double y);
    void takePointer(InputSnapshot& s);

    GLFWwindow* window_ = nullptr;
    bool pressed_ = false, released_ = false, held_ = false;
    // The cursor as of the events handled so far (querying it would give where it is now, later
    // moves included), and where the last press went down; window coordinates.
    double cursorX_ = 0, cursorY_ = 0, pressX_ = 0, pressY_ = 0;
    std::vector<Key> keyPresses_;
    std::string typed_;
};

}  // namespace pp::platform
