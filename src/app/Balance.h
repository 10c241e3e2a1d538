#pragma once
// Balancing runs (--balance N): many seeded autoplayed matches, each in a process of its own
// (the scene runtime keeps one current world per process) and each from its own copy of the
// profile, summed up as a short table and one JSON line that a designer compares before and
// after changing a number.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace pp::app {

// What one match left in the autoplayer's two result lines.
struct MatchOutcome {
    long long seed = 0;
    std::string place;  // "1st" .. "6th" or "-"
    int gold = 0, crowd = 0, time = 0;
    std::string end;                    // "time", "bot" or "farmer"
    int at = 0;                         // match seconds when it ended
    int crowdAt[4] = {-1, -1, -1, -1};  // the hero's crowd at 30/60/90/120 s; -1: gone by then
    long frames = 0;
};

// Reads the "result ..." and "match ..." lines out of a match run's output; false with a
// message when either is missing or malformed.
bool parseMatchOutput(const std::string& text, MatchOutcome& m, std::string& error);

struct BalanceRun {
    long long firstSeed = 1;
    long long lastSeed = -1;            // -1: firstSeed and one seed for each match and failure
    std::vector<MatchOutcome> matches;  // in seed order
    std::vector<std::string> failures;  // one line per match that gave no result
    float frameTime = 1.0f / 60.0f;
    // wall-clock figures: they differ from run to run
    double wallSeconds = 0;
    int jobs = 1;
    int cores = 1;            // of them running at once: the jobs, at most one a core
    int summarisedFiles = 0;  // set: the matches were read from this many files (no jobs, no wall time)
};

// The table for people, then the JSON line. Everything but the JSON's "wall" member (and the
// table's "speed" row) is the same for the same matches.
void printSummary(const BalanceRun& run, const std::string& profileNote, std::ostream& out);

// One match of a balancing run as a line of JSON (seed, place, end, at, crowd at 30/60/90/120 s or
// null, gold, frames), or a match that gave no result (seed, failed: why). A line read back gives
// the match as the summary counts it; false with a message when the line is not one of these.
std::string matchLine(const MatchOutcome& m);
std::string failureLine(long long seed, const std::string& why);
bool readMatchLine(const std::string& line, MatchOutcome& m, std::string& failed, std::string& error);

// --balance N [--jobs J] [--seed S] [--data-dir D] [--matches F] from the game executable: plays
// seeds S .. S+N-1 with `exe`, at most J at once; D is copied for each match and never written;
// F gets each match's line as it ends.
int runBalance(const Options& o, const std::string& exe, std::ostream& out, std::ostream& err);

// --summarise F...: the table and summary of the matches in files written by --matches, as one
// run over all their seeds would print them (without its wall time). A seed in two lines, a file
// that cannot be read or a line that is not a match stops it with a message naming the line.
int runSummarise(const Options& o, std::ostream& out, std::ostream& err);

}  // namespace pp::app
