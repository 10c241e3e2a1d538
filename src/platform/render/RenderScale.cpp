#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace pp::render {

float budgetScale(int w, int h, long budget) {
    const double pixels = double(std::max(w, 0)) * double(std::max(h, 0));
    if (budget <= 0 || pixels <= double(budget)) return 1;
    return float(std::sqrt(double(budget) / pixels));
}

void scaledSize(int w, int h, float scale, int& drawW, int& drawH) {
    if (!(scale < 1)) scale = 1;  // NaN too
    if (!(scale > 0)) scale = 0;
    drawW = scale == 1 ? w : std::max(1, int(std::lround(double(w) * scale)));
    drawH = scale == 1 ? h : std::max(1, int(std::lround(double(h) * scale)));
}

float RenderScale::floorFor(int w, int h, bool fullResolution) const {
    const double across = double(std::min(w, h)) * (fullResolution ? 1.0 : double(budgetScale(w, h)));
    if (!(across > rule_.floorShortSide)) return 1;  // a small screen, or nothing: every pixel
    return float(rule_.floorShortSide / across);
}

void RenderScale::screen(int w, int h, bool fullResolution) {
    floor_ = floorFor(w, h, fullResolution);
    level_ = std::min(level_, lowestLevel());
}

int RenderScale::lowestLevel() const {
    if (!(rule_.step > 0 && rule_.step < 1) || !(floor_ > 0 && floor_ < 1)) return 0;
    return int(std::ceil(std::log(double(floor_)) / std::log(double(rule_.step))));
}

float RenderScale::shareAbove(float floor) const {
    if (level_ <= 0) return 1;
    return std::max(floor, float(std::pow(double(rule_.step), level_)));
}

float RenderScale::share() const { return shareAbove(floor_); }

float RenderScale::scaleFor(int w, int h, bool fullResolution) const {
    return (fullResolution ? 1.0f : budgetScale(w, h)) * shareAbove(floorFor(w, h, fullResolution));
}

void RenderScale::frame(double ms) {
    if (!(ms >= 0) || ms > 1000) {  // a stall or a clock that went back: not a frame time
        pause();
        return;
    }
    windowMs_ += ms;
    ++windowFrames_;
    if (sinceUpMs_ >= 0) sinceUpMs_ += ms;
    if (windowMs_ < rule_.judgeMs) return;
    const double mean = windowMs_ / windowFrames_;
    const double judged = windowMs_;
    pause();
    judge(mean, judged);
}

void RenderScale::judge(double meanMs, double judgedMs) {
    const double hold = holdMs_ < 0 ? rule_.roomHoldMs : holdMs_;
    if (meanMs > rule_.lateMs) {
        if (level_ < lowestLevel()) {
            ++level_;
            // late straight after a step up: that step was one too many, and is tried less often
            if (sinceUpMs_ >= 0 && sinceUpMs_ <= 2 * rule_.judgeMs) holdMs_ = std::min(rule_.roomHoldMaxMs, 2 * hold);
        }
        sinceUpMs_ = -1;
        roomMs_ = 0;
        return;
    }
    if (meanMs > rule_.roomMs) {
        roomMs_ = 0;  // on time, but without room to spare
        return;
    }
    roomMs_ += judgedMs;
    if (level_ > 0 && roomMs_ >= hold) {
        --level_;
        sinceUpMs_ = 0;
        roomMs_ = 0;
    }
}

}  // namespace pp::render
