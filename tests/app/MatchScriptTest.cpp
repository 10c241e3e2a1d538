// One match end to end through the real executable: a script waits for the result panel of a
// seeded, autoplayed match and checks the reward, the record and the match's analytics.
#include <gtest/gtest.h>

#include "ExecutableRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace pp {
namespace {

// "key=value" answer lines by key; JSON lines in order.
struct Answers {
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<nlohmann::json> json;

    // A line starting with '{' is parsed as JSON, and nlohmann throws if it is malformed. Other
    // lines are split at their first '=', so "a=b=c" becomes key "a" with value "b=c". Lines with
    // neither are dropped.
    explicit Answers(const std::string& text) {
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l[0] == '{')
                json.push_back(nlohmann::json::parse(l));
            else if (auto eq = l.find('='); eq != std::string::npos)
                values.emplace_back(l.substr(0, eq), l.substr(eq + 1));
        }
    }
    // The first line with the key wins. A missing key records a non-fatal failure and yields -1,
    // so the remaining checks still run; text that is not a number makes std::stol throw.
    long number(const std::string& key) const {
        for (auto& [k, v] : values)
            if (k == key) return std::stol(v);
        ADD_FAILURE() << "no answer for " << key;
        return -1;
    }
    // Matching the name alone is not enough: an object dump has a "name" too, so an event must
    // also carry "params". Returns the first match, or -1.
    int eventIndex(const std::string& name) const {
        for (size_t i = 0; i < json.size(); ++i)
            if (json[i].value("name", "") == name && json[i].contains("params")) return int(i);
        return -1;
    }
};

// Params are an array of [key, value] pairs, searched in order. The event must have "params",
// because operator[] on a const json does not add a missing key; eventIndex has already checked
// that. An absent key gives null, which equals none of the expected values.
nlohmann::json param(const nlohmann::json& event, const std::string& key) {
    for (auto& p : event["params"])
        if (p[0] == key) return p[1];
    return nullptr;
}

using MatchScript = test::ExecutableRun;

TEST_F(MatchScript, SeededMatchReachesTheResultAndPaysTheHero) {
    std::string script = std::string("'") + PAWPARADE_SOURCE_DIR + "/tests/app/match_script.txt'";
    test::Outcome r = run("--seed 2 --autoplay --scene game --script " + script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& out = r.out;

    Answers a(out);
    ASSERT_FALSE(a.json.empty()) << out;
    // The script's first JSON line has to be the hero's dump, as it is picked by position and not
    // by name.
    const nlohmann::json& hero = a.json[0];
    ASSERT_EQ(hero["name"], "Hero");
    ASSERT_EQ(hero["found"], true) << "the hero was beaten: the match did not run to its end";
    int crowd = hero["components"]["Controll"]["countPet"];

    EXPECT_GT(a.number("gold"), 0);
    EXPECT_GT(a.number("maxPet"), 0);
    EXPECT_EQ(a.number("maxPet"), crowd);
    EXPECT_EQ(a.number("numLvlPlayer"), 1);

    int start = a.eventIndex("level_start"), finish = a.eventIndex("level_finish");
    ASSERT_GE(start, 0) << out;
    // Since start is at least 0 here, this also rules out the -1 of a missing finish event before
    // it is used as an index.
    ASSERT_GT(finish, start) << out;
    EXPECT_EQ(param(a.json[size_t(start)], "level_count"), 1);
    // The start event carries this value as a string and the finish event as a number. nlohmann
    // does not treat "0" and 0 as equal, so the two expectations must keep their different types.
    EXPECT_EQ(param(a.json[size_t(start)], "level_random"), "0");
    EXPECT_EQ(param(a.json[size_t(finish)], "level_count"), 1);
    EXPECT_EQ(param(a.json[size_t(finish)], "level_random"), 0);
}

}  // namespace
}  // namespace pp
