#pragma once
// One frame of the game, the same for every loop that plays it: the desktop loop, the headless
// runner and a browser's animation-frame callback all call `frame()`, which runs
// recorder -> runner step -> audio gather -> draw gather -> render -> swap. Pacing, polling and
// scripts belong to the loops.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "app/Runner.h"
#include "platform/audio/SilentAudio.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderScale.h"
#include "platform/window/Window.h"
#include "scene/AudioGather.h"
#include "scene/DrawGather.h"

namespace pp::app {

// The longest real-time frame a loop hands on: a stall (a breakpoint, a suspended tab) does not
// become one huge step.
inline constexpr float kMaxFrameSeconds = 0.1f;

class FrameDriver {
public:
    using MeshSource = std::function<std::vector<render::MeshData>()>;

    // Without a text engine, labels show as placeholder blocks. Until `open()` succeeds the
    // driver is headless: frames are stepped, nothing is drawn or heard.
    FrameDriver(MeshSource meshes, std::shared_ptr<render::TextEngine> text);
    // Plays on a window and a sound device the caller has already opened (stand-ins in a test);
    // the renderer is not started, so nothing is drawn.
    FrameDriver(std::unique_ptr<platform::Window> window, std::unique_ptr<audio::AudioOut> sound);
    ~FrameDriver();

    // Opens the platform's window, the renderer and the sound device; false (with `error`)
    // without a display or GL.
    bool open(int width, int height, bool visible, std::string& error);
    bool hasWindow() const { return window_ && window_->isOpen(); }
    // The runner whose world the driver plays and draws (set before the first frame).
    void attach(Runner& runner);

    // One frame of dt seconds. With a window, `in` becomes the world's input first; a headless
    // frame plays on the input the console or the autopilot left. A hidden game is held: no
    // game time passes and nothing is heard until it shows again.
    void frame(const platform::InputSnapshot& in, float dt);
    // Draws the world as it is now and shows it; a scene that has not run a frame of its own
    // yet is not drawn unless asked (a screenshot takes what is there).
    void draw(bool evenUnsettled = false);
    bool screenshot(const std::string& path, std::string& error);

    platform::Window& window() { return *window_; }
    const render::RenderStats& stats() const { return renderer_.stats(); }
    render::GlRenderer& renderer() { return renderer_; }
    double firstFrameMs() const { return firstFrameMs_; }  // from open() to the first frame shown
    double gatherMs() const { return gatherMs_; }          // the last draw list's gathering

    bool showStats = false;  // F3
    // Draws every pixel of a screen larger than the pixel budget (a screen size asked for).
    bool fullResolution = false;
    Recorder* recorder = nullptr;  // writes what each real-time frame is fed (--record)

private:
    void feedInput(const platform::InputSnapshot& in);
    void addStatsOverlay();
    // The world's draw list as it is now (false, nothing gathered, without a window or while the
    // scene has not run a frame of its own), and its rendering to the window.
    bool gather(bool evenUnsettled = false);
    // `adaptive`: drawn at the share the measured frame times allow (real-time frames only).
    void show(render::GlRenderer::Output out = render::GlRenderer::Output::Window, bool adaptive = false);

    Runner* runner_ = nullptr;
    MeshSource meshSource_;
    std::shared_ptr<render::TextEngine> text_;
    std::unique_ptr<platform::Window> window_;
    render::GlRenderer renderer_;
    std::unique_ptr<DrawGather> gather_;
    std::unique_ptr<audio::AudioOut> sound_ = std::make_unique<audio::SilentAudio>();
    std::unique_ptr<AudioGather> soundGather_ = std::make_unique<AudioGather>(*sound_);
    render::DrawList list_;
    double openedAt_ = 0, firstFrameMs_ = -1;
    double lastDrawMs_ = -1e9;
    render::RenderScale scale_;
    double lastFrameAt_ = -1;  // when the last real-time frame began (-1: none to measure from)
    double gatherMs_ = 0;
    double simMs_ = 0;
    int backFrames_ = 0;  // frames shown again after a hide that still report it (see frame())
};

}  // namespace pp::app
