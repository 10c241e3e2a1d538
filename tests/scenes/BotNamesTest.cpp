/*
 * Splits the bot name list at its commas and pins the total and the size of several overlapping
 * groups, so an edit that shifts one of these counts fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "scenes/BotNames.h"

namespace {

std::vector<std::string> splitAtEveryComma(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // Without a further comma the count is npos - start, still at least what remains, so
        // substr takes the rest. Empty pieces are kept: "a,,b" gives "a", "" and "b".
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

bool isPlayerDigits(const std::string& e) {
    if (e.rfind("Player", 0) != 0) return false;
    std::string digits = e.substr(6);
    return (digits.size() == 4 || digits.size() == 5) &&
           std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool hasNonAscii(const std::string& e) {
    // Taking the byte as unsigned matters: where char is signed, bytes from 0x80 up are negative
    // and would not match.
    return std::any_of(e.begin(), e.end(), [](unsigned char c) { return c >= 0x80; });
}

}  // namespace

TEST(BotNames, MakeUp) {
    auto entries = splitAtEveryComma(pp::botNameList());
    ASSERT_EQ(entries.size(), 244u);
    int player = 0, nonAscii = 0, empty = 0, leadingBlank = 0, longOnes = 0;
    for (const std::string& e : entries) {
        player += isPlayerDigits(e);
        nonAscii += hasNonAscii(e);
        empty += e.empty();
        leadingBlank += !e.empty() && e[0] == ' ';
        // The groups overlap: "Player" with five digits is 11 bytes, so it counts here as well as
        // under player.
        if (e.size() >= 11) {
            ++longOnes;
            EXPECT_FALSE(hasNonAscii(e)) << e;  // long ones are ASCII, so bytes == characters
        }
    }
    EXPECT_EQ(player, 25);
    EXPECT_EQ(nonAscii, 8);
    EXPECT_EQ(empty, 2);
    EXPECT_EQ(leadingBlank, 1);
    EXPECT_EQ(longOnes, 15);
}
