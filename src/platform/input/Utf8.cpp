#include "platform/input/Utf8.h"

namespace pp::utf8 {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one code point at i; returns its byte count, or 0 when the bytes there are broken.
size_t decode(std::string_view s, size_t i, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if (!continuation(d)) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // overlong forms, surrogates and values past the last plane are not text
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

size_t length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        char32_t cp;
        size_t k = decode(text, i, cp);
        i += k ? k : 1;
    }
    return n;
}

void popBack(std::string& text) {
    if (text.empty()) return;
    size_t i = text.size() - 1;
    // step back over at most three continuation bytes to the lead byte
    while (i > 0 && text.size() - i < 4 && continuation(static_cast<unsigned char>(text[i]))) --i;
    char32_t cp;
    if (decode(text, i, cp) == text.size() - i)
        text.resize(i);
    else
        text.pop_back();  // a broken tail goes byte by byte
}

std::string encode(char32_t cp) {
    std::string s;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

size_t appendLimited(std::string& text, std::string_view typed, size_t limit) {
    size_t have = length(text), added = 0;
    for (size_t i = 0; i < typed.size() && have < limit;) {
        char32_t cp;
        size_t k = decode(typed, i, cp);
        if (k == 0) {
            ++i;
            continue;
        }
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
            text.append(typed.substr(i, k));
            ++have;
            ++added;
        }
        i += k;
    }
    return added;
}

}  // namespace pp::utf8
