#pragma once
// Readable names for value-parameterised tests that stay the same from run to run: a case's
// printed form (PrintTo below) becomes its name, so `--gtest_list_tests`, `ctest -R` and run
// history all line up and say what a case is.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "scene/Types.h"

namespace pp::test {

// Texts quoted, with anything outside printable ASCII escaped; numbers, flags, enums (as their
// number), vectors and lists plainly.
inline void printField(std::ostream& os, std::string_view s) {
    os << '"';
    for (unsigned char c : s) {
        if (c == '\n')
            os << "\\n";
        else if (c == '"' || c == '\\')
            os << '\\' << c;
        else if (c >= 0x20 && c < 0x7f)
            os << c;
        else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            os << buf;
        }
    }
    os << '"';
}
inline void printField(std::ostream& os, const char* s) { printField(os, std::string_view(s ? s : "")); }
inline void printField(std::ostream& os, const std::string& s) { printField(os, std::string_view(s)); }
inline void printField(std::ostream& os, bool b) { os << (b ? "true" : "false"); }
template <class T>
requires std::is_arithmetic_v<T>
void printField(std::ostream& os, T v) { os << v; }
template <class T>
requires std::is_enum_v<T>
void printField(std::ostream& os, T v) { os << static_cast<long long>(v); }
inline void printField(std::ostream& os, vec3 v) { os << '(' << v.x << ' ' << v.y << ' ' << v.z << ')'; }
template <class T>
void printField(std::ostream& os, const std::vector<T>& list) {
    os << '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) os << ' ';
        printField(os, list[i]);
    }
    os << ']';
}

// For a case's PrintTo: `printFields(os, c.button, c.page)` prints {"b_play" 0}.
template <class... T>
void printFields(std::ostream* os, const T&... fields) {
    *os << '{';
    const char* gap = "";
    ((*os << gap, printField(*os, fields), gap = " "), ...);
    *os << '}';
}

// Letters and digits kept, a minus sign (before a digit, after no letter or digit) read as "neg", everything else one
// '_' between words; at most 60 characters. gtest refuses two equal names in one suite, so a clash shows at once.
inline std::string nameSafe(std::string_view text) {
    std::string out;
    bool gap = false;
    for (size_t i = 0; i < text.size() && out.size() < 60; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool word = std::isalnum(c) != 0 && c < 0x80;
        bool minus = c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
                     (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])));
        if (!word && !minus) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += '_';
        gap = false;
        if (minus)
            out += "neg";
        else
            out += static_cast<char>(c);
    }
    return out.empty() ? "empty" : out;
}

// The name generator (INSTANTIATE_TEST_SUITE_P's fourth argument): the case as PrintTo shows it.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return nameSafe(::testing::PrintToString(info.param));
    }
};

}  // namespace pp::test
