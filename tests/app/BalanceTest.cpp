// Balancing runs: reading a match's result lines, summing matches up, and the whole run through
// the real executable (the same seeds give the same summary, the profile folder stays as it was).
#include <gtest/gtest.h>

#include <algorithm>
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
    // A default json is null, so a caller that finds no line opening with a brace gets null back
    // and can assert on it. A later object replaces an earlier one, and a line that opens with a
    // brace but is not valid JSON makes parse throw.
    nlohmann::json j;
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] == '{') j = nlohmann::json::parse(l);
    return j;
}

// Used by two tables: the one for a match's printed output and the one for stored match lines. In
// the second, ok is false throughout and the test does not read it.
struct OutputCase {
    const char* text;
    bool ok;
    const char* why;  // part of the message when not ok
};

TEST(BalanceOutput, ReadsBothResultLinesAndRefusesBrokenOnes) {
    // The rows keep a bare pointer into this string, so it has to outlive the table and stay
    // unchanged while the loop runs.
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
        // The accepted rows carry an empty why, and find("") succeeds at position 0 in any string.
        // This line therefore tests the message of the refused rows and passes for the others
        // whatever error holds.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
    MatchOutcome m;
    std::string error;
    ASSERT_TRUE(parseMatchOutput(good, m, error));
    EXPECT_EQ(m.place, "2nd");
    EXPECT_EQ(m.gold, 812);
    EXPECT_EQ(m.end, "time");
    // The four slots of crowdAt follow the times 30, 60, 90 and 120 s, so slot 0 holds crowd30=12
    // and slot 3 holds crowd120=55.
    EXPECT_EQ(m.crowdAt[0], 12);
    EXPECT_EQ(m.crowdAt[3], 55);
    EXPECT_EQ(m.frames, 7260);
}

// Builds a finished match by hand. A crowd of -1 means the hero had none at that time, and slots 1
// and 2 (60 and 90 s) keep their defaults. Frames follow from 60 a second, so a match ending at
// 120 s gets 7200 of them.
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
    // Five finished matches and one failure make six seeds from 7, hence 7..12 and the failure at
    // seed 12. The values are out of order on purpose of the check: places, gold and crowds have
    // to be sorted before a median can be taken from them.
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
    // Failed seeds are counted apart and do not enter this number, so the rates and medians below
    // rest on five matches, not six.
    EXPECT_EQ(j["matches"], 5);
    EXPECT_EQ(j["failed"], 1);
    EXPECT_EQ(j["places"]["1st"], 1);
    EXPECT_EQ(j["places"]["-"], 2);
    EXPECT_EQ(j["medianPlace"], "3rd");  // 1st 2nd [3rd] - -
    // Two of the five matches have the place "-", one ended by a bot and one by a farmer: 2 / 5 =
    // 0.4.
    EXPECT_DOUBLE_EQ(j["beatenRate"].get<double>(), 0.4);
    EXPECT_EQ(j["ended"]["time"]["n"], 3);
    EXPECT_DOUBLE_EQ(j["ended"]["bot"]["median"].get<double>(), 12);
    EXPECT_DOUBLE_EQ(j["ended"]["farmer"]["min"].get<double>(), 70);
    EXPECT_DOUBLE_EQ(j["crowd"]["120"]["max"].get<double>(), 80);
    EXPECT_EQ(j["crowd"]["30"]["n"], 4);  // the hero beaten at 12 s had no crowd at 30 s
    // The crowds at 30 s are 20, 10, 30 and 8, sorted 8 10 20 30. With an even count the median is
    // the mean of the middle two, (10 + 20) / 2 = 15. Had the -1 been taken as a crowd, the median
    // would be 10.
    EXPECT_DOUBLE_EQ(j["crowd"]["30"]["median"].get<double>(), 15);
    // The crowds at 120 s sort to 40 60 80. The first quartile lies at index 0.25 * (3 - 1) = 0.5,
    // halfway between 40 and 60, so quartiles are interpolated and need not be a value that
    // occurred.
    EXPECT_DOUBLE_EQ(j["crowd"]["120"]["q1"].get<double>(), 50);
    // match() never sets the 60 s slot, so this holds the default of crowdAt to mean "no crowd"
    // and not a crowd of zero.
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
    // Proves first that the two summaries differ in this member. Without it, the equality after
    // the erase would also hold if the wall time were never written.
    EXPECT_NE(j["wall"], k["wall"]);
    j.erase("wall");
    k.erase("wall");
    EXPECT_EQ(j, k);
}

