#pragma once
// Signed-distance glyphs packed into one single-channel image, keyed by (font, glyph id) and
// rasterised the first time a layout needs them. The image keeps its width and doubles its
// height when full, up to a limit; old glyphs never move, so only their v coordinates change.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/text/FontFace.h"
#include "platform/render/text/TextLayout.h"

namespace pp::render {

struct AtlasGlyph {
    int x = 0, y = 0, w = 0, h = 0;                  // pixels in the atlas; w == 0: nothing to draw
    float left = 0, top = 0, right = 0, bottom = 0;  // em units around the glyph origin, y up
};

class GlyphAtlas {
public:
    static constexpr float kEmPixels = 42;  // rasterising size: one em in atlas pixels
    static constexpr int kPadding = 6;      // distance field margin in pixels
    static constexpr int kPlaceholderFont = -1;

    // The default holds a few hundred glyphs before it first grows: six languages' labels and
    // the names in a match.
    explicit GlyphAtlas(int width = 1024, int startHeight = 1024, int maxHeight = 4096);
    ~GlyphAtlas();

    // The glyph's place, rasterising it on first use; nullptr when the atlas is full (the caller
    // may reset() and try again). `face` may be null for the placeholder box.
    const AtlasGlyph* get(int font, uint32_t glyph, const FontFace* face);
    // Forgets every glyph (keeps the image size); `generation()` grows.
    void reset();

    const GlyphAtlasImage& image() const { return image_; }
    // Changes whenever uv coordinates handed out earlier stop being valid (growth or reset).
    uint32_t generation() const { return image_.generation; }
    // Every glyph's rectangle, for checks.
    std::vector<AtlasGlyph> entries() const;

private:
    struct Region;
    bool pack(int w, int h, int& x, int& y);
    void grow();
    static FontFace::Sdf placeholderBox();

    GlyphAtlasImage image_;
    int maxHeight_;
    std::vector<std::unique_ptr<Region>> regions_;
    std::map<std::pair<int, uint32_t>, AtlasGlyph> glyphs_;
};

}  // namespace pp::render
