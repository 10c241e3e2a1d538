#pragma once
// The seam between the game and the system it runs on: a window (or a browser canvas) with an
// OpenGL ES 3.0 context, and the events it collects between frames. One back end is built per
// platform (the desktop's is GLFW); the frame driver above sees only this interface.
#include <memory>
#include <string>

#include "platform/window/InputSnapshot.h"

namespace pp::platform {

class Window {
public:
    virtual ~Window() = default;

    // Opens a surface of about w x h pixels (a desktop window shrinks to fit its monitor) with a
    // current GLES 3.0 context. False with `error` when there is no display or no context.
    virtual bool open(int w, int h, const std::string& title, bool visible, std::string& error) = 0;
    virtual bool isOpen() const = 0;

    // Handles the events that arrived since the last poll and returns what they left.
    virtual InputSnapshot poll() = 0;
    // Sleeps until an event arrives or `seconds` pass (a loop with nothing to show).
    virtual void waitEvents(double seconds) = 0;
    virtual void swap() = 0;
    // The pixels the game lays its screen out on (a frame drawn with fewer still fills it).
    virtual void framebufferSize(int& w, int& h) const = 0;
    // Asks the surface to hold w x h pixels (at most the framebuffer's) that the system stretches
    // over the screen for free, as a browser does a canvas's drawing buffer; false where it cannot
    // (a frame drawn with fewer pixels is then stretched by a copy).
    virtual bool holdPixels(int w, int h) {
        (void)w;
        (void)h;
        return false;
    }
    // After each frame: whether a text field is being edited and its text. A back end without a
    // keyboard of its own (a phone's page) shows the system's while it is.
    virtual void textEntry(bool editing, const std::string& text) {
        (void)editing;
        (void)text;
    }
};

// The back end of the platform this build is for.
std::unique_ptr<Window> createWindow();

}  // namespace pp::platform
