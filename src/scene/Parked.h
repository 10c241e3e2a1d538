#pragma once
// Out of play without being switched off: the game takes a panel, a button or a spent object out
// of sight by moving it far away, where it keeps running and from where it can come back. Every
// such place is written with these.
#include "scene/Types.h"

namespace pp {

inline constexpr float kParked = 999.0f;                       // well outside every view
inline constexpr vec3 kParkedUp{0, kParked, 0};                // a panel or a mark above the view
inline constexpr vec3 kParkedAway{kParked, kParked, kParked};  // a spent object off the field
// Farther than a press's ray reaches (1000): a button that must take no press while away.
inline constexpr float kParkedOutOfReach = 9999.0f;

}  // namespace pp
