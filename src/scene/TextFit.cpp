/*
 * Works out the em at which a text fits a room and the smallest em still readable. `fitText`
 * measures the text whole, then tries two-line breaks only when the whole text falls below the
 * caller's minimum.
 */
#include "scene/TextFit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text/ShapingTextEngine.h"

namespace pp {

namespace {

constexpr float kDesignAspect = 9.0f / 16.0f;

float fitted(const render::TextExtent& e, float em, float roomWidth, float roomHeight) {
    // The extents are taken as those at em 1, so room over extent is the largest em that fits; an
    // empty extent or room sets no limit.
    if (e.width > 0 && roomWidth > 0) em = std::min(em, roomWidth / e.width);
    if (e.inkHeight > 0 && roomHeight > 0) em = std::min(em, roomHeight / e.inkHeight);
    return em;
}

}  // namespace

float minimumEm(float columnWidth) { return kMinTextHeight * columnWidth / render::ShapingTextEngine::kCapHeight; }

float minimumEmAt(float depth, float fovDegrees) {
    // Dividing by 360 halves the angle too: depth 10 at 60 degrees sees 11.55 high, so 6.5 wide.
    const float visibleHeight = 2 * depth * std::tan(fovDegrees * 3.14159265f / 360.0f);
    return minimumEm(visibleHeight * kDesignAspect);
}

FittedText fitText(render::TextEngine& engine, const std::string& text, float em, float roomWidth, float roomHeight,
                   float minEm) {
    FittedText best{text, fitted(engine.measure(text), em, roomWidth, roomHeight)};
    if (best.em >= minEm || text.find('\n') != std::string::npos) return best;
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        std::string two = text.substr(0, at) + '\n' + text.substr(at + 1);
        float e = fitted(engine.measure(two), em, roomWidth, roomHeight);
        // Strictly greater, so the earliest of equal breaks wins.
        if (e > best.em) best = {std::move(two), e};
    }
    return best;
}

}  // namespace pp
