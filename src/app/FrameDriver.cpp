#include "app/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/Runner.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/PlaceholderText.h"
#include "platform/render/Png.h"
#include "platform/render/TextQuads.h"
#include "platform/window/NullWindow.h"
#include "scenes/Sounds.h"
#include "scenes/SpriteShapes.h"

namespace pp::app {

namespace {
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameDriver::FrameDriver(MeshSource meshes, std::shared_ptr<render::TextEngine> text)
    : meshSource_(std::move(meshes)),
      text_(std::move(text)),
      window_(std::make_unique<platform::NullWindow>()),
      renderer_(std::make_unique<render::NullRenderer>()) {
    if (!text_) text_ = std::make_shared<render::PlaceholderText>();
    gather_ = std::make_unique<DrawGather>(
        [this](const std::string& name, bool& known) {
            known = renderer_->hasMesh(name);
            return renderer_->meshId(name);
        },
        scenes::spriteShape, scenes::effectLook, text_.get(), scenes::lighting());
    gather_->setLowDetail([this](uint32_t mesh) { return renderer_->lowDetailOf(mesh); });
}

FrameDriver::FrameDriver(std::unique_ptr<platform::Window> window, std::unique_ptr<audio::AudioOut> sound)
    : FrameDriver(MeshSource{}, nullptr) {
    window_ = std::move(window);
    shows_ = window_->isOpen();
    sound_ = std::move(sound);
    soundGather_ = std::make_unique<AudioGather>(*sound_);
}

// A runner outliving the driver plays its frames on a headless one of its own afterwards.
FrameDriver::~FrameDriver() {
    if (runner_ && runner_->driver_ == this) runner_->driver_ = nullptr;
}

bool FrameDriver::open(int width, int height, bool visible, std::string& error) {
    openedAt_ = nowMs();
    auto window = platform::createWindow();
    if (!window->open(width, height, "pawparade", visible, error)) return false;
    window_ = std::move(window);
    auto gl = std::make_unique<render::GlRenderer>();
    gl->addShapes(scenes::customShapes());
    if (!gl->init()) {
        error = "renderer: " + gl->error();
        return false;
    }
    renderer_ = std::move(gl);
    if (meshSource_) renderer_->addMeshes(meshSource_());
    shows_ = true;
    sound_ = audio::openAudio();
    for (auto& [name, clip] : scenes::synthesiseSounds()) sound_->addClip(name, clip);
    soundGather_ = std::make_unique<AudioGather>(*sound_);
    return true;
}

void FrameDriver::attach(Runner& runner) {
    if (runner_ && runner_ != &runner && runner_->driver_ == this) runner_->driver_ = nullptr;
    runner_ = &runner;
    runner.driver_ = this;
    if (!shows_) return;
    int fw, fh;
    window_->framebufferSize(fw, fh);
    if (fw > 0 && fh > 0) runner.world().setScreenSize(vec2(float(fw), float(fh)));
}

void FrameDriver::feedInput(const platform::InputSnapshot& s) {
    using platform::Key;
    Input& in = runner_->world().input();
    // a pointer off the window is held at its edge: the game only knows its own screen
    vec2 screen = runner_->world().screenSize();
    in.pointer = glm::clamp(vec2(s.pointerX, s.pointerY), vec2(0), screen);
    in.pointerDown = s.pointerPressed;
    in.pointerHeld = s.pointerHeld || (s.pointerPressed && !s.pointerReleased);
    in.pointerUp = s.pointerReleased;
    in.typedText += s.typed;
    for (Key key : s.keyPresses) {
        if (key == Key::F3) showStats = !showStats;
        if (key == Key::Backspace) ++in.erased;
        if (key == Key::Enter) in.submitted = true;
        if (key == Key::Escape) in.cancelled = true;
        if (key == Key::P) in.pauseKey = true;
    }
    // direction keys: WASD and the arrows, opposite keys cancel
    auto held = [&s](Key a, Key b) { return s.keyDown(a) || s.keyDown(b) ? 1.0f : 0.0f; };
    in.keyAxes =
        vec2(held(Key::D, Key::Right) - held(Key::A, Key::Left), held(Key::W, Key::Up) - held(Key::S, Key::Down));
    in.focused = s.focused;
    in.visible = s.visible;
}

void FrameDriver::frame(float dt, const platform::InputSnapshot* seen) {
    if (!runner_) return;
    if (seen && !takeWindowInput(*seen)) return;
    if (!(dt > 0)) dt = 0;
    World& world = runner_->world();
    const double t0 = nowMs();
    if (recorder && seen) recorder->frame(world, dt);
    runner_->play(dt);
    if (recorder && seen) recorder->afterFrame(world);
    simMs_ = nowMs() - t0;
    window_->textEntry(world.output().editing, world.output().editingText);
    if (!sound_->silent()) soundGather_->gather(world);
    // A window gathers every frame, shown or not: the glyph atlas takes glyphs in the order the
    // texts meet it, so a picture's text edges would hang on which frames were gathered.
    if (!shows_ && !gatherEveryFrame) return;
    const bool due = shows_ && (seen || nowMs() - lastDrawMs_ >= steppedShowMs);
    if (gather() && due) show(render::RenderBackend::Output::Window, seen != nullptr);
}

bool FrameDriver::takeWindowInput(const platform::InputSnapshot& in) {
    World& world = runner_->world();
    if (!in.visible) {
        // frozen where it was: no game time passes and nothing is heard until it comes back
        world.input().visible = false;
        sound_->pause();
        backFrames_ = 2;
        lastFrameAt_ = -1;
        scale_.pause();
        return false;
    }
    const double now = nowMs();
    if (in.framebufferWidth > 0 && in.framebufferHeight > 0) {
        scale_.screen(in.framebufferWidth, in.framebufferHeight, fullResolution);
        world.setScreenSize(vec2(float(in.framebufferWidth), float(in.framebufferHeight)));
    }
    if (lastFrameAt_ >= 0) scale_.frame(now - lastFrameAt_);
    lastFrameAt_ = now;
    // a window without the focus pauses a match and is silent too, until the focus comes back
    if (in.focused)
        sound_->resume();
    else
        sound_->pause();
    feedInput(in);
    // No frame runs while hidden (a browser stops them in a hidden tab), so the focus lost on the
    // way out is never seen: the first two frames back report it as a focus had and lost, and a
    // match comes back paused even where the page never had the focus before.
    if (backFrames_ > 0) world.input().focused = backFrames_-- == 2;
    return true;
}

void FrameDriver::addStatsOverlay() {
    const render::RenderStats& s = renderer_->stats();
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

void FrameDriver::draw(bool evenUnsettled, float share) {
    if (shows_ && gather(evenUnsettled)) show(render::RenderBackend::Output::Window, false, share);
}

bool FrameDriver::gather(bool evenUnsettled) {
    if (!runner_) return false;
    if (!evenUnsettled && !runner_->world().sceneSettled()) return false;  // the last frame shown stays
    double t0 = nowMs();
    gather_->gather(runner_->shownWorld(), list_);
    gatherMs_ = nowMs() - t0;
    ++gathered_;
    if (showStats) addStatsOverlay();
    return true;
}

void FrameDriver::show(render::RenderBackend::Output out, bool adaptive, float share) {
    int fw, fh;
    window_->framebufferSize(fw, fh);
    if (fw <= 0 || fh <= 0) return;
    const float scale = adaptive
                            ? scale_.scaleFor(fw, fh, fullResolution)
                            : (fullResolution ? 1.0f : render::budgetScale(fw, fh)) * std::clamp(share, 0.0f, 1.0f);
    renderer_->render(list_, fw, fh, &text_->atlas(), held(out, fw, fh, scale), scale);
    window_->swap();
    lastDrawMs_ = nowMs();
    if (firstFrameMs_ < 0) firstFrameMs_ = nowMs() - openedAt_;
}

// A frame for the window alone at fewer pixels goes straight into a surface that holds just those
// where the system stretches it for free (a page's canvas); anything else finds the whole surface.
render::RenderBackend::Output FrameDriver::held(render::RenderBackend::Output out, int fw, int fh, float scale) {
    int dw = fw, dh = fh;
    if (out == render::RenderBackend::Output::Window) render::scaledSize(fw, fh, scale, dw, dh);
    const bool holds = window_->holdPixels(dw, dh);
    return holds && (dw != fw || dh != fh) ? render::RenderBackend::Output::HeldWindow : out;
}

bool FrameDriver::screenshot(const std::string& path, std::string& error) {
    // the world as it is now, not the last frame shown, at the budget's pixels whatever the
    // machine's speed: drawn offscreen for reading back, and shown with one copy
    if (!shows_) {
        error = "cannot take a screenshot in a headless run (nothing is drawn)";
        return false;
    }
    if (gather(true)) show(render::RenderBackend::Output::PictureAndWindow);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!renderer_->readPixels(w, h, px)) {
        error = "nothing drawn yet";
        return false;
    }
    return render::writePng(path, w, h, px, error);
}

}  // namespace pp::app
