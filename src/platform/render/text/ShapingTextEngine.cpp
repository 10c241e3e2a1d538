#include "platform/render/text/ShapingTextEngine.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <fstream>

#include "platform/render/text/FontFiles.h"

namespace pp::render {

namespace {

bool forcedPlaceholder(uint32_t cp) {
    // Bad UTF-8 arrives as U+FFFD; control characters have no picture either.
    return cp == 0xFFFD || cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

bool isMark(hb_unicode_funcs_t* uf, uint32_t cp) {
    auto gc = hb_unicode_general_category(uf, cp);
    return gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool weakScript(hb_script_t s) { return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN; }

// The ink of a block's lines above and below its anchor; the box holding it is centred on the
// anchor too, so its taller side counts twice.
struct InkSpan {
    float up = 0, down = 0;
    void add(const ShapingTextEngine::ShapedLine& l, float baseline) {
        if (l.inkTop <= l.inkBottom) return;
        up = std::max(up, baseline + l.inkTop);
        down = std::min(down, baseline + l.inkBottom);
    }
    float height() const { return 2 * std::max(up, -down); }
};

}  // namespace

struct ShapingTextEngine::Scratch {
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<uint32_t> cps, bytes;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<int> fonts;
    std::vector<hb_script_t> scripts;
    ~Scratch() { hb_buffer_destroy(buffer); }
};

ShapingTextEngine::ShapingTextEngine(std::vector<std::unique_ptr<FontFace>> fonts, std::unique_ptr<GlyphAtlas> atlas)
    : fonts_(std::move(fonts)),
      atlas_(atlas ? std::move(atlas) : std::make_unique<GlyphAtlas>()),
      scratch_(std::make_unique<Scratch>()) {
    fonts_.erase(std::remove(fonts_.begin(), fonts_.end(), nullptr), fonts_.end());
    cacheGeneration_ = atlas_->generation();
}

ShapingTextEngine::~ShapingTextEngine() = default;

std::unique_ptr<ShapingTextEngine> ShapingTextEngine::createDefault(std::string* error,
                                                                    std::unique_ptr<GlyphAtlas> atlas) {
    std::vector<std::unique_ptr<FontFace>> fonts;
    std::string missing;
    for (const auto& file : shippedFontFiles()) {
        std::string path = findFontFile(file), why;
        std::unique_ptr<FontFace> face = path.empty() ? nullptr : FontFace::load(path, &why);
        if (path.empty()) why = file + " not found";
        if (!face) missing += (missing.empty() ? "" : "; ") + why;
        fonts.push_back(std::move(face));
    }
    // last in line, and not ones the game ships: without them such letters stay boxes, unreported
    for (const std::string& fallback : fallbackFontFiles()) fonts.push_back(FontFace::load(fallback));
    if (error) *error = missing;
    return std::make_unique<ShapingTextEngine>(std::move(fonts), std::move(atlas));
}

// Runs of one level, font and script, shaped each on its own with the whole line as context.
struct ShapingTextEngine::Run {
    int start, end, level;
    std::vector<ShapedGlyph> glyphs;
    float width = 0;
};

ShapingTextEngine::ShapedLine ShapingTextEngine::shapeLine(const std::string& line) {
    ShapedLine out;
    const int n = decode(line);
    if (n == 0) return out;
    resolveLevels(n);
    resolveScripts(n);
    chooseFonts(n);
    std::vector<Run> runs = itemise(n);
    for (Run& r : runs) shapeRun(r, n, out);
    placeRuns(runs, out);
    return out;
}

// UTF-8 to code points through HarfBuzz's decoder: bad bytes become U+FFFD.
int ShapingTextEngine::decode(const std::string& line) {
    Scratch& s = *scratch_;
    hb_buffer_clear_contents(s.buffer);
    hb_buffer_add_utf8(s.buffer, line.data(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(s.buffer, &count);
    s.cps.clear();
    s.bytes.clear();
    for (unsigned i = 0; i < count; ++i) {
        uint32_t cp = info[i].codepoint;
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        s.cps.push_back(cp);
        s.bytes.push_back(info[i].cluster);
    }
    return static_cast<int>(s.cps.size());
}

// Direction levels for the line, the paragraph direction taken from its first strong letter.
void ShapingTextEngine::resolveLevels(int n) {
    Scratch& s = *scratch_;
    s.types.assign(n, 0);
    s.brackets.assign(n, 0);
    s.levels.assign(n, 0);
    const auto* chars = reinterpret_cast<const FriBidiChar*>(s.cps.data());
    fribidi_get_bidi_types(chars, n, s.types.data());
    fribidi_get_bracket_types(chars, n, s.types.data(), s.brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(s.types.data(), s.brackets.data(), n, &base, s.levels.data()))
        std::fill(s.levels.begin(), s.levels.end(), 0);
}

// Script per character: digits, spaces, punctuation and marks take their neighbours' script so
// a run is not cut up.
void ShapingTextEngine::resolveScripts(int n) {
    Scratch& s = *scratch_;
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    s.scripts.assign(n, HB_SCRIPT_INVALID);
    for (int i = 0; i < n; ++i) {
        hb_script_t sc = hb_unicode_script(uf, s.cps[i]);
        if (!weakScript(sc)) s.scripts[i] = sc;
    }
    for (int i = 1; i < n; ++i)
        if (s.scripts[i] == HB_SCRIPT_INVALID) s.scripts[i] = s.scripts[i - 1];
    for (int i = n - 2; i >= 0; --i)
        if (s.scripts[i] == HB_SCRIPT_INVALID) s.scripts[i] = s.scripts[i + 1];
    for (int i = 0; i < n; ++i)
        if (s.scripts[i] == HB_SCRIPT_INVALID) s.scripts[i] = HB_SCRIPT_LATIN;
}

// Font per character: a letter goes to the first font that has it; marks, and digits, spaces and
// punctuation the previous font has, stay with their neighbour.
void ShapingTextEngine::chooseFonts(int n) {
    Scratch& s = *scratch_;
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    s.fonts.assign(n, 0);
    const int fontN = static_cast<int>(fonts_.size());
    int prev = -1;
    for (int i = 0; i < n; ++i) {
        uint32_t cp = s.cps[i];
        int f = -1;
        bool weak = weakScript(hb_unicode_script(uf, cp));
        if (fontN > 0 && prev >= 0 && (isMark(uf, cp) || (weak && fonts_[prev]->glyphFor(cp)))) f = prev;
        for (int k = 0; f < 0 && k < fontN; ++k)
            if (fonts_[k]->glyphFor(cp)) f = k;
        if (f < 0) f = prev >= 0 ? prev : 0;
        s.fonts[i] = f;
        prev = f;
    }
}

std::vector<ShapingTextEngine::Run> ShapingTextEngine::itemise(int n) const {
    const Scratch& s = *scratch_;
    std::vector<Run> runs;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && s.levels[j] == s.levels[i] && s.fonts[j] == s.fonts[i] && s.scripts[j] == s.scripts[i]) ++j;
        runs.push_back(Run{i, j, static_cast<int>(s.levels[i]), {}, 0});
        i = j;
    }
    return runs;
}

// A box in place of character `c` (an index into the line's code points).
void ShapingTextEngine::placeholder(Run& r, uint32_t c, ShapedLine& out) const {
    ShapedGlyph g;
    g.font = GlyphAtlas::kPlaceholderFont;
    g.x = r.width;
    g.advance = kPlaceholderAdvance;
    g.cluster = scratch_->bytes[c];
    g.rtl = (r.level & 1) != 0;
    r.glyphs.push_back(g);
    r.width += g.advance;
    out.missing = true;
    out.inkTop = std::max(out.inkTop, 0.7f);
}

// The run's glyphs in its own visual order, x from the run's start; the line's ink grows to hold them.
void ShapingTextEngine::shapeRun(Run& r, int n, ShapedLine& out) {
    Scratch& s = *scratch_;
    const bool rtl = (r.level & 1) != 0;
    if (fonts_.empty()) {
        for (int k = 0; k < r.end - r.start; ++k) placeholder(r, rtl ? r.end - 1 - k : r.start + k, out);
        return;
    }
    const FontFace& face = *fonts_[s.fonts[r.start]];
    hb_buffer_clear_contents(s.buffer);
    hb_buffer_add_codepoints(s.buffer, s.cps.data(), n, static_cast<unsigned>(r.start), r.end - r.start);
    hb_buffer_set_direction(s.buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(s.buffer, s.scripts[r.start]);
    hb_buffer_set_language(s.buffer, hb_language_get_default());
    int flags = HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES;
    if (r.start == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (r.end == n) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(s.buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(face.hb(), s.buffer, nullptr, 0);

    unsigned gn = 0;
    hb_glyph_info_t* gi = hb_buffer_get_glyph_infos(s.buffer, &gn);
    hb_glyph_position_t* gp = hb_buffer_get_glyph_positions(s.buffer, &gn);
    const float unit = 1.0f / face.unitsPerEm();
    for (unsigned k = 0; k < gn; ++k) {
        uint32_t c = std::min<uint32_t>(gi[k].cluster, static_cast<uint32_t>(n - 1));
        if (gi[k].codepoint == 0 || forcedPlaceholder(s.cps[c])) {
            placeholder(r, c, out);
            continue;
        }
        ShapedGlyph g;
        g.font = s.fonts[r.start];
        g.glyph = gi[k].codepoint;
        g.x = r.width + gp[k].x_offset * unit;
        g.y = gp[k].y_offset * unit;
        g.advance = gp[k].x_advance * unit;
        g.cluster = s.bytes[c];
        g.rtl = rtl;
        hb_glyph_extents_t ext;
        if (hb_font_get_glyph_extents(face.hb(), g.glyph, &ext) && ext.width != 0) {
            float top = g.y + ext.y_bearing * unit;
            out.inkTop = std::max(out.inkTop, top);
            out.inkBottom = std::min(out.inkBottom, top + ext.height * unit);
        }
        r.glyphs.push_back(g);
        r.width += g.advance;
    }
}

// Visual order of the runs: from the highest level down to the lowest odd one, reverse every
// stretch of runs at that level or above.
std::vector<int> ShapingTextEngine::visualOrder(const std::vector<Run>& runs) {
    std::vector<int> order(runs.size());
    int maxLevel = 0, minOdd = INT_MAX;
    for (size_t i = 0; i < runs.size(); ++i) {
        order[i] = static_cast<int>(i);
        maxLevel = std::max(maxLevel, runs[i].level);
        if (runs[i].level & 1) minOdd = std::min(minOdd, runs[i].level);
    }
    for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl) {
        for (size_t i = 0; i < order.size();) {
            if (runs[order[i]].level < lvl) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && runs[order[j]].level >= lvl) ++j;
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return order;
}

// The runs' glyphs laid side by side in visual order, x from the line's left end.
void ShapingTextEngine::placeRuns(const std::vector<Run>& runs, ShapedLine& out) {
    float pen = 0;
    for (int ri : visualOrder(runs)) {
        for (auto g : runs[ri].glyphs) {
            g.x += pen;
            out.glyphs.push_back(g);
        }
        pen += runs[ri].width;
    }
    out.width = pen;
}

std::vector<std::string> ShapingTextEngine::splitLines(const std::string& utf8) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        size_t nl = utf8.find('\n', from);
        lines.push_back(utf8.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return lines;
}

float ShapingTextEngine::baselineOf(size_t line, size_t lines) {
    const float top = (float(lines - 1) * kLineAdvance + kCapHeight) / 2;
    return top - kCapHeight - float(line) * kLineAdvance;
}

TextExtent ShapingTextEngine::measure(const std::string& utf8) {
    const std::vector<std::string> lines = splitLines(utf8);
    TextExtent e;
    e.lines = static_cast<int>(lines.size());
    InkSpan ink;
    for (size_t li = 0; li < lines.size(); ++li) {
        ShapedLine sl = shapeLine(lines[li]);
        e.width = std::max(e.width, sl.width);
        ink.add(sl, baselineOf(li, lines.size()));
    }
    e.inkHeight = ink.height();
    return e;
}

TextBlock ShapingTextEngine::build(const std::string& utf8, TextAlign align) {
    const std::vector<std::string> lines = splitLines(utf8);

    for (int attempt = 0; attempt < 2; ++attempt) {
        TextBlock block;
        struct Placed {
            AtlasGlyph g;
            float x, y;
        };
        std::vector<Placed> placed;
        bool full = false;
        InkSpan ink;
        for (size_t li = 0; li < lines.size() && !full; ++li) {
            ShapedLine sl = shapeLine(lines[li]);
            block.missingGlyphs |= sl.missing;
            block.width = std::max(block.width, sl.width);
            float x0 = align == TextAlign::Left ? 0 : align == TextAlign::Right ? -sl.width : -sl.width / 2;
            float baseline = baselineOf(li, lines.size());
            ink.add(sl, baseline);
            for (const auto& g : sl.glyphs) {
                const FontFace* face = g.font >= 0 ? fonts_[g.font].get() : nullptr;
                const AtlasGlyph* a = atlas_->get(g.font, g.glyph, face);
                if (!a && attempt == 0) {
                    full = true;
                    break;
                }
                if (!a) {  // more than a whole atlas in one label: the rest is left out
                    block.missingGlyphs = true;
                    continue;
                }
                if (a->w > 0) placed.push_back({*a, x0 + g.x, baseline + g.y});
            }
        }
        if (full) {
            // Only a flood of distinct glyphs gets here: start the atlas afresh for this label.
            atlas_->reset();
            continue;
        }
        block.height = float(lines.size()) * kLineAdvance;
        block.inkHeight = ink.height();
        // uv from the atlas's final size: it may have grown while this label was placed.
        const float iw = 1.0f / atlas_->image().width, ih = 1.0f / atlas_->image().height;
        block.quads.reserve(placed.size());
        for (const auto& p : placed) {
            GlyphQuad q;
            q.x0 = p.x + p.g.left;
            q.x1 = p.x + p.g.right;
            q.y0 = p.y + p.g.bottom;
            q.y1 = p.y + p.g.top;
            q.u0 = p.g.x * iw;
            q.u1 = (p.g.x + p.g.w) * iw;
            q.v0 = (p.g.y + p.g.h) * ih;
            q.v1 = p.g.y * ih;
            block.quads.push_back(q);
        }
        return block;
    }
    TextBlock empty;
    empty.missingGlyphs = true;
    return empty;
}

TextBlock ShapingTextEngine::layout(const std::string& utf8, TextAlign align) {
    if (cacheGeneration_ != atlas_->generation()) {
        cache_.clear();
        cacheGeneration_ = atlas_->generation();
    }
    std::string key;
    key.reserve(utf8.size() + 1);
    key += static_cast<char>('0' + static_cast<int>(align));
    key += utf8;
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;

    TextBlock block = build(utf8, align);
    if (cacheGeneration_ != atlas_->generation()) {
        cache_.clear();  // the atlas grew: earlier layouts hold stale uv
        cacheGeneration_ = atlas_->generation();
    }
    if (cache_.size() >= 4096) cache_.clear();  // counters and timers make many one-off strings
    cache_.emplace(std::move(key), block);
    return block;
}

std::unique_ptr<TextEngine> createTextEngine(std::string* error) { return ShapingTextEngine::createDefault(error); }

bool ShapingTextEngine::draws(char32_t cp) const {
    if (fonts_.empty()) return true;  // no font at all: every letter is the same placeholder
    for (const auto& f : fonts_)
        if (f->glyphFor(uint32_t(cp))) return true;
    return false;
}

std::shared_ptr<TextEngine> gameTextEngine(std::string* error) {
    static std::string problem;
    static std::shared_ptr<TextEngine> engine = createTextEngine(&problem);
    if (error) *error = problem;
    return engine;
}

}  // namespace pp::render
