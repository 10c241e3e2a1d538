#pragma once
// How a named sprite looks: a signed-distance shape, optionally with a second shape on top
// (an icon on a button). Colours come from the sprite's own colour; `overlay` colours are fixed.
#include <functional>
#include <string>

#include "platform/render/DrawList.h"

namespace pp::render {

struct ShapeStyle {
    QuadKind kind = QuadKind::RoundBox;
    float param0 = 0.35f;  // corner radius fraction / ring thickness
    float param1 = 1;      // border fraction / fill
    bool hasOverlay = false;
    QuadKind overlay = QuadKind::Circle;
    Rgba8 overlayColor;
    float overlayScale = 0.6f;  // of the sprite's shorter side
    bool hidden = false;        // draws nothing (a placeholder sprite name)
    bool flipX = false;         // mirrored (an arrow pointing left)
    std::string overlayText;    // a glyph drawn over the shape (an icon's letter)
    bool tintsWhite = false;    // a sprite left white takes `tint` (a coin is gold)
    Rgba8 tint;
    float extent = 1;  // the shape's share of the sprite's size (a round button inside its touch area)
};

using ShapeLookup = std::function<ShapeStyle(const std::string& spriteName)>;

}  // namespace pp::render

namespace pp::render {

// A particle burst: `count` particles thrown out from the effect's place over `duration` seconds.
struct EffectLook {
    int count = 12;
    float duration = 0.8f;
    float speed = 2.5f;   // world units a second
    float size = 0.25f;   // particle half size
    float gravity = -3;   // vertical acceleration
    float upward = 0.6f;  // share of the throw pointing up
    QuadKind kind = QuadKind::Soft;
    Rgba8 colors[3];
    bool useEffectColor = false;  // tint with the effect component's colour
    bool loops = false;           // repeats while playing instead of once a play
};

using EffectLookup = std::function<EffectLook(const std::string& effectName)>;

}  // namespace pp::render
