// Balancing runs: reading a match's result lines, summing matches up, and the whole run through
// the real executable (the same seeds give the same summary, the profile folder stays as it was).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ExecutableRun.h"
#include "app/Balance.h"

namespace pp::app {
namespace {

// The last line that is a JSON object.
nlohmann::json summaryOf(const std::string& out) {
    std::istringstream in(out);
    nlohmann::json j;
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] == '{') j = nlohmann::json::parse(l);
    return j;
}

struct OutputCase {
    const char* text;
    bool ok;
    const char* why;  // part of the message when not ok
};

TEST(BalanceOutput, ReadsBothResultLinesAndRefusesBrokenOnes) {
    const std::string good =
        "result place=2nd gold=812 crowd=55 time=120\n"
        "match end=time at=120 crowd30=12 crowd60=30 crowd90=41 crowd120=55 frames=7260\n";
    const OutputCase cases[] = {
        {good.c_str(), true, ""},
        {"noise\nresult place=- gold=5 crowd=3 time=14\nmatch end=bot at=14 crowd30=- crowd60=- crowd90=- "
         "crowd120=- frames=850\n",
         true, ""},
        {"result place=2nd gold=812 crowd=55 time=120\n", false, "no match line"},
        {"match end=time at=120 crowd30=1 crowd60=1 crowd90=1 crowd120=1 frames=1\n", false, "no result line"},
        {"result place=2nd gold=lots crowd=55 time=120\nmatch end=time at=120 crowd30=1 crowd60=1 crowd90=1 "
         "crowd120=1 frames=1\n",
         false, "malformed result"},
        {"result place=2nd gold=1 crowd=55 time=120\nmatch end=lost at=120 crowd30=1 crowd60=1 crowd90=1 "
         "crowd120=1 frames=1\n",
         false, "malformed match"},
        {"result place=2nd gold=1 crowd=55 time=120\nmatch end=time at=120 crowd30=1 crowd60=x crowd90=1 "
         "crowd120=1 frames=1\n",
         false, "malformed match"},
    };
    for (auto& c : cases) {
        MatchOutcome m;
        std::string error;
        EXPECT_EQ(parseMatchOutput(c.text, m, error), c.ok) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
    MatchOutcome m;
    std::string error;
    ASSERT_TRUE(parseMatchOutput(good, m, error));
    EXPECT_EQ(m.place, "2nd");
    EXPECT_EQ(m.gold, 812);
    EXPECT_EQ(m.end, "time");
    EXPECT_EQ(m.crowdAt[0], 12);
    EXPECT_EQ(m.crowdAt[3], 55);
    EXPECT_EQ(m.frames, 7260);
}

MatchOutcome match(const char* place, const char* end, int at, int gold, int c30, int c120) {
    MatchOutcome m;
    m.place = place;
    m.end = end;
    m.at = at;
    m.gold = gold;
    m.crowdAt[0] = c30;
    m.crowdAt[3] = c120;
    m.frames = at * 60;
    return m;
}

TEST(BalanceSummary, CountsPlacesEndingsAndSpreadsAndKeepsWallTimeApart) {
    BalanceRun run;
    run.firstSeed = 7;
    run.matches = {match("1st", "time", 120, 400, 20, 80), match("3rd", "time", 120, 200, 10, 40),
                   match("-", "bot", 12, 10, -1, -1), match("2nd", "time", 120, 300, 30, 60),
                   match("-", "farmer", 70, 90, 8, -1)};
    run.failures = {"seed 12: no result line"};
    run.wallSeconds = 2;
    run.jobs = 2;
    std::ostringstream a;
    printSummary(run, "a fresh profile", a);
    nlohmann::json j = summaryOf(a.str());
    ASSERT_FALSE(j.is_null()) << a.str();
    EXPECT_EQ(j["matches"], 5);
    EXPECT_EQ(j["failed"], 1);
    EXPECT_EQ(j["places"]["1st"], 1);
    EXPECT_EQ(j["places"]["-"], 2);
    EXPECT_EQ(j["medianPlace"], "3rd");  // 1st 2nd [3rd] - -
    EXPECT_DOUBLE_EQ(j["beatenRate"].get<double>(), 0.4);
    EXPECT_EQ(j["ended"]["time"]["n"], 3);
    EXPECT_DOUBLE_EQ(j["ended"]["bot"]["median"].get<double>(), 12);
    EXPECT_DOUBLE_EQ(j["ended"]["farmer"]["min"].get<double>(), 70);
    EXPECT_DOUBLE_EQ(j["crowd"]["120"]["max"].get<double>(), 80);
    EXPECT_EQ(j["crowd"]["30"]["n"], 4);  // the hero beaten at 12 s had no crowd at 30 s
    EXPECT_DOUBLE_EQ(j["crowd"]["30"]["median"].get<double>(), 15);
    EXPECT_DOUBLE_EQ(j["crowd"]["120"]["q1"].get<double>(), 50);
    EXPECT_EQ(j["crowd"]["60"]["n"], 0);
    EXPECT_DOUBLE_EQ(j["gold"]["total"].get<double>(), 1000);
    EXPECT_DOUBLE_EQ(j["gold"]["spread"]["median"].get<double>(), 200);
    EXPECT_DOUBLE_EQ(j["simulatedSeconds"].get<double>(), (120 * 3 + 12 + 70) * 60 / 60.0);
    EXPECT_NE(a.str().find("seed 12: no result line"), std::string::npos);

    // another wall time changes the "wall" member and nothing else
    run.wallSeconds = 5;
    std::ostringstream b;
    printSummary(run, "a fresh profile", b);
    nlohmann::json k = summaryOf(b.str());
    EXPECT_NE(j["wall"], k["wall"]);
    j.erase("wall");
    k.erase("wall");
    EXPECT_EQ(j, k);
}

// With an even number of matches the median place is the better of the two in the middle.
TEST(BalanceSummary, MedianPlaceOfAnEvenNumberOfMatches) {
    struct Case {
        std::vector<const char*> places;
        const char* median;
    } cases[] = {
        {{"2nd", "1st"}, "1st"},
        {{"4th", "1st", "3rd", "2nd"}, "2nd"},
        {{"-", "6th", "-", "1st", "5th", "2nd"}, "5th"},
        {{"3rd", "-"}, "3rd"},
    };
    for (const Case& c : cases) {
        BalanceRun run;
        for (const char* p : c.places) run.matches.push_back(match(p, "time", 120, 100, 10, 20));
        std::ostringstream out;
        printSummary(run, "a fresh profile", out);
        nlohmann::json j = summaryOf(out.str());
        ASSERT_FALSE(j.is_null()) << out.str();
        EXPECT_EQ(j["medianPlace"], c.median) << c.places.size() << " matches";
    }
}

TEST(BalanceOptions, TakesCountsAndRefusesBadOnes) {
    auto o = parseOptions({"--balance", "20", "--jobs=3", "--seed", "4"});
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(*o.options.balance, 20);
    EXPECT_EQ(*o.options.jobs, 3);
    for (auto* bad : {"0", "-3", "ten", ""}) {
        EXPECT_NE(parseOptions({"--balance", bad}).error, "") << bad;
        EXPECT_NE(parseOptions({"--balance", "2", "--jobs", bad}).error, "") << bad;
    }
}

using BalanceRunEndToEnd = test::ExecutableRun;

TEST_F(BalanceRunEndToEnd, SameSeedsGiveTheSameSummaryOnAnyNumberOfJobsAndLeaveTheProfileAlone) {
    // a profile with a bigger starting crowd bought; it must reach every match and stay as it was
    ASSERT_EQ(run("--script " + script("profile set skill2 30\nquit\n")).status, 0);
    std::string profile = test::readAll(dir / "data" / "profile.db");
    ASSERT_FALSE(profile.empty());

    test::Outcome one = run("--balance 3 --jobs 1 --seed 21");
    test::Outcome three = run("--balance 3 --jobs 3 --seed 21");
    test::Outcome fresh = run("--balance 3 --jobs 3 --seed 21 --data-dir '" + (dir / "none").string() + "'");
    for (auto* o : {&one, &three, &fresh}) ASSERT_EQ(o->status, 0) << o->out << o->err;
    nlohmann::json a = summaryOf(one.out), b = summaryOf(three.out), c = summaryOf(fresh.out);
    ASSERT_FALSE(a.is_null()) << one.out;
    EXPECT_EQ(a["matches"], 3);
    EXPECT_EQ(a["failed"], 0);
    EXPECT_EQ(b["wall"]["jobs"], 3);
    EXPECT_GT(a["simulatedSeconds"].get<double>(), 0);
    a.erase("wall");
    b.erase("wall");
    c.erase("wall");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the bought upgrade did not reach the matches";
    EXPECT_NE(one.out.find("seeds 21..23"), std::string::npos) << one.out;
    EXPECT_EQ(test::readAll(dir / "data" / "profile.db"), profile);
    EXPECT_FALSE(std::filesystem::exists(dir / "none"));
}

TEST_F(BalanceRunEndToEnd, RefusesWhatABalancingRunCannotTake) {
    for (const char* args : {"--balance 2 --scene game", "--balance 2 --autoplay", "--balance 2 --frames 10",
                             "--balance 2 --seed 9223372036854775807", "--jobs 2"}) {
        test::Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("pawparade: "), std::string::npos) << args;
        EXPECT_EQ(r.out.find("balance:"), std::string::npos) << args;
    }
    // a --data-dir that is a file
    std::ofstream(dir / "file") << "x";
    test::Outcome r = run("--balance 1 --data-dir '" + (dir / "file").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not a folder"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pp::app
