#include "platform/render/text/FontFace.h"

#include <hb-ot.h>
#include <hb.h>

#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace pp::render {

std::unique_ptr<FontFace> FontFace::load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontFace> {
        if (error) *error = path + ": " + why;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return fail("cannot open the font file");
    std::unique_ptr<FontFace> f(new FontFace());
    f->path_ = path;
    // one read of the whole file: the system fonts are megabytes, too slow to take a byte at a time
    const std::streamoff size = in.tellg();
    if (size < 0) return fail("cannot read the font file");
    f->bytes_.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(f->bytes_.data()), size)) return fail("cannot read the font file");
    if (f->bytes_.size() < 12) return fail("not a font file");

    auto info = std::make_shared<stbtt_fontinfo>();
    int offset = stbtt_GetFontOffsetForIndex(f->bytes_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info.get(), f->bytes_.data(), offset)) return fail("not a font file");
    f->info_ = info;

    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(f->bytes_.data()), static_cast<unsigned>(f->bytes_.size()),
                       HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    f->upem_ = static_cast<float>(hb_face_get_upem(face));
    if (f->upem_ <= 0) f->upem_ = 1000;
    f->hb_ = hb_font_create(face);
    hb_face_destroy(face);
    hb_ot_font_set_funcs(f->hb_);  // HarfBuzz's own OpenType functions: no FreeType needed
    return f;
}

FontFace::~FontFace() {
    // Runs before the members are destroyed, so bytes_ still exists while HarfBuzz lets go of it.
    if (hb_) hb_font_destroy(hb_);
}

uint32_t FontFace::glyphFor(uint32_t codepoint) const {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(hb_, codepoint, &g) ? g : 0;
}

FontFace::Sdf FontFace::sdf(uint32_t glyph, float emPixels, int padding) const {
    Sdf out;
    auto* info = static_cast<stbtt_fontinfo*>(info_.get());
    if (glyph >= static_cast<uint32_t>(info->numGlyphs)) return out;
    float scale = stbtt_ScaleForMappingEmToPixels(info, emPixels);
    const unsigned char onedge = 128;
    // With padding 6 the value falls about 21.3 a pixel and reaches 0 at the margin's edge;
    // padding must not be 0.
    float perPixel = static_cast<float>(onedge) / static_cast<float>(padding);
    unsigned char* bits = stbtt_GetGlyphSDF(info, scale, static_cast<int>(glyph), padding, onedge, perPixel, &out.width,
                                            &out.height, &out.xoff, &out.yoff);
    if (!bits) {
        out.width = out.height = 0;
        return out;
    }
    out.pixels.assign(bits, bits + static_cast<size_t>(out.width) * out.height);
    stbtt_FreeSDF(bits, nullptr);
    return out;
}

}  // namespace pp::render
