#pragma once
// How a label's text is fitted into the room it has: one rule for the scenes that size their
// labels when built and for the drawing, which fits text set while playing.
#include <string>

#include "platform/render/text/TextLayout.h"

namespace pp {

// No text is drawn lower than this share of the interface's width (the short side of a portrait
// screen), counted by its capitals: about 16 px on a 720 px wide phone.
inline constexpr float kMinTextHeight = 0.022f;

// The smallest em readable on an interface `columnWidth` wide (any unit).
float minimumEm(float columnWidth);
// The smallest em readable `depth` in front of a camera of vertical field `fovDegrees`, on a
// 9:16 portrait screen (a taller phone sees as wide, a wider one more).
float minimumEmAt(float depth, float fovDegrees = 60);

struct FittedText {
    std::string text;  // as drawn: the label's own, or broken onto a second line
    float em = 0;
};
// The label's text and em in a room of `roomWidth` x `roomHeight`: its own em when it fits, else
// shrunk to fit. A one-line text that would shrink below `minEm` breaks at the space that
// keeps it largest first. The result may still be below `minEm` (a long word): its holder
// must grow or the caller keeps the floor.
FittedText fitText(render::TextEngine& engine, const std::string& text, float em, float roomWidth, float roomHeight,
                   float minEm);

}  // namespace pp
