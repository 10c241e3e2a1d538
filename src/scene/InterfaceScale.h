#pragma once
// How large the interface is drawn on a screen. Scenes lay it out for a 9:16 column and a screen
// held upright shows that column fitted to it (a tablet at its height). A screen turned on its
// side would fit the column to its short side, far smaller: it shows the interface as large as
// the same screen held upright does instead, so text, buttons and the thumb's reach keep their
// size when the device turns.
#include <algorithm>
#include <cmath>

#include "scene/Types.h"

namespace pp {

// Times the size of the 9:16 column fitted to the screen's height: 1 on a screen held upright
// (and square), the aspect on one turned on its side, 16:9 at most (as wide as a phone held
// upright is tall).
inline float interfaceScale(vec2 screen) {
    if (!(screen.x > 0) || !(screen.y > 0)) return 1;
    return std::clamp(screen.x / screen.y, 1.0f, 16.0f / 9.0f);
}

// A screen turned on its side (wider than square): its interface may be laid out across.
inline bool laidAcross(vec2 screen) { return interfaceScale(screen) > 1; }

// How wide the interface's 9:16 column is drawn, in pixels: a phone's short side.
inline float interfaceColumn(vec2 screen) {
    return std::min(screen.x, screen.y * 9.0f / 16.0f * interfaceScale(screen));
}

// Half the height a camera of vertical field `fovDegrees` sees, per unit of distance in front of it.
inline float halfViewTan(float fovDegrees) { return std::tan(fovDegrees * 3.14159265f / 360.0f); }

// No button is lower than this share of the column (48 dp of a 360 dp wide phone).
inline constexpr float kMinButtonShare = 1.0f / 13;

}  // namespace pp
