#pragma once
// UTF-8 text editing as a single-line field needs it: counted, grown and shrunk by whole code
// points, never by bytes, so no edit can leave half a character behind.
#include <string>
#include <string_view>

namespace pp::utf8 {

// Code points in valid text; a broken byte counts as one.
size_t length(std::string_view text);
// Removes the last code point (nothing when empty).
void popBack(std::string& text);
// The UTF-8 bytes of one code point; empty for surrogates and values past U+10FFFF.
std::string encode(char32_t cp);
// Appends the typed text's printable code points while `text` holds fewer than `limit`;
// control characters and broken bytes are dropped. Returns how many were appended.
size_t appendLimited(std::string& text, std::string_view typed, size_t limit);

}  // namespace pp::utf8
