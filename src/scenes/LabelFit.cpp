/*
 * Measures the text a label shows in the device language and sets its character size to suit a box
 * or a button. The fitting works in em and divides by kEmPerCharacterSize when it stores or
 * returns a size. The smallest size comes from a file-wide floor that a ReadingDepth sets, so one
 * must be alive while labels are fitted for the floor to count.
 */
#include "scenes/LabelFit.h"

#include <algorithm>

#include "menu/translateLanguages.h"
#include "platform/Device.h"
#include "scene/BoxCollider.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextFit.h"
#include "scene/TextMesh.h"

namespace pp::scenes {

namespace {

// Shared by all fitting here; 0 means no floor.
float gMinimumCharacterSize = 0;

render::TextEngine& engine() { return *render::gameTextEngine(); }

// The text the label shows in the device language.
std::string shownText(ObjectBuilder& label, const TextMesh& t) {
    // A non-empty translation wins over the mesh's own text, which is the fallback.
    if (auto* tr = label.obj().get<translateLanguages>()) {
        std::string shown = tr->textFor(device::language());
        if (!shown.empty()) return translateLanguages::withLineBreaks(shown);
    }
    return t.text;
}

// Shows `text` (the label's own, broken onto two lines) in the device language.
void showText(ObjectBuilder& label, TextMesh& t, const std::string& text) {
    auto* tr = label.obj().get<translateLanguages>();
    if (tr && !tr->textFor(device::language()).empty()) tr->setTextFor(device::language(), text);
    t.text = text;
}

// Fits the caption into its button, which grows from `start` (toward `maxGrowth` of its
// designed `size`) when the caption would be too small; returns the em.
float fitInButton(ObjectBuilder& button, const std::string& text, float em, vec2 size, vec2 start, vec2 maxGrowth,
                  std::string* shown) {
    const float minEm = kEmPerCharacterSize * minimumCharacterSize();
    FittedText f = fitText(engine(), text, em, kCaptionWidth * start.x, kCaptionHeight * start.y, minEm);
    if (shown) *shown = f.text;
    vec2 grown = start;
    // Growth needs both: a caption designed below the floor that still fits at its own em leaves
    // the button alone.
    if (f.em < minEm && f.em < em) {
        const float want = std::min(em, minEm);
        render::TextExtent e = engine().measure(f.text);
        // A caption 6 em wide at 0.2 needs 1.2 / 0.84 = 1.43; a button 1 wide with growth 1.5
        // becomes 1.43. The inner max keeps the upper bound from falling below start, as clamp
        // requires.
        grown.x = std::clamp(e.width * want / kCaptionWidth, start.x, std::max(start.x, size.x * maxGrowth.x));
        grown.y = std::clamp(e.inkHeight * want / kCaptionHeight, start.y, std::max(start.y, size.y * maxGrowth.y));
        f.em = want;  // the floor holds even where the page has no more room
    }
    // Picture and collider take the same width and height, so the pressable area matches what is
    // drawn; depth stays.
    if (auto* s = button.obj().get<SpriteRenderer>()) s->boundsSize = vec3(grown, s->boundsSize.z);
    if (auto* c = button.obj().get<BoxCollider>()) c->size = vec3(grown, c->size.z);
    return f.em;
}

}  // namespace

render::TextExtent measureText(const std::string& text) { return engine().measure(text); }

float fittedSize(const std::string& text, float size, float maxWidth, float maxHeight) {
    render::TextExtent e = measureText(text);
    float s = size;
    // Text 5 em wide in a width of 2 gives 2 / (5 * 2) = 0.2. Empty extents and non-positive
    // limits are skipped, so they don't constrain the size.
    if (e.width > 0 && maxWidth > 0) s = std::min(s, maxWidth / (e.width * kEmPerCharacterSize));
    if (e.inkHeight > 0 && maxHeight > 0) s = std::min(s, maxHeight / (e.inkHeight * kEmPerCharacterSize));
    return s;
}

// Keeps the previous floor for the destructor to put back, so nested depths must end in reverse
// order.
ReadingDepth::ReadingDepth(float depth, float fovDegrees) : saved_(gMinimumCharacterSize) {
    gMinimumCharacterSize = minimumEmAt(depth, fovDegrees) / kEmPerCharacterSize;
}
ReadingDepth::~ReadingDepth() { gMinimumCharacterSize = saved_; }

float minimumCharacterSize() { return gMinimumCharacterSize; }

ObjectBuilder& fitLabel(ObjectBuilder& label, float maxWidth, float maxHeight) {
    auto* t = label.obj().get<TextMesh>();
    if (!t) return label;
    const float em = kEmPerCharacterSize * t->characterSize;
    const float minEm = kEmPerCharacterSize * minimumCharacterSize();
    FittedText f = fitText(engine(), shownText(label, *t), em, maxWidth, maxHeight, minEm);
    if (f.text != shownText(label, *t)) showText(label, *t, f.text);
    // Holds the floor even if the text then overflows the box, but a label designed smaller than
    // the floor isn't enlarged to it.
    t->characterSize = std::max(f.em, std::min(em, minEm)) / kEmPerCharacterSize;
    return label;
}

ObjectBuilder& fitCaption(ObjectBuilder& label, vec2 buttonSize, vec2 maxGrowth) {
    auto* t = label.obj().get<TextMesh>();
    ObjectRef parent = label.obj().parent();
    if (!t || !parent.exists()) return label;
    ObjectBuilder button(label.obj().world(), parent);
    const std::string text = shownText(label, *t);
    std::string shown;
    // Starts from the button's designed size, not the label's current one, so fitting again after
    // a text change doesn't build on the earlier result.
    const float em = fitInButton(button, text, kEmPerCharacterSize * kCaptionSize * buttonSize.y, buttonSize,
                                 buttonSize, maxGrowth, &shown);
    if (shown != text) showText(label, *t, shown);
    t->characterSize = em / kEmPerCharacterSize;
    return label;
}

float captionSizeFor(ObjectBuilder& button, const std::string& widest, vec2 buttonSize, vec2 maxGrowth) {
    vec2 now = buttonSize;  // what the first caption grew it to
    // Starting from the grown size keeps room for the first caption, while maxGrowth still counts
    // from buttonSize.
    if (auto* s = button.obj().get<SpriteRenderer>()) now = glm::max(now, vec2(s->boundsSize));
    const float em = fitInButton(button, widest, kEmPerCharacterSize * kCaptionSize * buttonSize.y, buttonSize, now,
                                 maxGrowth, nullptr);
    return em / kEmPerCharacterSize;
}

}  // namespace pp::scenes