TEST(BalanceMatchLines, ReadBackAsWrittenAndRefuseWhatIsNoMatch) {
    MatchOutcome m = match("2nd", "farmer", 97, 1675, 8, -1);
    m.seed = 41;
    // One slot set, one left at its default and one at -1 give the line both numbers and nulls to
    // carry through the round trip.
    m.crowdAt[1] = 18;
    std::string line = matchLine(m);
    // The line comes without its newline; whoever stores it adds one, as the file tests below do.
    // A newline inside it would split one match into two unreadable lines.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    MatchOutcome back;
    std::string failed, error;
    ASSERT_TRUE(readMatchLine(line, back, failed, error)) << line << ": " << error;
    EXPECT_EQ(failed, "");
    // Writing the match again and comparing the text checks all that the writer puts in the line
    // at once, so a member added to the writer but forgotten in the reader shows up here when its
    // value is not the default.
    EXPECT_EQ(matchLine(back), line);
    EXPECT_EQ(back.crowdAt[3], -1);  // gone by then: null in the line
    // A failure shares the line format with a match: the reader returns true for both, and a
    // non-empty failed tells them apart. The quotes in the text would break the JSON if they were
    // not escaped.
    ASSERT_TRUE(readMatchLine(failureLine(42, "exit status 3 (\"x\")"), back, failed, error)) << error;
    EXPECT_EQ(back.seed, 42);
    EXPECT_EQ(failed, "exit status 3 (\"x\")");

    // A seed has to be a JSON integer: 1e3 is a whole number but parses as floating point, and
    // twenty nines do not fit 64 bits. For the crowds, null is a value and a missing time is not,
    // so the row without "120" is refused although null there would pass.
    const OutputCase bad[] = {
        {"", false, "not a JSON object"},
        {"{\"seed\":4,\"place\":\"1st\"", false, "not a JSON object"},  // cut short
        {"[1,2]", false, "not a JSON object"},
        {"{\"place\":\"1st\"}", false, "seed"},
        {"{\"seed\":-1,\"failed\":\"x\"}", false, "seed"},
        {"{\"seed\":1e3,\"failed\":\"x\"}", false, "seed"},
        {"{\"seed\":99999999999999999999,\"failed\":\"x\"}", false, "seed"},
        {"{\"seed\":4,\"failed\":7}", false, "failed"},
        {"{\"seed\":4,\"end\":\"time\",\"at\":1,\"gold\":1,\"frames\":1,\"crowd\":{}}", false, "place"},
        {"{\"seed\":4,\"place\":\"1st\",\"end\":\"lost\",\"at\":1,\"gold\":1,\"frames\":1,\"crowd\":{}}", false, "end"},
        {"{\"seed\":4,\"place\":\"1st\",\"end\":\"time\",\"at\":\"120\",\"gold\":1,\"frames\":1,\"crowd\":{}}", false,
         "\"at\""},
        {"{\"seed\":4,\"place\":\"1st\",\"end\":\"time\",\"at\":1,\"gold\":1,\"frames\":1,\"crowd\":[1,2,3,4]}", false,
         "crowd"},
        {"{\"seed\":4,\"place\":\"1st\",\"end\":\"time\",\"at\":1,\"gold\":1,\"frames\":1,"
         "\"crowd\":{\"30\":1,\"60\":1,\"90\":-4,\"120\":1}}",
         false, "crowd at 90 s"},
        {"{\"seed\":4,\"place\":\"1st\",\"end\":\"time\",\"at\":1,\"gold\":1,\"frames\":1,"
         "\"crowd\":{\"30\":1,\"60\":1,\"90\":1}}",
         false, "crowd at 120 s"},
    };
    for (auto& c : bad) {
        // back and failed still hold what earlier lines left in them, so just the return value and
        // the message are checked here.
        EXPECT_FALSE(readMatchLine(c.text, back, failed, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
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
    // An ASSERT, since the lines below dereference optionals that a refused command line may leave
    // empty.
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(*o.options.balance, 20);
    EXPECT_EQ(*o.options.jobs, 3);
    // a list of files runs up to the next option
    auto files = parseOptions({"--summarise", "a.jsonl", "b.jsonl", "--matches=c.jsonl", "--summarise=d"});
    ASSERT_EQ(files.error, "");
    // The option --matches ends the first list, and the second --summarise adds to it instead of
    // starting anew, which is why d follows b.jsonl.
    EXPECT_EQ(files.options.summarise, (std::vector<std::string>{"a.jsonl", "b.jsonl", "d"}));
    EXPECT_EQ(files.options.matchesFile, "c.jsonl");
    EXPECT_NE(parseOptions({"--summarise", "a", ""}).error, "");
    EXPECT_NE(usage().find("--summarise FILE..."), std::string::npos);
    for (auto* bad : {"0", "-3", "ten", ""}) {
        EXPECT_NE(parseOptions({"--balance", bad}).error, "") << bad;
        // The valid --balance 2 leaves the jobs value as the one thing that can be refused.
        EXPECT_NE(parseOptions({"--balance", "2", "--jobs", bad}).error, "") << bad;
    }
}

// A balancing run takes its profile from a folder that exists (dir/data, passed by `run`).
class BalanceRunEndToEnd : public test::ExecutableRun {
protected:
    void SetUp() override {
        test::ExecutableRun::SetUp();
        std::filesystem::create_directories(dir / "data");
    }
};

TEST_F(BalanceRunEndToEnd, SameSeedsGiveTheSameSummaryOnAnyNumberOfJobsAndLeaveTheProfileAlone) {
    // a profile with a bigger starting crowd bought; it must reach every match and stay as it was
    ASSERT_EQ(run("--script " + script("profile set skill2 30\nquit\n")).status, 0);
    std::string profile = test::readAll(dir / "data" / "profile.db");
    ASSERT_FALSE(profile.empty());

    test::Outcome one = run("--balance 3 --jobs 1 --seed 21");
    test::Outcome three = run("--balance 3 --jobs 3 --seed 21");
    std::filesystem::create_directories(dir / "empty");  // a folder without a profile: fresh ones
    test::Outcome fresh = run("--balance 3 --jobs 3 --seed 21 --data-dir '" + (dir / "empty").string() + "'");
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
    // a match that gathers what each frame would draw plays the same (one match: gathering is slow
    // under the sanitizers)
    test::Outcome plain = run("--balance 1 --jobs 1 --seed 21"),
                  gathered = run("--balance 1 --jobs 1 --seed 21 --gather");
    nlohmann::json p = summaryOf(plain.out), g = summaryOf(gathered.out);
    ASSERT_FALSE(g.is_null()) << gathered.out << gathered.err;
    p.erase("wall");
    g.erase("wall");
    EXPECT_EQ(p, g) << "gathering changed the match";
    EXPECT_NE(one.out.find("seeds 21..23"), std::string::npos) << one.out;
    EXPECT_EQ(test::readAll(dir / "data" / "profile.db"), profile);
    EXPECT_FALSE(std::filesystem::exists(dir / "none"));
}

// The JSON summary without its wall time, and the table's rows but the first (which names the
// jobs or the files) and the speed row.
std::pair<nlohmann::json, std::string> comparable(const std::string& out) {
    nlohmann::json j = summaryOf(out);
    // Erasing by key throws on a json that is not an object. The guard lets output without a
    // summary come back as null, which the caller reports with the text of the run.
    if (j.is_object()) j.erase("wall");
    std::istringstream in(out);
    std::string rows;
    for (std::string l; std::getline(in, l);)
        if (l.rfind("balance:", 0) != 0 && l.rfind("speed", 0) != 0 && l.rfind("{", 0) != 0) rows += l + "\n";
    return {j, rows};
}

TEST_F(BalanceRunEndToEnd, SplitRunsSummedUpGiveTheSummaryOfOneRun) {
    auto file = [&](const char* name) { return "'" + (dir / name).string() + "'"; };
    // The whole run plays seeds 31..34, and the two parts play 31 and 32..34. Together the parts
    // hold the same seeds with no gap and no overlap, which the equality below depends on.
    test::Outcome whole = run("--balance 4 --jobs 4 --seed 31 --matches " + file("whole.jsonl"));
    test::Outcome low = run("--balance 1 --seed 31 --matches " + file("low.jsonl"));
    test::Outcome high = run("--balance 3 --jobs 3 --seed 32 --matches=" + file("high.jsonl"));
    for (auto* o : {&whole, &low, &high}) ASSERT_EQ(o->status, 0) << o->out << o->err;
    // the halves in either order, and the one run's own file
    test::Outcome merged = run("--summarise " + file("high.jsonl") + " " + file("low.jsonl"));
    ASSERT_EQ(merged.status, 0) << merged.err;
    test::Outcome again = run("--summarise " + file("whole.jsonl"));
    ASSERT_EQ(again.status, 0) << again.err;
    auto one = comparable(whole.out);
    ASSERT_TRUE(one.first.is_object()) << whole.out;
    EXPECT_EQ(one.first["matches"], 4);
    EXPECT_EQ(comparable(merged.out), one);
    EXPECT_EQ(comparable(again.out), one);
    EXPECT_NE(merged.out.find("seeds 31..34, summarised from 2 files"), std::string::npos) << merged.out;
    // comparable() has dropped the wall member by then, so the raw summary is looked at again:
    // summing up files plays no match and has no time to give.
    EXPECT_TRUE(summaryOf(merged.out)["wall"].is_null());
    std::string lines = test::readAll(dir / "whole.jsonl");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);
}

TEST_F(BalanceRunEndToEnd, SummingUpRefusesBadFilesNamingTheLine) {
    // The temporary stream is closed at the end of its statement, so the text is on disk before a
    // run reads it. The returned path is in quotes, ready to be pasted into an argument string.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return "'" + (dir / name).string() + "'";
    };
    MatchOutcome m = match("1st", "time", 120, 900, 10, 60);
    m.seed = 5;
    // The extra blank line belongs to the test: the reader has to pass over it, or the rows below
    // would fail on good.jsonl instead of on the file they are about.
    std::string good = write("good.jsonl", matchLine(m) + "\n\n");
    struct Case {
        std::string args;
        const char* why;
    };
    // The whole list is built before the first run, so all the files exist by then. Naming
    // good.jsonl twice is refused because its seed would count twice.
    for (const Case& c : {
             Case{"--summarise " + good + " " + write("cut.jsonl", matchLine(m).substr(0, 30)),
                  "cut.jsonl:1: not a JSON"},
             Case{"--summarise " + good + " " + good, "good.jsonl:1: seed 5 again"},
             Case{"--summarise " + good + " '" + (dir / "missing.jsonl").string() + "'", "cannot read"},
             Case{"--summarise '" + dir.string() + "'", "cannot read"},
             Case{"--summarise " + write("empty.jsonl", "\n"), "no matches"},
             Case{"--summarise " + good + " --seed 4", "plays nothing"},
             Case{"--summarise", "needs a value"},
             Case{"--matches " + good, "goes with --balance"},
         }) {
        test::Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << c.args << " -> " << r.err;
        EXPECT_EQ(r.out.find("balance:"), std::string::npos) << c.args;
    }
    EXPECT_EQ(test::readAll(dir / "good.jsonl"), matchLine(m) + "\n\n");  // files are only read
}

TEST_F(BalanceRunEndToEnd, RefusesWhatABalancingRunCannotTake) {
    for (const char* args : {"--balance 2 --scene game", "--balance 2 --autoplay", "--balance 2 --frames 10",
                             "--balance 2 --seed 9223372036854775807", "--jobs 2"}) {
        test::Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("pawparade: "), std::string::npos) << args;
        EXPECT_EQ(r.out.find("balance:"), std::string::npos) << args;
    }
    // a --data-dir that is a file, or no folder at all (a typo would otherwise play fresh profiles)
    std::ofstream(dir / "file") << "x";
    for (auto [folder, why] :
         {std::pair{dir / "file", "not a folder"}, std::pair{dir / "nonexistent" / "x", "does not exist"}}) {
        test::Outcome r = run("--balance 2 --data-dir '" + folder.string() + "'");
        EXPECT_EQ(r.status, 2) << folder;
        EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("balance:"), std::string::npos) << folder;
    }
}

}  // namespace
}  // namespace pp::app
