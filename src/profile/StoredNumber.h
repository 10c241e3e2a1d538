// How a stored value that is not a 32-bit integer reads under an integer key, the same for
// every store: numbers are held to the 32-bit range (cut toward zero), and a number stored as
// text under one of the game's integer keys reads as that number.
#pragma once

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "profile/ProfileKeys.h"

namespace pp {

inline int clampToInt(long long v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// NaN reads 0; everything else is cut toward zero and held to the 32-bit range.
inline int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d <= double(INT_MIN)) return INT_MIN;
    if (d >= double(INT_MAX)) return INT_MAX;
    return static_cast<int>(d);
}

// The number a text stored under `key` stands for, or none (not an integer key, or no number).
inline std::optional<int> numberInText(std::string_view key, const std::string& text) {
    if (!keys::isIntegerKey(key) || text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long whole = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() + text.size() && errno == 0) return clampToInt(whole);
    double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str() + text.size()) return clampToInt(d);
    return std::nullopt;
}

}  // namespace pp
