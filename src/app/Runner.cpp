#include "app/Runner.h"

#include <cmath>
#include <exception>
#include <string>

#include "app/CloseSignals.h"
#include "app/FrameDriver.h"
#include "base/Log.h"
#include "match/SeeHow.h"
#include "services/Example.h"

namespace pp::app {

Runner::Runner(World& world, float frameTime) : world_(world), frameTime_(frameTime) {}

Runner::~Runner() {
    if (driver_ && driver_->runner_ == this) driver_->runner_ = nullptr;
}

FrameDriver& Runner::driver() {
    if (!driver_) {
        ownDriver_ = std::make_unique<FrameDriver>(FrameDriver::MeshSource{}, nullptr);
        ownDriver_->attach(*this);
    }
    return *driver_;
}

void Runner::step(float dt) { driver().frame(dt); }

void Runner::play(float dt) {
    try {
        if (autopilot) autopilot(world_);
        // a field being edited says so during the frame; it holds until the next one
        world_.output().editing = false;
        coverPresses();
        world_.frame(dt);
    } catch (const std::exception& e) {
        ++faults_;
        logError("frame " + std::to_string(world_.time().frameCount) + ": " + e.what());
    } catch (...) {
        ++faults_;
        logError("frame " + std::to_string(world_.time().frameCount) + ": unknown fault");
    }
    endInputEdges();
}

// What covers the game takes the frame's press before anything under it sees one, however the
// objects were made: "See how"'s replay (the match behind it goes on without the player), the
// video while it plays.
void Runner::coverPresses() {
    Input& in = world_.input();
    if (SeeHow::shown()) {
        SeeHow::step(world_);
        in.consumePress();
    }
    if (Example* ads = Example::instance()) ads->takePress(in);
}

void Runner::endInputEdges() {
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
    // Checked before each frame, so a close request ends a long run early.
    for (long i = 0; i < n && !closeRequested(); ++i) step();
}

long Runner::framesFor(double seconds) const {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    return long(std::llround(seconds / double(frameTime_)));
}

namespace {
std::function<void(World&, Runner&)>& pilotSlot() {
    // Created on first use; empty until an autopilot is installed.
    static std::function<void(World&, Runner&)> p;
    return p;
}
}  // namespace

void installAutopilot(std::function<void(World&, Runner&)> pilot) { pilotSlot() = std::move(pilot); }
const std::function<void(World&, Runner&)>& installedAutopilot() { return pilotSlot(); }

}  // namespace pp::app
