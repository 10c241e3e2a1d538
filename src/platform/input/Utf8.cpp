#include "platform/input/Utf8.h"

#include <hb.h>

namespace pp::utf8 {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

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

bool isMark(char32_t cp) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), hb_codepoint_t(cp))) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

namespace {

// The combining marks at the end of valid text, counted back to the character they sit on; -1
// when nothing stands before them.
int trailingMarks(std::string_view text) {
    int marks = 0;
    size_t end = text.size();
    while (end > 0) {
        size_t i = end - 1;
        while (i > 0 && end - i < 4 && continuation(static_cast<unsigned char>(text[i]))) --i;
        char32_t cp;
        if (decode(text, i, cp) != end - i) return marks;  // a broken byte stands there
        if (!isMark(cp)) return marks;
        ++marks;
        end = i;
    }
    return -1;
}

}  // namespace

size_t appendLimited(std::string& text, std::string_view typed, size_t limit) {
    size_t have = length(text), added = 0;
    int marks = trailingMarks(text);
    for (size_t i = 0; i < typed.size() && have < limit;) {
        char32_t cp;
        size_t k = decode(typed, i, cp);
        if (k == 0) {
            ++i;
            continue;
        }
        bool printable = cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0);
        bool mark = printable && isMark(cp);
        if (printable && (!mark || (marks >= 0 && marks < kMaxMarks))) {
            text.append(typed.substr(i, k));
            ++have;
            ++added;
            marks = mark ? marks + 1 : 0;
        }
        i += k;
    }
    return added;
}

std::string prefix(std::string_view text, size_t n) {
    size_t i = 0;
    for (size_t count = 0; i < text.size() && count < n; ++count) {
        char32_t cp;
        size_t k = decode(text, i, cp);
        i += k ? k : 1;
    }
    return std::string(text.substr(0, i));
}

bool visible(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        size_t k = decode(text, i, cp);
        if (k == 0) return true;  // a broken byte is drawn as a box
        i += k;
        auto kind = hb_unicode_general_category(hb_unicode_funcs_get_default(), hb_codepoint_t(cp));
        bool blank = kind == HB_UNICODE_GENERAL_CATEGORY_CONTROL || kind == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
                     kind == HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR ||
                     kind == HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR ||
                     kind == HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR;
        if (!blank && !isMark(cp)) return true;
    }
    return false;
}

}  // namespace pp::utf8
