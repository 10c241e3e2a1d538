#pragma once
// Sizes labels so that they fit their button or panel in the language the player reads: a label
// keeps its character size when its text fits, and shrinks just enough when it does not, never
// below the readable floor: a text that would go lower breaks onto a second line first, and a
// button grows to hold what still does not fit.
#include <string>

#include "platform/render/text/TextLayout.h"
#include "scene/SceneBuilder.h"

namespace pp::scenes {

// One em of a drawn label is this many times its character size.
inline constexpr float kEmPerCharacterSize = 2;

// How a text measures through the game's text engine, em units.
render::TextExtent measureText(const std::string& text);

// The largest character size up to `size` at which `text` fits `maxWidth` x `maxHeight`.
float fittedSize(const std::string& text, float size, float maxWidth, float maxHeight);

// While one lives, the labels fitted are read `depth` in front of the camera (interface units),
// which sets their smallest character size. Without one, no floor applies.
class ReadingDepth {
public:
    explicit ReadingDepth(float depth, float fovDegrees = 60);
    ~ReadingDepth();
    ReadingDepth(const ReadingDepth&) = delete;
    ReadingDepth& operator=(const ReadingDepth&) = delete;

private:
    float saved_;
};
// The smallest character size a label may have now (0 outside a ReadingDepth).
float minimumCharacterSize();

// A button's caption: this character size per unit of button height at most, and kept inside
// this share of the button's width and height.
inline constexpr float kCaptionSize = 0.3f, kCaptionWidth = 0.84f, kCaptionHeight = 0.8f;
// Sizes a button's caption afresh for its button (after its text or translation changed); the
// button (the label's parent, its picture and collider) grows from `buttonSize` to hold a
// caption that would be too small, by `maxGrowth` of its size at most.
ObjectBuilder& fitCaption(ObjectBuilder& label, vec2 buttonSize, vec2 maxGrowth = vec2(1.5f, 1.4f));
// The character size for a caption that must hold `widest` (a second caption, shown instead of
// the first), growing the button like fitCaption does.
float captionSizeFor(ObjectBuilder& button, const std::string& widest, vec2 buttonSize,
                     vec2 maxGrowth = vec2(1.5f, 1.4f));

// Shrinks the label's character size so its text, as translated for the device language, fits
// the box, breaking it onto a second line rather than going below the floor. The label needs
// its TextMesh (and its translation, if any) already.
ObjectBuilder& fitLabel(ObjectBuilder& label, float maxWidth, float maxHeight);

}  // namespace pp::scenes
