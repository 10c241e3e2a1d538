#pragma once
// The game's text engine: FriBidi splits each line into direction runs, each run goes to the
// first font that has its letters (Latin, Cyrillic and Vietnamese first, then Arabic), HarfBuzz
// shapes it, and the glyphs come from a signed-distance atlas. Layouts are cached by string.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/text/FontFace.h"
#include "platform/render/text/GlyphAtlas.h"
#include "platform/render/text/TextLayout.h"

namespace pp::render {

class ShapingTextEngine : public TextEngine {
public:
    // Fonts in fallback order. With no fonts at all every character shows as a placeholder.
    explicit ShapingTextEngine(std::vector<std::unique_ptr<FontFace>> fonts, std::unique_ptr<GlyphAtlas> atlas = {});
    ~ShapingTextEngine() override;

    // The fonts shipped with the game (FontFiles.h); a missing file is named in `error` and the
    // engine still works with what it found.
    static std::unique_ptr<ShapingTextEngine> createDefault(std::string* error = nullptr,
                                                            std::unique_ptr<GlyphAtlas> atlas = {});

    TextBlock layout(const std::string& utf8, TextAlign align = TextAlign::Center) override;
    TextExtent measure(const std::string& utf8) override;
    const GlyphAtlasImage& atlas() const override { return atlas_->image(); }
    bool draws(char32_t cp) const override;

    // One shaped glyph of a line, in visual order (left to right on screen).
    struct ShapedGlyph {
        int font = 0;  // index into the fonts, GlyphAtlas::kPlaceholderFont for a box
        uint32_t glyph = 0;
        float x = 0, y = 0;  // pen position plus the shaper's offset, em units
        float advance = 0;
        uint32_t cluster = 0;  // byte offset of its first character in the line
        bool rtl = false;
    };
    struct ShapedLine {
        std::vector<ShapedGlyph> glyphs;
        float width = 0;
        float inkTop = 0, inkBottom = 0;  // highest and lowest ink around the baseline, em (y up)
        bool missing = false;
    };
    ShapedLine shapeLine(const std::string& utf8line);

    const GlyphAtlas& glyphAtlas() const { return *atlas_; }
    size_t fontCount() const { return fonts_.size(); }
    size_t cachedLayouts() const { return cache_.size(); }

    static constexpr float kLineAdvance = 1.25f;  // em between baselines
    static constexpr float kCapHeight = 0.714f;   // what a line is centred on vertically
    static constexpr float kPlaceholderAdvance = 0.6f;

private:
    TextBlock build(const std::string& utf8, TextAlign align);
    // '\n' breaks lines; the block's cap height is centred on the anchor.
    static std::vector<std::string> splitLines(const std::string& utf8);
    static float baselineOf(size_t line, size_t lines);

    // The steps of shaping a line, in order; each works on the scratch of the line's code points.
    struct Run;
    int decode(const std::string& line);
    void resolveLevels(int n);
    void resolveScripts(int n);
    void chooseFonts(int n);
    std::vector<Run> itemise(int n) const;
    void shapeRun(Run& r, int n, ShapedLine& out);
    void placeholder(Run& r, uint32_t c, ShapedLine& out) const;
    static std::vector<int> visualOrder(const std::vector<Run>& runs);
    static void placeRuns(const std::vector<Run>& runs, ShapedLine& out);

    std::vector<std::unique_ptr<FontFace>> fonts_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unordered_map<std::string, TextBlock> cache_;
    uint32_t cacheGeneration_ = 0;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace pp::render
