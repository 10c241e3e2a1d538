#pragma once
// The window of a run without one (headless): it opens on any machine, collects no events and
// shows nothing, so such a run plays the same frame a window does at no cost.
#include "platform/window/Window.h"

namespace pp::platform {

class NullWindow : public Window {
public:
    bool open(int w, int h, const std::string&, bool, std::string&) override {
        width_ = w;
        height_ = h;
        return true;
    }
    // Never a window on the screen: nothing it is handed is shown.
    bool isOpen() const override { return false; }
    InputSnapshot poll() override { return {}; }
    void waitEvents(double) override {}
    void swap() override {}
    void framebufferSize(int& w, int& h) const override {
        w = width_;
        h = height_;
    }

private:
    int width_ = 0, height_ = 0;
};

}  // namespace pp::platform
