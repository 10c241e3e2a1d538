#pragma once
// The browser's back end of the window: the page's canvas with a WebGL2 context, its touch,
// mouse and key events, and its drawing buffer sized to the device's pixels. One per page.
#include <string>

#include "platform/window/Window.h"

namespace pp::platform {

class CanvasWindow : public Window {
public:
    CanvasWindow() = default;
    ~CanvasWindow() override;
    CanvasWindow(const CanvasWindow&) = delete;
    CanvasWindow& operator=(const CanvasWindow&) = delete;

    // The size asked for is the page's to choose: the canvas fills it.
    bool open(int w, int h, const std::string& title, bool visible, std::string& error) override;
    bool isOpen() const override { return open_; }
    InputSnapshot poll() override;
    void waitEvents(double) override {}  // the browser calls the next frame when it is due
    void swap() override {}              // the browser shows the frame when the callback returns
    void framebufferSize(int& w, int& h) const override;
    // The canvas's drawing buffer itself: the browser stretches it over the canvas.
    bool holdPixels(int w, int h) override;
    // Focuses a hidden input of the page while a field is edited, so that a phone shows its keyboard.
    void textEntry(bool editing, const std::string& text) override;

private:
    bool open_ = false;
};

}  // namespace pp::platform
