#pragma once
// Sizes labels so that they fit their button or panel in the language the player reads: a label
// keeps its character size when its text fits, and shrinks just enough when it does not.
#include <string>

#include "scene/SceneBuilder.h"

namespace pp::scenes {

// One em of a drawn label is this many times its character size.
inline constexpr float kEmPerCharacterSize = 2;

// Width (shaped advances) and height in em of a text as drawn, lines broken at '\n'; the height
// is that of a box centred on the label's anchor that holds all of its ink.
struct TextExtent {
    float width = 0, height = 0;
};
TextExtent measureText(const std::string& text);

// The largest character size up to `size` at which `text` fits `maxWidth` x `maxHeight`.
float fittedSize(const std::string& text, float size, float maxWidth, float maxHeight);

// A button's caption: this character size per unit of button height at most, and kept inside
// this share of the button's width and height.
inline constexpr float kCaptionSize = 0.3f, kCaptionWidth = 0.84f, kCaptionHeight = 0.8f;
// Sizes a button's caption afresh for its button (after its text or translation changed).
ObjectBuilder& fitCaption(ObjectBuilder& label, vec2 buttonSize);

// Shrinks the label's character size so its text, as translated for the device language, fits
// the box. The label needs its TextMesh (and its translation, if any) already.
ObjectBuilder& fitLabel(ObjectBuilder& label, float maxWidth, float maxHeight);

}  // namespace pp::scenes
