#pragma once
// The game in a window: one `frame()` runs input -> World::frame -> draw list -> render -> swap,
// the same body a browser's animation-frame callback would call. A script drives it without
// blocking the frames: its lines are read on another thread and run between frames.
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/Window.h"
#include "platform/audio/SilentAudio.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "scene/AudioGather.h"
#include "scene/DrawGather.h"

namespace pp::app {

class Console;

class DesktopLoop {
public:
    using MeshSource = std::function<std::vector<render::MeshData>()>;

    // Without a text engine, labels show as placeholder blocks.
    DesktopLoop(MeshSource meshes, std::unique_ptr<render::TextEngine> text);
    ~DesktopLoop();

    // Opens the window and the renderer; false (with `error`) without a display or GL.
    bool open(int width, int height, bool visible, std::string& error);
    // The runner whose world the loop plays and draws (set before the first frame).
    void attach(Runner& runner);

    // One real-time frame of dt seconds (clamped to 0.1). A minimised window holds the game.
    // Returns false once the window is asked to close.
    bool frame(float dt);
    // Draws the world as it is now and shows it (after every stepped frame).
    void draw();

    struct Limits {
        long frames = -1;        // stepped at the fixed frame time, then the run ends (-1: none)
        std::string screenshot;  // written after the last limited frame
    };
    // Plays until the window closes, the limit is reached or the script ends. Returns the exit status.
    int run(const Limits& limits, Console* console = nullptr, std::istream* script = nullptr);

    bool screenshot(const std::string& path, std::string& error);
    const render::RenderStats& stats() const { return renderer_.stats(); }
    Window& window() { return window_; }
    render::GlRenderer& renderer() { return renderer_; }
    double firstFrameMs() const { return firstFrameMs_; }  // from open() to the first frame shown
    double gatherMs() const { return gatherMs_; }          // the last draw list's gathering

    bool showStats = false;        // F3
    Recorder* recorder = nullptr;  // writes what each real-time frame is fed (--record)

private:
    void feedInput();
    void addStatsOverlay();

    Runner* runner_ = nullptr;
    MeshSource meshSource_;
    std::unique_ptr<render::TextEngine> text_;
    Window window_;
    render::GlRenderer renderer_;
    std::unique_ptr<DrawGather> gather_;
    std::unique_ptr<audio::AudioOut> sound_ = std::make_unique<audio::SilentAudio>();
    std::unique_ptr<AudioGather> soundGather_ = std::make_unique<AudioGather>(*sound_);
    render::DrawList list_;
    bool drawn_ = false;
    double openedAt_ = 0, firstFrameMs_ = -1;
    double lastDrawMs_ = -1e9;
    double gatherMs_ = 0;
    double simMs_ = 0;  // the last frame's simulation time, for the stats line
};

}  // namespace pp::app
