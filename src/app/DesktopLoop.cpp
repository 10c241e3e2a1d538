#include "app/DesktopLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "app/CloseSignals.h"
#include "app/Console.h"
#include "base/Log.h"

namespace pp::app {

namespace {

// Script lines read on their own thread, so a console waiting for input never holds a frame.
struct LineQueue {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
    bool tooLong = false;  // the script ended at a line past the limit
};

// The script's lines, queued as they are read.
std::shared_ptr<LineQueue> readScript(std::istream& script) {
    auto queue = std::make_shared<LineQueue>();
    if (&script != &std::cin) {
        // a file is read at once: the reader must not outlive the stream its caller owns
        bool tooLong = false;
        for (std::string line; Console::readLine(script, line, tooLong) && !tooLong;) queue->lines.push_back(line);
        queue->tooLong = tooLong;
        queue->ended = true;
        return queue;
    }
    // standard input on its own thread, detached: a reader blocked on a terminal must not keep
    // the game from exiting
    std::istream* in = &script;
    std::thread([queue, in] {
        std::string line;
        bool tooLong = false;
        while (Console::readLine(*in, line, tooLong) && !tooLong) {
            std::lock_guard<std::mutex> lock(queue->mutex);
            queue->lines.push_back(line);
        }
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->tooLong = tooLong;
        queue->ended = true;
    }).detach();
    return queue;
}

// Runs the lines read since the last frame; false once the script is over or asked to quit.
bool runReadLines(LineQueue& queue, Console& console, FrameDriver& driver, int& lineNo) {
    std::deque<std::string> ready;
    bool ended;
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        ready.swap(queue.lines);
        ended = queue.ended;
    }
    for (const std::string& line : ready) {
        if (driver.recorder) driver.recorder->consoleLine(line);
        console.execute(line, ++lineNo);
        if (console.quitRequested()) break;
    }
    if (ended && ready.empty() && queue.tooLong) console.lineTooLong(lineNo + 1);
    return !console.quitRequested() && !(ended && ready.empty());
}

}  // namespace

DesktopLoop::DesktopLoop(FrameDriver& driver) : driver_(driver) {}

bool DesktopLoop::frame(float dt) {
    platform::InputSnapshot in = driver_.window().poll();
    if (in.closeRequested || closeRequested()) return false;
    driver_.frame(std::min(dt, kMaxFrameSeconds), &in);
    if (!in.visible) driver_.window().waitEvents(0.1);
    return true;
}

bool DesktopLoop::limitedFrame(Runner& runner) {
    bool going = !driver_.window().poll().closeRequested && !closeRequested();
    if (going) driver_.frame(runner.frameTime());
    return going;
}

int DesktopLoop::run(Runner& runner, const Limits& limits, Console* console, std::istream* script) {
    std::shared_ptr<LineQueue> queue;
    if (console && script) queue = readScript(*script);
    int lineNo = 0;
    long framesLeft = limits.frames;
    auto last = std::chrono::steady_clock::now();
    driver_.draw();
    while (true) {
        if (queue && !runReadLines(*queue, *console, driver_, lineNo)) {
            queue.reset();
            break;
        }
        if (framesLeft == 0) break;
        auto start = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        bool going;
        if (framesLeft > 0) {
            going = limitedFrame(runner);
            --framesLeft;
        } else {
            going = frame(dt);
        }
        if (!going || runner.stopRequested()) break;
        // without a working vsync (a virtual display), keep to about 60 frames a second
        auto spent = std::chrono::steady_clock::now() - start;
        if (framesLeft < 0 && spent < std::chrono::milliseconds(8))
            std::this_thread::sleep_for(std::chrono::microseconds(16000) - spent);
    }
    int status = console ? console->exitStatus() : (runner.faults() > 0 ? 1 : 0);
    if (queue && console && closeRequested()) status = console->cutShort(lineNo + 1);  // a script still going
    return withScreenshot(limits, status);
}

// the screenshot after the last frame; a failed one fails the run
int DesktopLoop::withScreenshot(const Limits& limits, int status) {
    if (limits.screenshot.empty()) return status;
    std::string err;
    if (!driver_.screenshot(limits.screenshot, err)) {
        logError("screenshot: " + err);
        status = std::max(status, 1);
    }
    return status;
}

}  // namespace pp::app
