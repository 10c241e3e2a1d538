#include "app/Runner.h"

#include <cmath>
#include <exception>
#include <string>

#include "app/CloseSignals.h"
#include "base/Log.h"
#include "match/SeeHow.h"
#include "platform/render/DrawList.h"
#include "platform/render/PlaceholderText.h"
#include "scene/DrawGather.h"
#include "scenes/SpriteShapes.h"

namespace pp::app {

// The gatherer as a window's frame driver sets it up, with no renderer behind it: every mesh is
// unknown (a box stands in) and labels are placeholder blocks.
struct Runner::HeadlessGather {
    render::PlaceholderText text;
    DrawGather gather{[](const std::string&, bool& known) {
                          known = false;
                          return uint32_t(0);
                      },
                      scenes::spriteShape, scenes::effectLook, &text, scenes::lighting()};
    render::DrawList list;
};

void Runner::gatherHeadless() {
    if (!gather_) gather_ = std::make_shared<HeadlessGather>();
}

void Runner::step(float dt) {
    try {
        if (autopilot) autopilot(world_);
        // a field being edited says so during the frame; it holds until the next one
        world_.output().editing = false;
        // while "See how" shows, the match behind it goes on without the player's presses
        if (SeeHow::shown()) {
            SeeHow::step(world_);
            world_.input().pointerDown = world_.input().pointerHeld = false;
        }
        world_.frame(dt);
        if (gather_) {
            gather_->gather.gather(world_, gather_->list);
            ++gathered_;
        }
    } catch (const std::exception& e) {
        ++faults_;
        logError("frame " + std::to_string(world_.time().frameCount) + ": " + e.what());
    } catch (...) {
        ++faults_;
        logError("frame " + std::to_string(world_.time().frameCount) + ": unknown fault");
    }
    if (afterFrame) afterFrame();
    Input& in = world_.input();
    in.pointerDown = false;
    in.pointerUp = false;
    in.typedText.clear();
    in.erased = 0;
    in.submitted = in.cancelled = in.pauseKey = false;
}

World& Runner::shownWorld() {
    World* replay = SeeHow::shown();
    return replay ? *replay : world_;
}

void Runner::stepFrames(long n) {
    for (long i = 0; i < n && !closeRequested(); ++i) step();
}

long Runner::framesFor(double seconds) const {
    if (!(seconds > 0)) return 0;
    return long(std::llround(seconds / double(frameTime_)));
}

namespace {
std::function<void(World&, Runner&)>& pilotSlot() {
    static std::function<void(World&, Runner&)> p;
    return p;
}
}  // namespace

void installAutopilot(std::function<void(World&, Runner&)> pilot) { pilotSlot() = std::move(pilot); }
const std::function<void(World&, Runner&)>& installedAutopilot() { return pilotSlot(); }

}  // namespace pp::app
