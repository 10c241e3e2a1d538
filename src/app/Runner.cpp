#include "app/Runner.h"

#include <cmath>
#include <exception>
#include <string>

#include "base/Log.h"

namespace pp::app {

void Runner::step() {
    try {
        if (autopilot) autopilot(world_);
        world_.frame(frameTime_);
    } catch (const std::exception& e) {
        ++faults_;
        logError("frame " + std::to_string(world_.time().frameCount) + ": " + e.what());
    } catch (...) {
        ++faults_;
        logError("frame " + std::to_string(world_.time().frameCount) + ": unknown fault");
    }
    Input& in = world_.input();
    in.pointerDown = false;
    in.pointerUp = false;
    in.typedText.clear();
}

void Runner::stepFrames(long n) {
    for (long i = 0; i < n; ++i) step();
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
