#pragma once
// One font file held in memory, readable both by the shaper (glyph ids, positions) and by the
// rasteriser (glyph outlines). Both read the same bytes, so their glyph ids agree.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;

namespace pp::render {

class FontFace {
public:
    // Reads `path`; nullptr (and a reason in `error`) when the file is missing or not a font.
    static std::unique_ptr<FontFace> load(const std::string& path, std::string* error = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    hb_font_t* hb() const { return hb_; }
    uint32_t glyphFor(uint32_t codepoint) const;  // 0 when the font lacks it
    float unitsPerEm() const { return upem_; }
    const std::string& path() const { return path_; }

    // A signed-distance bitmap of one glyph at `emPixels` pixels per em: `padding` pixels of
    // margin, 128 on the outline, falling by `onedge / padding` a pixel outward. Empty for
    // glyphs without an outline (spaces). xoff/yoff place the top-left corner relative to the
    // glyph origin in pixels, y down.
    struct Sdf {
        int width = 0, height = 0, xoff = 0, yoff = 0;
        std::vector<uint8_t> pixels;
    };
    Sdf sdf(uint32_t glyph, float emPixels, int padding) const;

private:
    FontFace() = default;
    std::string path_;
    std::vector<unsigned char> bytes_;
    std::shared_ptr<void> info_;  // stbtt_fontinfo, kept opaque so callers need not include stb
    hb_font_t* hb_ = nullptr;
    float upem_ = 1000;
};

}  // namespace pp::render
