#include "app/DesktopLoop.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/Console.h"
#include "base/Log.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/render/PlaceholderText.h"
#include "platform/render/Png.h"
#include "platform/render/TextQuads.h"
#include "scenes/Sounds.h"
#include "scenes/SpriteShapes.h"

namespace pp::app {

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Script lines read on their own thread, so a console waiting for input never holds a frame.
struct LineQueue {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
};

// SIGTERM or SIGINT close the window as its close button does: the session ends cleanly.
volatile std::sig_atomic_t stopSignal = 0;
void onStopSignal(int) { stopSignal = 1; }

}  // namespace

DesktopLoop::DesktopLoop(MeshSource meshes, std::unique_ptr<render::TextEngine> text)
    : meshSource_(std::move(meshes)), text_(std::move(text)) {
    if (!text_) text_ = std::make_unique<render::PlaceholderText>();
    gather_ = std::make_unique<DrawGather>(
        [this](const std::string& name, bool& known) {
            known = renderer_.hasMesh(name);
            return renderer_.meshId(name);
        },
        scenes::spriteShape, scenes::effectLook, text_.get());
}

// The runner's hooks point here: a runner outliving the loop must be given up first (App
// ends the runner before the loop).
DesktopLoop::~DesktopLoop() = default;

bool DesktopLoop::open(int width, int height, bool visible, std::string& error) {
    openedAt_ = nowMs();
    if (!window_.open(width, height, "pawparade", visible, error)) return false;
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    if (!renderer_.init()) {
        error = "renderer: " + renderer_.error();
        return false;
    }
    if (meshSource_) renderer_.addMeshes(meshSource_());
    sound_ = audio::openAudio();
    for (auto& [name, clip] : scenes::synthesiseSounds()) sound_->addClip(name, clip);
    soundGather_ = std::make_unique<AudioGather>(*sound_);
    return true;
}

void DesktopLoop::attach(Runner& runner) {
    runner_ = &runner;
    // Frames a script steps run as fast as the game can; the window shows about 30 of them a
    // second (a screenshot draws the frame it takes).
    runner.afterFrame = [this] {
        soundGather_->gather(runner_->world());
        double t = nowMs();
        if (t - lastDrawMs_ >= 33) draw();
    };
    runner.screenshot = [this](const std::string& file, std::string& err) { return screenshot(file, err); };
    runner.renderStats = [this] { return renderer_.stats().json(); };
    int fw, fh;
    window_.framebufferSize(fw, fh);
    if (fw > 0 && fh > 0) runner.world().setScreenSize(vec2(float(fw), float(fh)));
}

void DesktopLoop::feedInput() {
    Input& in = runner_->world().input();
    Window::Pointer p = window_.takePointer();
    // a pointer off the window is held at its edge: the game only knows its own screen
    vec2 screen = runner_->world().screenSize();
    in.pointer = glm::clamp(vec2(p.x, p.y), vec2(0), screen);
    in.pointerDown = p.pressed;
    in.pointerHeld = p.held || (p.pressed && !p.released);
    in.pointerUp = p.released;
    in.typedText += window_.takeTyped();
    for (int key : window_.takeKeyPresses()) {
        if (key == GLFW_KEY_F3) showStats = !showStats;
        if (key == GLFW_KEY_BACKSPACE) ++in.erased;
        if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) in.submitted = true;
        if (key == GLFW_KEY_ESCAPE) in.cancelled = true;
    }
    // direction keys: WASD and the arrows, opposite keys cancel
    auto held = [this](int a, int b) { return window_.keyDown(a) || window_.keyDown(b) ? 1.0f : 0.0f; };
    in.keyAxes = vec2(held(GLFW_KEY_D, GLFW_KEY_RIGHT) - held(GLFW_KEY_A, GLFW_KEY_LEFT),
                      held(GLFW_KEY_W, GLFW_KEY_UP) - held(GLFW_KEY_S, GLFW_KEY_DOWN));
}

bool DesktopLoop::frame(float dt) {
    window_.poll();
    if (window_.closeRequested() || stopSignal) return false;
    if (window_.minimised()) {
        // frozen where it was: no game time passes and nothing is heard until the window comes back
        sound_->pause();
        glfwWaitEventsTimeout(0.1);
        return true;
    }
    sound_->resume();
    int fw, fh;
    window_.framebufferSize(fw, fh);
    if (fw > 0 && fh > 0) runner_->world().setScreenSize(vec2(float(fw), float(fh)));
    feedInput();
    if (!(dt > 0)) dt = 0;
    auto hook = std::move(runner_->afterFrame);
    runner_->afterFrame = nullptr;
    if (recorder) recorder->frame(runner_->world(), std::min(dt, 0.1f));
    runner_->step(std::min(dt, 0.1f));
    runner_->afterFrame = std::move(hook);
    if (recorder) recorder->afterFrame(runner_->world());
    soundGather_->gather(runner_->world());
    draw();
    return true;
}

