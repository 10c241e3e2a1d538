// Every key of the profile store: its exact text, in one place. Integers unless noted.
#pragma once

#include <string>
#include <string_view>

namespace pp::keys {

inline constexpr std::string_view gold = "gold";                  // the player's gold
inline constexpr std::string_view maxPet = "maxPet";              // best crowd, only grows
inline constexpr std::string_view numLvlPlayer = "numLvlPlayer";  // matches started
inline constexpr std::string_view firstGame = "firstGame";        // first matches, stays at 4
inline constexpr std::string_view firstStart = "firstStart";      // first-start set-up has run
inline constexpr std::string_view Nickname = "Nickname";          // string: display name
// The most code points of a name: what the nickname field takes; a longer stored one reads cut.
inline constexpr int NicknameChars = 16;
inline constexpr std::string_view curSkin = "curSkin";          // chosen skin index
inline constexpr std::string_view showSkin = "showSkin";        // skin shown first on the skin page
inline constexpr std::string_view crowdBonus = "crowdBonus";    // 0 or 20 extra pets next match
inline constexpr std::string_view weeklyStart = "weeklyStart";  // a match was started from the menu
inline constexpr std::string_view newDay = "newDay";            // day of month of the last ladder step
inline constexpr std::string_view weekDay = "weekDay";          // next weekly-ladder step, 1..7
inline constexpr std::string_view giftDay = "giftDay";          // day of month of the last daily gift
inline constexpr std::string_view instBtn = "instBtn";          // social offer taken
inline constexpr std::string_view ratetik = "ratetik";          // menu starts towards the rate prompt
inline constexpr std::string_view rateus = "rateus";            // player chose to rate

// Prefixes of composed keys: prefix + decimal number ("skin" and 7 give "skin7").
inline constexpr std::string_view skill = "skill";  // "skill1".."skill4": upgrade levels
inline constexpr std::string_view skin = "skin";    // "skin0".."skin<count-1>": skin owned
inline constexpr std::string_view achi = "achi";    // "achi1".."achi9": achievement claimed

// The four upgrade levels and the first skin, spelled out.
inline constexpr std::string_view skill1 = "skill1";  // speed
inline constexpr std::string_view skill2 = "skill2";  // starting crowd
inline constexpr std::string_view skill3 = "skill3";  // chance of a double pet
inline constexpr std::string_view skill4 = "skill4";  // bonus for beating a leader
inline constexpr std::string_view skin0 = "skin0";

// Suffixes of the date keys: date text + suffix.
inline constexpr std::string_view rewardedSuffix = "_r";    // rewarded ads requested that day
inline constexpr std::string_view fullscreenSuffix = "_f";  // full-screen ads requested that day

// prefix followed by n in decimal without leading zeros: composed("skin", 7) == "skin7".
inline std::string composed(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

// date text followed by a suffix: dated("12.03.2025", "_r") == "12.03.2025_r".
inline std::string dated(std::string_view dateText, std::string_view suffix) {
    std::string key(dateText);
    key += suffix;
    return key;
}

// True for the keys the game stores integers under: every fixed key but "Nickname", the
// composed keys (prefix + decimal number) and the dated keys. A text found in one of them is
// stored data gone wrong, not a string the game wrote.
inline bool isIntegerKey(std::string_view key) {
    for (std::string_view k : {gold, maxPet, numLvlPlayer, firstGame, firstStart, curSkin, showSkin, crowdBonus,
                               weeklyStart, newDay, weekDay, giftDay, instBtn, ratetik, rateus})
        if (key == k) return true;
    for (std::string_view prefix : {skill, skin, achi}) {
        if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) continue;
        bool digits = true;
        for (char c : key.substr(prefix.size())) digits = digits && c >= '0' && c <= '9';
        if (digits) return true;
    }
    for (std::string_view suffix : {rewardedSuffix, fullscreenSuffix})
        if (key.size() > suffix.size() && key.substr(key.size() - suffix.size()) == suffix) return true;
    return false;
}

}  // namespace pp::keys
