#pragma once
// Shaped, laid-out text as quads on a glyph atlas. No GL here: the renderer uploads the atlas
// pixels when `revision` changes and draws the quads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pp::render {

// One glyph quad in label space: units of the label's em (font size 1), origin at the label's
// anchor, x right, y up. uv in 0..1 of the atlas; (u0, v0) is the texel at (x0, y0), so v0 > v1
// (the atlas's row 0 is at the top). uv stay valid while the atlas keeps its size: lay a label
// out again each frame (cached, cheap) rather than keeping the block.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    float width = 0, height = 0;  // extent in em units
    float inkHeight = 0;          // a box centred on the anchor that holds all of the ink, em
    bool missingGlyphs = false;   // some code point had no glyph; a placeholder box was drawn
};

enum class TextAlign { Left, Center, Right };

// The room a text takes as `layout` places it, em units: the widest line's advance, the height
// of a box centred on the anchor that holds all of its ink, and its number of lines.
struct TextExtent {
    float width = 0, inkHeight = 0;
    int lines = 0;
};

// Single-channel signed-distance atlas (on-edge value 128).
struct GlyphAtlasImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height, row 0 at the top
    uint32_t revision = 0;        // grows whenever pixels change
    uint32_t generation = 0;      // grows when uv handed out before stop being valid (the atlas
                                  // grew or started afresh): lay cached blocks out again
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    // Shapes (bidi runs, right-to-left, joining, stacked marks) and lays out one UTF-8 string,
    // centred on its anchor by `align`; '\n' breaks lines. Never throws; bad UTF-8 shows placeholders.
    virtual TextBlock layout(const std::string& utf8, TextAlign align = TextAlign::Center) = 0;
    // What `layout` would take, found without drawing (no glyph is rasterised).
    virtual TextExtent measure(const std::string& utf8) = 0;
    virtual const GlyphAtlasImage& atlas() const = 0;
    // True when one of the engine's fonts has a letter for the code point (an engine without
    // fonts draws everything as the same blocks).
    virtual bool draws(char32_t) const { return true; }
};

// The game's engine with the fonts shipped beside the executable; when a font file is missing
// `error` names it, and the letters it would have drawn show as placeholder boxes.
std::unique_ptr<TextEngine> createTextEngine(std::string* error = nullptr);
// The game's one engine, made on first use: what sizes labels to fit measures with the engine
// that draws them. `error` gets what the first making reported.
std::shared_ptr<TextEngine> gameTextEngine(std::string* error = nullptr);

}  // namespace pp::render
