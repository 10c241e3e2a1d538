// The one integer parser every command line, console line and shown price goes through: the
// whole text is the number or nothing is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/ParseInt.h"

namespace {

struct Case {
    const char* text;
    bool taken;
    long long value;
};

TEST(ParseInt, TakesOnlyTheWholeTextAsADecimalInteger) {
    for (const Case& c : {
             Case{"5", true, 5},
             Case{"-12", true, -12},
             Case{"0", true, 0},
             Case{"9223372036854775807", true, 9223372036854775807LL},
             Case{"9223372036854775808", false, 0},  // out of range
             Case{"", false, 0},
             Case{" 5", false, 0},
             Case{"5 ", false, 0},
             Case{"+5", false, 0},
             Case{"5x", false, 0},
             Case{"0x10", false, 0},
             Case{"1.5", false, 0},
             Case{"-", false, 0},
         }) {
        long long v = 77;
        EXPECT_EQ(pp::parseInt(std::string(c.text), v), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(v, c.taken ? c.value : 77) << '"' << c.text << "\": a refused text leaves the value as it was";
    }
    int32_t small = 1;
    EXPECT_FALSE(pp::parseInt("3000000000", small)) << "out of the target's range";
    EXPECT_EQ(small, 1);
}

}  // namespace