void DesktopLoop::addStatsOverlay() {
    const render::RenderStats& s = renderer_.stats();
    char line[200];
    std::snprintf(line, sizeof line, "%d calls  %ld tris  %ld inst  %.1f ms draw  %.1f ms game", s.drawCalls,
                  s.triangles, s.instances, s.frameMs, simMs_);
    const render::TextBlock* b = gather_->layout(line);
    if (!b) return;
    vec2 screen = runner_->world().screenSize();
    float em = std::max(14.0f, screen.y * 0.018f);
    render::Quad bg;
    bg.center = {screen.x * 0.5f, em * 1.0f, 0};
    bg.axisX = {screen.x * 0.5f, 0, 0};
    bg.axisY = {0, em * 0.9f, 0};
    bg.color = render::Rgba8{0, 0, 0, 150};
    bg.param0 = 0;
    bg.order = 100;  // over everything, the video card too
    list_.screenQuads.push_back(bg);
    render::appendText(*b, {screen.x * 0.5f, em * 1.0f, 0}, {em, 0, 0}, {0, -em, 0}, render::Rgba8{255, 255, 255, 255},
                       101, 0, 0, list_.screenQuads);
}

void DesktopLoop::draw() {
    if (!window_.isOpen() || !runner_) return;
    int fw, fh;
    window_.framebufferSize(fw, fh);
    if (fw <= 0 || fh <= 0) return;
    double t0 = nowMs();
    gather_->gather(runner_->world(), list_);
    gatherMs_ = nowMs() - t0;
    if (showStats) addStatsOverlay();
    renderer_.render(list_, fw, fh, &text_->atlas());
    window_.swap();
    drawn_ = true;
    lastDrawMs_ = nowMs();
    if (firstFrameMs_ < 0) firstFrameMs_ = nowMs() - openedAt_;
}

bool DesktopLoop::screenshot(const std::string& path, std::string& error) {
    draw();  // the world as it is now, not the last frame shown
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!renderer_.readPixels(w, h, px)) {
        error = "nothing drawn yet";
        return false;
    }
    return render::writePng(path, w, h, px, error);
}

int DesktopLoop::run(const Limits& limits, Console* console, std::istream* script) {
    if (!runner_) return 1;
    std::shared_ptr<LineQueue> queue;
    if (console && script) {
        queue = std::make_shared<LineQueue>();
        if (script != &std::cin) {
            // a file is read at once: the reader must not outlive the stream its caller owns
            for (std::string line; std::getline(*script, line);) queue->lines.push_back(line);
            queue->ended = true;
        } else {
            // standard input on its own thread, detached: a reader blocked on a terminal must
            // not keep the game from exiting
            std::thread([queue, script] {
                std::string line;
                while (std::getline(*script, line)) {
                    std::lock_guard<std::mutex> lock(queue->mutex);
                    queue->lines.push_back(line);
                }
                std::lock_guard<std::mutex> lock(queue->mutex);
                queue->ended = true;
            }).detach();
        }
    }
    int lineNo = 0;
    long framesLeft = limits.frames;
    auto last = std::chrono::steady_clock::now();
    draw();
    while (true) {
        if (queue) {
            std::deque<std::string> ready;
            bool ended;
            {
                std::lock_guard<std::mutex> lock(queue->mutex);
                ready.swap(queue->lines);
                ended = queue->ended;
            }
            for (const std::string& line : ready) {
                if (recorder) recorder->consoleLine(line);
                console->execute(line, ++lineNo);
                if (console->quitRequested()) break;
            }
            if (console->quitRequested() || (ended && ready.empty())) {
                queue.reset();
                break;
            }
        }
        if (framesLeft == 0) break;
        auto start = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        bool going;
        double t0 = nowMs();
        if (framesLeft > 0) {
            window_.poll();
            going = !window_.closeRequested();
            if (going) runner_->step();
            --framesLeft;
        } else {
            going = frame(dt);
        }
        simMs_ = nowMs() - t0 - renderer_.stats().frameMs;
        if (!going || runner_->stopRequested()) break;
        // without a working vsync (a virtual display), keep to about 60 frames a second
        auto spent = std::chrono::steady_clock::now() - start;
        if (framesLeft < 0 && spent < std::chrono::milliseconds(8))
            std::this_thread::sleep_for(std::chrono::microseconds(16000) - spent);
    }
    int status = console ? console->exitStatus() : (runner_->faults() > 0 ? 1 : 0);
    if (!limits.screenshot.empty()) {
        std::string err;
        if (!screenshot(limits.screenshot, err)) {
            logError("screenshot: " + err);
            status = std::max(status, 1);
        }
    }
    return status;
}

}  // namespace pp::app
