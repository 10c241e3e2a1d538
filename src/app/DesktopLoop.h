#pragma once
// The game in a desktop window: polls the window, paces real-time frames and hands each to the
// frame driver. A script drives it without blocking the frames: its lines are read on another
// thread and run between frames.
#include <istream>
#include <string>

#include "app/FrameDriver.h"

namespace pp::app {

class Console;

class DesktopLoop {
public:
    // The driver's window must be open and its runner attached.
    explicit DesktopLoop(FrameDriver& driver);

    struct Limits {
        long frames = -1;        // stepped at the fixed frame time, then the run ends (-1: none)
        std::string screenshot;  // written after the last limited frame
    };
    // Plays until the window closes, the limit is reached or the script ends. Returns the exit status.
    int run(Runner& runner, const Limits& limits, Console* console = nullptr, std::istream* script = nullptr);

private:
    // One real-time frame of dt seconds; false once the window is asked to close.
    bool frame(float dt);
    // One frame at the fixed frame time; false once the window is asked to close.
    bool limitedFrame(Runner& runner);
    int withScreenshot(const Limits& limits, int status);

    FrameDriver& driver_;
};

}  // namespace pp::app
