// Editing by whole code points: nothing a player types or erases leaves half a character.
#include <gtest/gtest.h>

#include "platform/input/Utf8.h"

using namespace pp;

TEST(Utf8, CountsErasesAndAppendsWholeCodePoints) {
    struct Case {
        const char* text;
        size_t length;
        const char* afterPop;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"Zo", 2, "Z"},
        {"Zo\xC3\xAB", 3, "Zo"},              // two-byte letter
        {"\xD0\x96\xD0\xBA", 2, "\xD0\x96"},  // Cyrillic
        {"a\xE6\x97\xA5", 2, "a"},            // three-byte
        {"a\xF0\x9F\x90\xBE", 2, "a"},        // four-byte (an emoji)
        {"ab\xC3", 3, "ab"},                  // a broken tail goes byte by byte
        {"a\x80\x80", 3, "a\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8::length(c.text), c.length);
        std::string s = c.text;
        utf8::popBack(s);
        EXPECT_EQ(s, c.afterPop);
    }
}

TEST(Utf8, AppendKeepsTheLimitAndDropsWhatIsNotText) {
    struct Case {
        const char* start;
        const char* typed;
        size_t limit;
        const char* result;
    };
    const Case cases[] = {
        {"", "Zo\xC3\xAB", 16, "Zo\xC3\xAB"},
        {"abc", "\xC3\xAB\xC3\xAB", 4, "abc\xC3\xAB"},  // the limit counts letters, not bytes
        {"",
         "a\tb\n\x7F"
         "c",
         16, "abc"},                             // control characters are not typed text
        {"", "a\xC3(b\xED\xA0\x80", 16, "a(b"},  // broken bytes and a surrogate are dropped
        {"full", "x", 4, "full"},
        {"", "\xCC\x81\xCC\x81", 16, ""},    // combining marks with nothing to sit on
        {"e", "\xCC\x81", 16, "e\xCC\x81"},  // ... and on a letter
        {"e", "\xCC\x81\xCC\x81\xCC\x81\xCC\x81\xCC\x81x\xCC\x81", 16,
         "e\xCC\x81\xCC\x81\xCC\x81x\xCC\x81"},  // at most three on one letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string s = c.start;
        utf8::appendLimited(s, c.typed, c.limit);
        EXPECT_EQ(s, c.result);
    }
    EXPECT_EQ(utf8::encode(0xEB), "\xC3\xAB");
    EXPECT_EQ(utf8::encode(0x1F43E), "\xF0\x9F\x90\xBE");
    EXPECT_EQ(utf8::encode(0xD800), "");
}

TEST(Utf8, PrefixAndVisible) {
    EXPECT_EQ(utf8::prefix("Zo\xC3\xAB!", 3), "Zo\xC3\xAB");
    EXPECT_EQ(utf8::prefix("ab", 5), "ab");
    EXPECT_EQ(utf8::prefix("a\x80\x80"
                           "b",
                           2),
              "a\x80");
    struct Case {
        const char* text;
        bool visible;
    } cases[] = {{"", false},
                 {" \t", false},
                 {"\xCC\x81\xCC\x81", false},
                 {"\xE2\x80\x8B", false},
                 {"\xE3\x80\x80", false},
                 {"a", true},
                 {" \xCC\x81x", true},
                 {"\xD0\x96", true},
                 {"\x80", true}};
    for (const Case& c : cases) EXPECT_EQ(utf8::visible(c.text), c.visible) << c.text;
}
