/*
 * Caches glyph bitmaps in one growing image. A miss in get rasterises the glyph, asks pack for a
 * free spot, copies the pixels in and records the place in ems as well as texels. pack tries the
 * existing bands first and calls grow only when none has room; at the height limit it fails, and
 * get returns null until reset clears the image. The generation counter tells holders of uv
 * coordinates to recompute them, and revision marks a change to the image.
 */
#include "platform/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>

namespace pp::render {

// One horizontal band of the image with its own skyline packer: growing adds a band below.
struct GlyphAtlas::Region {
    int y0 = 0, height = 0;
    stbrp_context ctx;
    std::vector<stbrp_node> nodes;
    // A node for each column lets the packer place widths exactly. ctx keeps pointers into nodes
    // and into itself, so a Region must not move or be copied; regions_ therefore holds them by
    // pointer.
    Region(int width, int y, int h) : y0(y), height(h), nodes(static_cast<size_t>(width)) {
        stbrp_init_target(&ctx, width, h, nodes.data(), static_cast<int>(nodes.size()));
    }
};

GlyphAtlas::GlyphAtlas(int width, int startHeight, int maxHeight) : maxHeight_(std::max(maxHeight, startHeight)) {
    image_.width = width;
    image_.height = startHeight;
    image_.pixels.assign(static_cast<size_t>(width) * startHeight, 0);
    regions_.push_back(std::make_unique<Region>(width, 0, startHeight));
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::reset() {
    glyphs_.clear();
    regions_.clear();
    std::fill(image_.pixels.begin(), image_.pixels.end(), 0);
    // One band now spans the full height, replacing those that growth had added.
    regions_.push_back(std::make_unique<Region>(image_.width, 0, image_.height));
    ++image_.generation;
    ++image_.revision;
}

void GlyphAtlas::grow() {
    int oldH = image_.height;
    // From 1024 with a limit of 4096 the heights go 2048, then 4096. The width is fixed, so resize
    // leaves the old rows in place and adds empty ones below.
    int newH = std::min(oldH * 2, maxHeight_);
    image_.pixels.resize(static_cast<size_t>(image_.width) * newH, 0);
    image_.height = newH;
    regions_.push_back(std::make_unique<Region>(image_.width, oldH, newH - oldH));
    ++image_.generation;
    ++image_.revision;
}

bool GlyphAtlas::pack(int w, int h, int& x, int& y) {
    // Growing adds only height, so a rectangle that is too wide is refused before it can cause
    // any.
    if (w > image_.width) return false;
    for (;;) {
        // Earlier bands keep their gaps for small glyphs; try them all, newest last.
        for (auto& r : regions_) {
            if (h > r->height) continue;
            stbrp_rect rect{};
            rect.w = w;
            rect.h = h;
            stbrp_pack_rects(&r->ctx, &rect, 1);
            if (rect.was_packed) {
                x = rect.x;
                y = r->y0 + rect.y;
                return true;
            }
        }
        if (image_.height >= maxHeight_) return false;
        grow();
    }
}

FontFace::Sdf GlyphAtlas::placeholderBox() {
    // A hollow upright box, the usual sign of a missing character.
    const float em = kEmPixels;
    const float halfW = 0.24f * em, halfH = 0.34f * em, stroke = 0.08f * em;
    FontFace::Sdf s;
    s.width = static_cast<int>(std::ceil(2 * halfW)) + 2 * kPadding;
    s.height = static_cast<int>(std::ceil(2 * halfH)) + 2 * kPadding;
    // At 42 pixels an em the bitmap is 33 by 41, with xoff -4 and yoff -36.
    s.xoff = static_cast<int>(std::lround(0.3f * em - s.width / 2.0f));
    s.yoff = -static_cast<int>(std::lround(0.36f * em + s.height / 2.0f));
    s.pixels.resize(static_cast<size_t>(s.width) * s.height);
    const float perPixel = 128.0f / kPadding;
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i) {
            float px = std::fabs(i + 0.5f - s.width / 2.0f) - halfW;
            float py = std::fabs(j + 0.5f - s.height / 2.0f) - halfH;
            float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
            // Inside the box the first term is 0 and the larger of px and py, both negative, is
            // the distance to the nearest side.
            float box = outside + std::min(std::max(px, py), 0.0f);  // signed distance to the box
            float d = std::fabs(box) - stroke / 2;                   // to the ring around its edge
            // Same scale as FontFace::sdf: 128 on the stroke's edge, about 163 in its middle, 0
            // from six pixels outside.
            float v = 128.0f - d * perPixel;
            s.pixels[static_cast<size_t>(j) * s.width + i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
        }
    return s;
}

const AtlasGlyph* GlyphAtlas::get(int font, uint32_t glyph, const FontFace* face) {
    auto key = std::make_pair(font, glyph);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;

    FontFace::Sdf sdf = (font == kPlaceholderFont || !face) ? placeholderBox() : face->sdf(glyph, kEmPixels, kPadding);
    AtlasGlyph g;
    if (sdf.width > 0 && sdf.height > 0) {
        // One empty texel between neighbours keeps filtering from bleeding across.
        int x = 0, y = 0;
        // Nothing is cached on failure, so the same glyph can be asked for again after reset.
        if (!pack(sdf.width + 1, sdf.height + 1, x, y)) return nullptr;
        // pack may have resized the pixels, so their address is taken only now.
        for (int j = 0; j < sdf.height; ++j)
            std::memcpy(&image_.pixels[static_cast<size_t>(y + j) * image_.width + x],
                        &sdf.pixels[static_cast<size_t>(j) * sdf.width], static_cast<size_t>(sdf.width));
        g.x = x;
        g.y = y;
        g.w = sdf.width;
        g.h = sdf.height;
        g.left = sdf.xoff / kEmPixels;
        g.right = (sdf.xoff + sdf.width) / kEmPixels;
        // The bitmap's y runs down and the em box's runs up, hence the sign: the placeholder's
        // yoff of -36 gives a top of 0.86.
        g.top = -sdf.yoff / kEmPixels;
        g.bottom = -(sdf.yoff + sdf.height) / kEmPixels;
        ++image_.revision;
    }
    // Glyphs without ink are stored too, with w at 0, so they are not rasterised again. Map
    // entries keep their address, so the pointer holds until reset.
    return &glyphs_.emplace(key, g).first->second;
}

std::vector<AtlasGlyph> GlyphAtlas::entries() const {
    std::vector<AtlasGlyph> out;
    out.reserve(glyphs_.size());
    for (const auto& [k, g] : glyphs_)
        if (g.w > 0) out.push_back(g);
    return out;
}

}  // namespace pp::render
