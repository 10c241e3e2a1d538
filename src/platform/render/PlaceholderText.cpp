#include "platform/render/PlaceholderText.h"

#include <algorithm>
#include <cmath>

namespace pp::render {

namespace {
constexpr int kSide = 32;
}

PlaceholderText::PlaceholderText() {
    // one signed-distance rounded block, on-edge value 128
    atlas_.width = atlas_.height = kSide;
    atlas_.pixels.resize(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float px = (float(x) + 0.5f) / kSide * 2 - 1, py = (float(y) + 0.5f) / kSide * 2 - 1;
            float qx = std::fabs(px) - 0.5f, qy = std::fabs(py) - 0.5f;
            float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 0.15f;
            atlas_.pixels[size_t(y) * kSide + size_t(x)] = uint8_t(std::clamp(128.0f - d * 160.0f, 0.0f, 255.0f));
        }
    atlas_.revision = 1;
}

TextBlock PlaceholderText::layout(const std::string& utf8, TextAlign align) {
    TextBlock b;
    std::vector<std::vector<float>> lines(1);  // x of each block, a line each
    float x = 0;
    std::vector<float> widths(1, 0);
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // A two-byte "é" therefore advances once, by its lead byte.
        if ((c & 0xC0) == 0x80) continue;  // continuation byte: same character
        if (c == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            x = 0;
            continue;
        }
        if (c != ' ') lines.back().push_back(x);
        x += 0.55f;
        // Spaces count toward the width, trailing ones too, though they add no quad.
        widths.back() = x;
    }
    float lineH = 1.2f;
    b.height = lineH * float(lines.size());
    for (float w : widths) b.width = std::max(b.width, w);
    for (size_t l = 0; l < lines.size(); ++l) {
        float w = widths[l];
        float off = align == TextAlign::Left ? 0 : align == TextAlign::Right ? -w : -w * 0.5f;
        // Lines are centred about y 0: two lines have height 2.4 and tops at 1.2 and 0.
        float top = b.height * 0.5f - lineH * float(l);
        for (float bx : lines[l]) {
            GlyphQuad q{off + bx, top - 1.0f, off + bx + 0.55f, top - 0.2f, 0, 0, 1, 1};
            b.quads.push_back(q);
            // Twice the farthest reach from y 0; a single line spans -0.4 to 0.4, giving 0.8.
            b.inkHeight = std::max(b.inkHeight, 2 * std::max(std::fabs(q.y0), std::fabs(q.y1)));
        }
    }
    return b;
}

TextExtent PlaceholderText::measure(const std::string& utf8) {
    TextBlock b = layout(utf8);
    return {b.width, b.inkHeight, int(std::count(utf8.begin(), utf8.end(), '\n')) + 1};
}

}  // namespace pp::render
