#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/text/FontFiles.h"
#include "platform/render/text/ShapingTextEngine.h"

using namespace pp::render;

namespace {

// Fonts load once; the atlas fills up across tests like it does across a run.
ShapingTextEngine& engine() {
    // Built on the first call, so a font that fails to load is reported in whichever test asks
    // first. EXPECT is used because the ASSERT macros return void and cannot stand in a lambda
    // that returns the engine.
    static std::unique_ptr<ShapingTextEngine> e = [] {
        std::string error;
        auto made = ShapingTextEngine::createDefault(&error);
        EXPECT_EQ(error, "");
        return made;
    }();
    return *e;
}

// Finds a glyph by the byte offset of its letter in the source text, since right-to-left runs make
// the index in the line useless for that. Gives nullptr when no glyph starts there, so callers
// check before use.
const ShapingTextEngine::ShapedGlyph* byCluster(const ShapingTextEngine::ShapedLine& l, uint32_t cluster) {
    for (const auto& g : l.glyphs)
        if (g.cluster == cluster) return &g;
    return nullptr;
}

// The comparisons are strict, so boxes that only share an edge do not overlap: one at x 0 with
// width 10 and one at x 10 are apart.
bool overlaps(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TEST(TextEngine, ShipsBothFontsAndTakesTheSystemsFallback) {
    // The two shipped fonts take indexes 0 and 1 and the system's follow from 2; the font numbers
    // expected in the other tests rest on this order.
    EXPECT_EQ(engine().fontCount(), 2u + fallbackFontFiles().size());
}

// Each name's letters come from the first system font in the chain that has them: Chinese and
// Japanese from the droid font, Korean from NanumGothic (the droid font has almost no Hangul).
TEST(TextEngine, ANameInChineseJapaneseOrKoreanDrawsItsLettersNotBoxes) {
    const std::vector<std::string> fallbacks = fallbackFontFiles();
    if (fallbacks.empty()) GTEST_SKIP() << "no fallback font installed (scripts/setup.sh installs them)";
    // The placeholder's own picture, kept to compare each letter's uv with.
    TextBlock box = engine().layout("\U00013000", TextAlign::Left);  // a letter no font has
    ASSERT_EQ(box.quads.size(), 1u);
    struct Case {
        const char* name;
        size_t letters;
        const char* font;  // the file its letters come from
    };
    const Case cases[] = {
        {"王小明", 3, "DroidSansFallbackFull.ttf"}, {"さくら", 3, "DroidSansFallbackFull.ttf"},
        {"タロウ", 3, "DroidSansFallbackFull.ttf"}, {"민수", 2, "NanumGothic.ttf"},
        {"김지훈", 3, "NanumGothic.ttf"},
    };
    for (const Case& c : cases) {
        auto at = std::find_if(fallbacks.begin(), fallbacks.end(),
                               [&](const std::string& path) { return path.ends_with(c.font); });
        if (at == fallbacks.end()) {
            ADD_FAILURE() << c.font << " not installed (scripts/setup.sh installs it), needed for " << c.name;
            continue;
        }
        // Turns the place in the fallback list into the engine's font index: the first fallback is
        // font 2, the second font 3.
        const int font = 2 + int(at - fallbacks.begin());
        auto line = engine().shapeLine(c.name);
        // One glyph per letter, so the count also shows that no letter was split into boxes for
        // its separate bytes.
        ASSERT_EQ(line.glyphs.size(), c.letters) << c.name;
        for (const auto& g : line.glyphs) EXPECT_EQ(g.font, font) << c.name;
        TextBlock b = engine().layout(c.name, TextAlign::Left);
        EXPECT_FALSE(b.missingGlyphs) << c.name;
        ASSERT_EQ(b.quads.size(), c.letters) << c.name;
        // A glyph starting a new atlas row shares the box's u0, so compare the corner, not one axis.
        for (const auto& q : b.quads)
            EXPECT_FALSE(q.u0 == box.quads[0].u0 && q.v0 == box.quads[0].v0)
                << c.name << ": its own picture, not the box's";
    }
}

TEST(TextEngine, ArabicJoinsAndRunsRightToLeft) {
    const std::string word = "العب";  // four letters, two bytes each
    auto joined = engine().shapeLine(word);
    ASSERT_EQ(joined.glyphs.size(), 4u);
    EXPECT_FALSE(joined.missing);
    for (const auto& g : joined.glyphs) {
        EXPECT_EQ(g.font, 1) << "Arabic comes from the Arabic font";
        EXPECT_TRUE(g.rtl);
    }
    // Visual order runs against the logical one: the leftmost glyph is the last letter.
    for (size_t i = 0; i + 1 < joined.glyphs.size(); ++i) {
        // With two bytes a letter the clusters read 6, 4, 2, 0 from left to right, while x rises.
        EXPECT_GT(joined.glyphs[i].cluster, joined.glyphs[i + 1].cluster);
        EXPECT_LT(joined.glyphs[i].x, joined.glyphs[i + 1].x);
    }
    // The same letters one by one take their isolated forms: joining changed the glyphs.
    int changed = 0;
    // The cluster is a byte offset, so two bytes from there cut out exactly one letter of this
    // word.
    for (const auto& g : joined.glyphs) {
        auto alone = engine().shapeLine(word.substr(g.cluster, 2));
        ASSERT_EQ(alone.glyphs.size(), 1u);
        if (alone.glyphs[0].glyph != g.glyph || alone.glyphs[0].advance != g.advance) ++changed;
    }
    // The first letter, alef, never joins the one after it and looks the same alone, so not all
    // four can be asked to change.
    EXPECT_GE(changed, 2);
}

TEST(TextEngine, DigitsInsideArabicReadLeftToRight) {
    const std::string label = "اليوم 12";  // "Day 12"
    auto l = engine().shapeLine(label);
    const size_t one = label.find('1');
    auto* g1 = byCluster(l, static_cast<uint32_t>(one));
    auto* g2 = byCluster(l, static_cast<uint32_t>(one + 1));
    ASSERT_TRUE(g1 && g2);
    EXPECT_LT(g1->x, g2->x);
    EXPECT_FALSE(g1->rtl);
    for (const auto& g : l.glyphs)
        if (g.cluster < one && g.font == 1 && g.advance > 0.05f) {
            EXPECT_GT(g.x, g2->x) << "the number sits left";
        }
}

TEST(TextEngine, LatinCyrillicAndVietnameseReadLeftToRight) {
    for (const std::string s : {"Zoë Иван", "Thành tích", "Cadeaux de la semaine", "Достижения"}) {
        auto l = engine().shapeLine(s);
        EXPECT_FALSE(l.missing) << s;
        ASSERT_FALSE(l.glyphs.empty());
        for (size_t i = 0; i + 1 < l.glyphs.size(); ++i) {
            // Equal clusters are allowed, because several glyphs may come from one letter, as a
            // base and its mark can.
            EXPECT_LE(l.glyphs[i].cluster, l.glyphs[i + 1].cluster) << s;
            EXPECT_EQ(l.glyphs[i].font, 0) << s;
        }
    }
}

TEST(TextEngine, CombiningMarksStackAboveTheirBase) {
    // No precomposed letter exists for these, so the shaper has to place the marks itself.
    auto block = engine().layout("x\u0302\u0301", TextAlign::Left);
    // The base and two marks, each a quad of its own, in the order they were typed.
    ASSERT_EQ(block.quads.size(), 3u);
    const auto &base = block.quads[0], &hat = block.quads[1], &acute = block.quads[2];
    for (const auto* m : {&hat, &acute}) {
        float mid = (m->x0 + m->x1) / 2;
        EXPECT_GT(mid, base.x0) << "over the base, not after it";
        EXPECT_LT(mid, base.x1);
    }
    // y grows upward, so y1 is a quad's top edge.
    EXPECT_GT(hat.y1, base.y1);
    EXPECT_GT(acute.y1, hat.y1 + 0.05f) << "the second mark stacks on the first";
    EXPECT_FLOAT_EQ(block.width, engine().layout("x", TextAlign::Left).width) << "marks take no room";
}

TEST(TextEngine, WhatNoFontHasShowsAPlaceholderAndNeverCrashes) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The control character's literal is split because "\x01b" would be read as one longer hex
    // escape. The NUL case gives its length of 3, as a plain C string would end after the a.
    const Case cases[] = {
        {"Egyptian hieroglyph", "\U00013000"},
        {"emoji in a name", "Rex 🐶🐱"},
        {"truncated sequence", "ab\xE0\xA4"},
        {"lone continuation byte", "\x80z"},
        {"overlong encoding", "\xC0\xAF"},
        {"invalid byte", "\xFF\xFE"},
        {"control character", std::string("a\x01") + "b"},
        {"NUL inside", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        TextBlock b = engine().layout(c.text);
        EXPECT_TRUE(b.missingGlyphs) << c.name;
        // A placeholder has to take room like a letter, or a name made only of unknown characters
        // would have no width.
        EXPECT_GT(b.width, 0) << c.name;
        ASSERT_FALSE(b.quads.empty()) << c.name;
        for (size_t i = 0; i + 1 < b.quads.size(); ++i)
            EXPECT_LT(b.quads[i].x0, b.quads[i + 1].x0) << c.name << ": boxes side by side, not on top of each other";
        for (const auto& q : b.quads) {
            EXPECT_TRUE(std::isfinite(q.x0) && std::isfinite(q.y1)) << c.name;
            EXPECT_GT(q.x1 - q.x0, 0.1f) << c.name;
            for (float uv : {q.u0, q.u1, q.v0, q.v1}) {
                EXPECT_GE(uv, 0) << c.name;
                EXPECT_LE(uv, 1) << c.name;
            }
        }
    }
    // The box is visible: its outline is inside the shape, its middle is not.
    const auto& img = engine().atlas();
    TextBlock box = engine().layout("\U00013000", TextAlign::Left);
    ASSERT_EQ(box.quads.size(), 1u);
    const auto& q = box.quads[0];
    // Reads the atlas texel at a fraction of the quad's width and height. It starts from v1, which
    // belongs to the glyph's top row in the atlas, so fv 0 is the top and 1 the bottom.
    auto at = [&](float fu, float fv) {
        int x = static_cast<int>((q.u0 + (q.u1 - q.u0) * fu) * img.width);
        int y = static_cast<int>((q.v1 + (q.v0 - q.v1) * fv) * img.height);
        return img.pixels[static_cast<size_t>(y) * img.width + x];
    };
    EXPECT_LT(at(0.5f, 0.5f), 100);
    // The very edge of the quad is padding around the shape, so it is as empty as the middle.
    EXPECT_LT(at(0.01f, 0.5f), 100);
    int ring = 0;
    // Walks inward from the left at half height and keeps the strongest texel, so the test need
    // not know exactly where the outline lies or how thick it is.
    for (float f = 0.05f; f < 0.35f; f += 0.01f) ring = std::max<int>(ring, at(f, 0.5f));
    EXPECT_GT(ring, 150);
}

TEST(TextEngine, WithNoFontAtAllEveryLetterIsABox) {
    // An empty font list, so there is nothing to fall back on even for plain Latin.
    ShapingTextEngine bare({});
    for (const char* text : {"Play", "Играть", "لعب", "a b\nc"}) {
        TextBlock b = bare.layout(text);
        EXPECT_TRUE(b.missingGlyphs) << text;
        EXPECT_FALSE(b.quads.empty()) << text;
        EXPECT_GT(b.width, 0) << text;
    }
}

TEST(TextEngine, AlignsAndBreaksLines) {
    auto left = engine().layout("Jouer", TextAlign::Left);
    auto right = engine().layout("Jouer", TextAlign::Right);
    auto centre = engine().layout("Jouer", TextAlign::Center);
    auto minX = [](const TextBlock& b) {
        float m = 1e9f;
        for (const auto& q : b.quads) m = std::min(m, q.x0);
        return m;
    };
    auto maxX = [](const TextBlock& b) {
        float m = -1e9f;
        for (const auto& q : b.quads) m = std::max(m, q.x1);
        return m;
    };
    // The origin is the left edge, the right edge or the middle, by alignment. The tolerance is
    // there because quads carry padding and side bearings beyond the text's own width.
    EXPECT_NEAR(minX(left), 0, 0.25f);
    EXPECT_NEAR(maxX(right), 0, 0.25f);
    EXPECT_NEAR(minX(centre) + maxX(centre), 0, 0.25f);

    auto two = engine().layout("AAAA\nB", TextAlign::Center);
    // Four A's and a B; the line break draws no quad, so index 4 is the B on the second line.
    ASSERT_EQ(two.quads.size(), 5u);
    EXPECT_LT(two.quads[4].y1, two.quads[0].y0) << "second line below the first";
    // The top of the first line and the bottom of the last lie equally far from 0 when the block
    // is centred, so their sum is near 0.
    EXPECT_NEAR(two.quads[0].y1 + two.quads[4].y0, 0, 0.3f) << "block centred vertically";
    EXPECT_NEAR(two.quads[4].x0 + two.quads[4].x1, 0, 0.1f) << "each line centred";
    EXPECT_GT(two.height, left.height);
}

TEST(TextEngine, LayoutsAreCachedUntilTheAtlasChanges) {
    auto& e = engine();
    auto a = e.layout("Caching test 123");
    // Read after the first layout, because the shared engine already holds whatever earlier tests
    // laid out; only the second call must add nothing.
    size_t cached = e.cachedLayouts();
    uint32_t rev = e.atlas().revision;
    auto b = e.layout("Caching test 123");
    EXPECT_EQ(e.cachedLayouts(), cached);
    EXPECT_EQ(e.atlas().revision, rev) << "nothing new rasterised";
    ASSERT_EQ(a.quads.size(), b.quads.size());
    for (size_t i = 0; i < a.quads.size(); ++i) EXPECT_EQ(a.quads[i].u0, b.quads[i].u0);
}

TEST(GlyphAtlas, PacksWithoutOverlapAndGrows) {
    // A small atlas, so that a few alphabets overflow it.
    auto e = ShapingTextEngine::createDefault(nullptr, std::make_unique<GlyphAtlas>(256, 64, 2048));
    // A reference, so the checks after the loop see the atlas as it has become, not its starting
    // size.
    const auto& img = e->atlas();
    std::string all;
    for (const char* s :
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz0123456789", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
          "ăâđêôơưạảấầẩẫậắằẳẵặẹẻẽếềểễệ", "ابتثجحخدذرزسشصضطظعغفقكلمنهوي"})
        all += s;
    uint32_t rev = img.revision;
    // Laid out while the atlas is still 64 high, to be asked for again after the growth.
    auto first = e->layout("Wq");
    for (size_t i = 0; i < all.size();) {
        // one label per letter, as a run of distinct names would ask for them
        size_t len = 1;
        // The lead byte of a UTF-8 letter tells its length: 0x41 for A gives 1, 0xD0 for a
        // Cyrillic А gives 2, 0xE1 for ạ gives 3. A wrong length would cut a letter in two and
        // fill the atlas with placeholders.
        unsigned char c = static_cast<unsigned char>(all[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        e->layout(all.substr(i, len));
        i += len;
    }
    EXPECT_GT(img.height, 64) << "grew";
    EXPECT_GT(img.generation, 0u) << "and said that earlier uv are stale";
    // Only the height grows, so u stays valid and v does not.
    EXPECT_EQ(img.width, 256);
    EXPECT_GT(img.revision, rev);
    EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);

    auto entries = e->glyphAtlas().entries();
    EXPECT_GT(entries.size(), 100u);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& a = entries[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= img.width && a.y + a.h <= img.height);
        // Starting at i + 1 tests each pair once and never a glyph against itself.
        for (size_t j = i + 1; j < entries.size(); ++j) EXPECT_FALSE(overlaps(a, entries[j])) << i << " " << j;
    }

    // A label laid out before the growth is laid out again with uv for the new size.
    auto again = e->layout("Wq");
    ASSERT_EQ(again.quads.size(), first.quads.size());
    bool found = false;
    // Turns the uv back into texels and looks for a glyph that starts there. Stale uv would miss:
    // y 32 in a 64 high atlas is v 0.5, which in a 128 high one points at y 64.
    for (const auto& a : entries)
        if (std::fabs(again.quads[0].v1 * img.height - a.y) < 0.01f &&
            std::fabs(again.quads[0].u0 * img.width - a.x) < 0.01f)
            found = true;
    EXPECT_TRUE(found);
}

// Sampling a glyph filters across its edge: each keeps one texel nobody writes to its right and
// below, so neighbours packed side by side or one above another never bleed into each other.
TEST(GlyphAtlas, NeighboursKeepAnEmptyTexelBetweenThem) {
    auto e = ShapingTextEngine::createDefault(nullptr, std::make_unique<GlyphAtlas>(256, 256, 256));
    e->layout("MWmw|[]#@");  // wide, full-height glyphs fill rows edge to edge
    e->layout("HIEFLT");
    const auto& img = e->atlas();
    auto entries = e->glyphAtlas().entries();
    ASSERT_GT(entries.size(), 10u);
    auto pixel = [&](int x, int y) { return img.pixels[static_cast<size_t>(y) * img.width + x]; };
    for (size_t i = 0; i < entries.size(); ++i) {
        AtlasGlyph a = entries[i];
        for (size_t j = 0; j < entries.size(); ++j) {
            if (i == j) continue;
            AtlasGlyph grown = a;
            ++grown.w;
            ++grown.h;
            EXPECT_FALSE(overlaps(grown, entries[j])) << i << " touches " << j;
        }
        for (int y = a.y; y <= a.y + a.h && y < img.height; ++y)
            if (a.x + a.w < img.width) {
                EXPECT_EQ(pixel(a.x + a.w, y), 0) << i;
            }
        for (int x = a.x; x <= a.x + a.w && x < img.width; ++x)
            if (a.y + a.h < img.height) {
                EXPECT_EQ(pixel(x, a.y + a.h), 0) << i;
            }
    }
}

TEST(GlyphAtlas, AFullAtlasStartsAfreshInsteadOfFailing) {
    // Room for one doubling only, from 64 to 128 high; after that new glyphs fit only if old ones
    // are given up.
    auto e = ShapingTextEngine::createDefault(nullptr, std::make_unique<GlyphAtlas>(128, 64, 128));
    for (const char* s : {"AB", "CD", "EF", "GH", "IJ", "KL", "Жи", "ấp"}) {
        auto b = e->layout(s);
        // A label must come out whole even when it is the one that finds the atlas full.
        EXPECT_EQ(b.quads.size(), 2u) << s;
        EXPECT_FALSE(b.missingGlyphs) << s;
        EXPECT_LE(e->atlas().height, 128);
    }
    EXPECT_GT(e->glyphAtlas().generation(), 0u);
}

// What the labels are sized with is what draws them: a measured text takes the width, ink and
// lines its layout takes, and that ink holds the drawn glyphs.
TEST(TextEngine, MeasuresWhatItLaysOut) {
    // The padding around each glyph in the atlas, turned from texels into em, the unit of the
    // quads.
    const float pad = float(GlyphAtlas::kPadding) / GlyphAtlas::kEmPixels;
    for (const char* text :
         {"Play", "Vàng miễn phí", "Политика\nконфиденциальности", "ذهب مجاني", "+5000\n1 / 45", "", "\n"}) {
        TextExtent e = engine().measure(text);
        TextBlock b = engine().layout(text);
        EXPECT_FLOAT_EQ(e.width, b.width) << text;
        EXPECT_FLOAT_EQ(e.inkHeight, b.inkHeight) << text;
        // Lines are counted as breaks plus one, so an empty text has one line and a lone break has
        // two.
        EXPECT_EQ(e.lines, int(std::count(text, text + std::strlen(text), '\n')) + 1) << text;
        float up = 0;
        // The block is centred on 0, so the ink height is twice the farthest ink above or below
        // it. The padding is taken off first: with y1 0.6, y0 -0.5 and a pad of 0.1 the larger
        // reach is 0.5 and the ink 1.0. With no quads it stays 0.
        for (const auto& q : b.quads) up = std::max({up, q.y1 - pad, -(q.y0 + pad)});
        EXPECT_NEAR(2 * up, e.inkHeight, 0.06f) << text << ": the ink box holds the glyphs as drawn";
    }
}
