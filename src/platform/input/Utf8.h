#pragma once
// UTF-8 text editing as a single-line field needs it: counted, grown and shrunk by whole code
// points, never by bytes, so no edit can leave half a character behind.
#include <string>
#include <string_view>

namespace pp::utf8 {

// Decodes one code point at byte i; returns its byte count, or 0 when the bytes there are broken.
size_t decode(std::string_view s, size_t i, char32_t& cp);
// Code points in valid text; a broken byte counts as one.
size_t length(std::string_view text);
// Removes the last code point (nothing when empty).
void popBack(std::string& text);
// The UTF-8 bytes of one code point; empty for surrogates and values past U+10FFFF.
std::string encode(char32_t cp);
// Appends the typed text's printable code points while `text` holds fewer than `limit`;
// control characters and broken bytes are dropped, and so are combining marks with no letter
// before them to sit on, or past kMaxMarks on one letter (they would stack out of a line).
// Returns how many were appended.
size_t appendLimited(std::string& text, std::string_view typed, size_t limit);
inline constexpr int kMaxMarks = 3;
// The first n code points (a broken byte counts as one): a cut never splits a character.
std::string prefix(std::string_view text, size_t n);
// A combining mark (Unicode categories Mn, Mc, Me): drawn on the character before it.
bool isMark(char32_t cp);
// True when the text shows something of its own: a code point that is neither white space nor a
// control nor a combining mark.
bool visible(std::string_view text);

}  // namespace pp::utf8
