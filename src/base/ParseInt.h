#pragma once
// The whole text as a decimal integer: digits with an optional leading minus and nothing else
// (no spaces, no plus sign, nothing after them); false for anything else or out of range.
#include <charconv>
#include <string_view>
#include <system_error>

namespace pp {

template <class Int>
bool parseInt(std::string_view text, Int& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    Int v{};
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || p == b) return false;
    out = v;
    return true;
}

}  // namespace pp
