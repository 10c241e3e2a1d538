#pragma once
// One frame of the game, the same for every run: a window's real-time frames, the frames a
// script, the autopilot or a limit steps (in a window or headless), and a browser's
// animation-frame callback all play `frame()`. A run without a window plays it on a null window
// and a null renderer, which cost nothing. Pacing, polling and scripts belong to the loops.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "platform/audio/SilentAudio.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderScale.h"
#include "platform/window/Window.h"
#include "scene/AudioGather.h"
#include "scene/DrawGather.h"

namespace pp::app {

// The longest real-time frame a loop hands on: a stall (a breakpoint, a suspended tab) does not
// become one huge step.
inline constexpr float kMaxFrameSeconds = 0.1f;

class Runner;

class FrameDriver {
public:
    using MeshSource = std::function<std::vector<render::MeshData>()>;

    // Without a text engine, labels show as placeholder blocks. Until `open()` succeeds the
    // driver is headless: its window and renderer are the null ones.
    FrameDriver(MeshSource meshes, std::shared_ptr<render::TextEngine> text);
    // Plays on a window and a sound device the caller has already opened (stand-ins in a test);
    // the renderer stays the null one, so nothing is drawn.
    FrameDriver(std::unique_ptr<platform::Window> window, std::unique_ptr<audio::AudioOut> sound);
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // Opens the platform's window, the renderer and the sound device; false (with `error`)
    // without a display or GL, the driver staying headless.
    bool open(int width, int height, bool visible, std::string& error);
    // A window on the screen (false headless, on the null window).
    bool hasWindow() const { return shows_; }
    // The runner whose world the driver plays and draws (set before the first frame); its
    // `step()` plays this driver's frame.
    void attach(Runner& runner);

    // One frame of dt seconds, in this order (the only place it is written):
    //   1. `seen`, what the window collected since the last frame, becomes the world's input; a
    //      frame without (a script's, the autopilot's, a limit's) plays on the input left for it.
    //      A window that cannot be seen holds the game: no game time passes, nothing is heard.
    //   2. the recorder notes what a seen frame is fed
    //   3. the runner's part: the autopilot, the world's frame, the end of the input's edges
    //   4. what the frame asks of the window (a field being edited) goes to it
    //   5. the sounds are gathered for the sound device
    //   6. the draw list is gathered (in a window, or headless when `gatherEveryFrame`), and
    //   7. rendered and shown: every seen frame; a stepped one when `steppedShowMs` have passed
    //      since the last shown (a stepped run goes as fast as the game can).
    void frame(float dt, const platform::InputSnapshot* seen = nullptr);
    // Draws the world as it is now and shows it; a scene that has not run a frame of its own
    // yet is not drawn unless asked (a screenshot takes what is there). `share`: of the budget's
    // pixels across, as the adaptation would draw it (for measuring).
    void draw(bool evenUnsettled = false, float share = 1);
    // The world as it is now as a PNG; false (with `error`) headless or when nothing was drawn.
    bool screenshot(const std::string& path, std::string& error);

    platform::Window& window() { return *window_; }
    const render::RenderStats& stats() const { return renderer_->stats(); }
    render::RenderBackend& renderer() { return *renderer_; }
    double firstFrameMs() const { return firstFrameMs_; }  // from open() to the first frame shown
    double gatherMs() const { return gatherMs_; }          // the last draw list's gathering

    bool showStats = false;  // F3
    // Draws every pixel of a screen larger than the pixel budget (a screen size asked for).
    bool fullResolution = false;
    Recorder* recorder = nullptr;  // writes what each seen frame is fed (--record)
    // Gathers a draw list after every frame, even unshown or headless: balancing and fuzzing
    // then run the gatherer as a window does.
    bool gatherEveryFrame = false;
    // A stepped frame is shown once this long has passed since the last frame shown.
    double steppedShowMs = 33;
    long framesGathered() const { return gathered_; }

private:
    friend class Runner;
    // Step 1 for a seen frame; false while the window cannot be seen (the frame is held).
    bool takeWindowInput(const platform::InputSnapshot& in);
    void feedInput(const platform::InputSnapshot& in);
    void addStatsOverlay();
    // The world's draw list as it is now (false, nothing gathered, while the scene has not run
    // a frame of its own), and its rendering to the window.
    bool gather(bool evenUnsettled = false);
    // `adaptive`: drawn at the share the measured frame times allow (real-time frames only).
    void show(render::RenderBackend::Output out = render::RenderBackend::Output::Window, bool adaptive = false,
              float share = 1);
    render::RenderBackend::Output held(render::RenderBackend::Output out, int fw, int fh, float scale);

    Runner* runner_ = nullptr;
    MeshSource meshSource_;
    std::shared_ptr<render::TextEngine> text_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<render::RenderBackend> renderer_;
    bool shows_ = false;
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
    long gathered_ = 0;
    int backFrames_ = 0;  // frames shown again after a hide that still report it (see frame())
};

}  // namespace pp::app
