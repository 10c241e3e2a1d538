// Index of this file (search for "[SECTION]"):
//   numbers, files and match processes
//   match lines
//   the table and the summary
//   a balancing run
//   summing match files up

#include "app/Balance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that the matches
// inherit this process's environment.
extern char** environ;

namespace pp::app {

namespace fs = std::filesystem;

// ----- [SECTION] numbers, files and match processes

namespace {

// Ordered from best to worst, because the median place is found by sorting indices into this
// table. The closing "-" also takes labels that are not listed, and kPlaceCount must equal the
// table's length.
const char* const kPlaces[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "-"};
// Both parsers accept just these words, and they become keys in the JSON summary. summaryJson
// walks them with a fixed count of 3, so a new ending has to be added there too.
const char* const kEnds[] = {"time", "bot", "farmer"};
constexpr int kPlaceCount = 7;

// "key=value" words of one line, in order
std::map<std::string, std::string> words(const std::string& line) {
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        auto eq = w.find('=');
        // The leading "result" or "match" has no '=' and is dropped here. A repeated key keeps its
        // last value.
        if (eq != std::string::npos) out[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return out;
}

bool intWord(const std::map<std::string, std::string>& m, const std::string& key, long long& v) {
    auto it = m.find(key);
    return it != m.end() && parseInt(it->second, v);
}

int placeIndex(const std::string& p) {
    for (int i = 0; i < kPlaceCount; ++i)
        if (p == kPlaces[i]) return i;
    // Counting an unknown label under "-" keeps the place counts adding up to the number of
    // matches.
    return kPlaceCount - 1;
}

// Quartiles by linear interpolation between the sorted values, and the extremes.
struct Spread {
    size_t n = 0;
    double min = 0, q1 = 0, median = 0, q3 = 0, max = 0;
};

// Takes a copy because it sorts. An empty list comes back with n = 0 and zeros, which the two
// writers below show as "no data" instead of as measured zeros.
Spread spread(std::vector<double> v) {
    Spread s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        // For 10, 20, 30, 40 and q = 0.25, pos is 0.75, so lo = 0, hi = 1 and the result is 10 +
        // 10 * 0.75 = 17.5; the median has pos 1.5 and gives 25.
        double pos = q * double(v.size() - 1);
        size_t lo = size_t(pos);
        // With a single value lo is 0 and lo + 1 would lie past the end; the limit makes both
        // neighbours the same element.
        size_t hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
    };
    s.min = v.front();
    s.q1 = at(0.25);
    s.median = at(0.5);
    s.q3 = at(0.75);
    s.max = v.back();
    return s;
}

std::string num(double v, int decimals = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string spreadJson(const Spread& s) {
    if (s.n == 0) return "{\"n\":0}";
    return "{\"n\":" + std::to_string(s.n) + ",\"min\":" + num(s.min) + ",\"q1\":" + num(s.q1) +
           ",\"median\":" + num(s.median) + ",\"q3\":" + num(s.q3) + ",\"max\":" + num(s.max) + "}";
}

std::string spreadText(const Spread& s) {
    if (s.n == 0) return "-";
    return num(s.median) + " (" + num(s.q1) + ".." + num(s.q3) + ")";
}

std::string firstLine(const std::string& text, const std::string& startingWith) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(startingWith, 0) == 0) return line;
    return {};
}

#ifndef __EMSCRIPTEN__  // the browser build runs no balancing: no files or processes of its own

// Copies the profile files of `from` (if any) into `to`.
bool copyProfile(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::create_directories(to, ec);
    // The error code is tested and not the return value, since create_directories also returns
    // false when the folder was already there.
    if (ec) {
        error = "cannot make \"" + to.string() + "\": " + ec.message();
        return false;
    }
    // Having nothing to copy counts as success: the match then starts with an empty data folder.
    if (from.empty() || !fs::is_directory(from)) return true;
    for (auto& e : fs::directory_iterator(from, ec)) {
        std::string name = e.path().filename().string();
        // rfind with position 0 is a test for a prefix, so files stored beside the database under
        // longer names, such as profile.db plus a suffix, are copied with it.
        if (!e.is_regular_file() || name.rfind("profile.db", 0) != 0) continue;
        fs::copy_file(e.path(), to / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy \"" + e.path().string() + "\": " + ec.message();
            return false;
        }
    }
    return true;
}

// A file that cannot be opened gives empty text, which parseMatchOutput then reports as a missing
// result line.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One running match: index is its slot in the sweep's seed-ordered results, and dir holds its data
// folder and its two output files until finish has read them.
struct Child {
    pid_t pid = -1;
    size_t index = 0;
    fs::path dir;
};

// Starts one match process with its output going to files in `dir` (`gather`: it gathers what
// each frame would draw, as --gather asks).
pid_t spawnMatch(const std::string& exe, long long seed, const fs::path& dir, bool gather, std::string& error) {
    std::vector<std::string> args = {
        exe,          "--headless",           "--scene", "game", "--autoplay", "--seed", std::to_string(seed),
        "--data-dir", (dir / "data").string()};
    if (gather) args.push_back("--gather");
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string outPath = (dir / "out.txt").string(), errPath = (dir / "err.txt").string();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start \"" + exe + "\": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

#endif

}  // namespace

// ----- [SECTION] match lines

bool parseMatchOutput(const std::string& text, MatchOutcome& m, std::string& error) {
    // The two lines may stand anywhere among other output; the space after the word keeps longer
    // words with the same beginning from matching.
    std::string result = firstLine(text, "result "), match = firstLine(text, "match ");
    if (result.empty() || match.empty()) {
        error = result.empty() ? "no result line" : "no match line";
        return false;
    }
    auto r = words(result), k = words(match);
    long long gold, crowd, time, at, frames;
    if (!r.count("place") || !intWord(r, "gold", gold) || !intWord(r, "crowd", crowd) || !intWord(r, "time", time)) {
        error = "malformed result line \"" + result + "\"";
        return false;
    }
    bool endKnown = false;
    // Looking up a missing "end" yields an empty string, which equals none of the known endings,
    // so a missing and an unknown ending are refused alike.
    for (auto* e : kEnds) endKnown = endKnown || k["end"] == e;
    if (!endKnown || !intWord(k, "at", at) || !intWord(k, "frames", frames)) {
        error = "malformed match line \"" + match + "\"";
        return false;
    }
    // crowdAt is filled while checking, so a malformed mark can leave m partly written. The caller
    // has to go by the return value or the error text and not by m.
    for (int i = 0; i < 4; ++i) {
        std::string key = "crowd" + std::to_string(AutoPlayer::kCrowdMarks[i]);
        long long v;
        if (k[key] == "-")
            m.crowdAt[i] = -1;
        else if (intWord(k, key, v) && v >= 0)
            m.crowdAt[i] = int(v);
        else {
            error = "malformed match line \"" + match + "\"";
            return false;
        }
    }
    // The seed is not in the child's output; the caller sets it.
    m.place = r["place"];
    m.gold = int(gold);
    m.crowd = int(crowd);
    m.time = int(time);
    m.end = k["end"];
    m.at = int(at);
    m.frames = long(frames);
    return true;
}

std::string matchLine(const MatchOutcome& m) {
    // The ordered kind of JSON keeps members in the order they are added, where the plain kind
    // would sort them by name.
    nlohmann::ordered_json crowd = nlohmann::ordered_json::object();
    for (int i = 0; i < 4; ++i) {
        std::string key = std::to_string(AutoPlayer::kCrowdMarks[i]);
        // The internal -1 for a hero already gone becomes null, as in
        // "crowd":{"30":12,"60":null,...}, and readMatchLine turns null back into -1.
        crowd[key] = m.crowdAt[i] < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(m.crowdAt[i]);
    }
    nlohmann::ordered_json j = {{"seed", m.seed}, {"place", m.place}, {"end", m.end},      {"at", m.at},
                                {"crowd", crowd}, {"gold", m.gold},   {"frames", m.frames}};
    // An indent of -1 puts everything on one line, which the reader depends on because it parses
    // the file line by line.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string failureLine(long long seed, const std::string& why) {
    nlohmann::ordered_json j = {{"seed", seed}, {"failed", why}};
    // The reason can quote text from a child's error output. The replace handler substitutes bytes
    // that are not valid UTF-8, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// A whole number lo..hi held by member `key`.
bool wholeIn(const nlohmann::json& j, const char* key, long long lo, long long hi, long long& v) {
    auto it = j.find(key);
    // Accepts signed and unsigned whole numbers, but not a number written with a fraction, such as
    // 3.0.
    if (it == j.end() || !it->is_number_integer()) return false;
    // The parser holds non-negative numbers as unsigned, so large ones must be refused before the
    // conversion: 18446744073709551615 would turn into -1 and pass as a gold value. hi itself must
    // not be negative.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > (unsigned long long)hi) return false;
    v = it->get<long long>();
    return v >= lo && v <= hi;
}

}  // namespace

bool readMatchLine(const std::string& line, MatchOutcome& m, std::string& failed, std::string& error) {
    constexpr long long kMaxInt = std::numeric_limits<int>::max();
    // With exceptions switched off, broken text gives a discarded value, so one bad line is
    // reported and reading can go on.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    long long seed;
    if (!wholeIn(j, "seed", 0, std::numeric_limits<long long>::max(), seed)) {
        error = "no \"seed\" that is a whole number 0 or more";
        return false;
    }
    // Clears what an earlier use left in m, so that a failure line yields the seed and otherwise
    // default values.
    m = MatchOutcome{};
    m.seed = seed;
    failed.clear();
    if (auto f = j.find("failed"); f != j.end()) {
        // An empty reason is refused because callers take an empty `failed` to mean that the match
        // was played.
        if (!f->is_string() || f->get<std::string>().empty()) {
            error = "\"failed\" is not a reason";
            return false;
        }
        failed = f->get<std::string>();
        return true;
    }
    auto place = j.find("place"), end = j.find("end"), crowd = j.find("crowd");
    if (place == j.end() || !place->is_string()) {
        error = "no \"place\" text";
        return false;
    }
    if (end == j.end() || !end->is_string() ||
        std::none_of(std::begin(kEnds), std::end(kEnds), [&](const char* e) { return *end == e; })) {
        error = "no \"end\" of time, bot or farmer";
        return false;
    }
    long long at, gold, frames;
    if (!wholeIn(j, "at", 0, kMaxInt, at) || !wholeIn(j, "gold", -kMaxInt, kMaxInt, gold) ||
        !wholeIn(j, "frames", 0, std::numeric_limits<long>::max(), frames)) {
        error = "\"at\", \"gold\" or \"frames\" is missing or not a fitting whole number";
        return false;
    }
    if (crowd == j.end() || !crowd->is_object()) {
        error = "no \"crowd\" object";
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        std::string key = std::to_string(AutoPlayer::kCrowdMarks[i]);
        // Stays -1 when the member is null, since wholeIn is then not called. A member that is
        // absent altogether is an error.
        long long v = -1;
        auto c = crowd->find(key);
        if (c == crowd->end() || (!c->is_null() && !wholeIn(*crowd, key.c_str(), 0, kMaxInt, v))) {
            error = "crowd at " + key + " s is missing or neither null nor a whole number 0 or more";
            return false;
        }
        m.crowdAt[i] = int(v);
    }
    // The place may be any text; placeIndex later counts labels it does not know under "-".
    m.place = place->get<std::string>();
    m.end = end->get<std::string>();
    m.at = m.time = int(at);  // the result line's time is when the match ended
    m.gold = int(gold);
    m.frames = long(frames);
    return true;
}

// ----- [SECTION] the table and the summary

namespace {

// What the summary shows, counted once from the matches.
struct Tally {
    // Indexed like kPlaces.
    int places[kPlaceCount] = {};
    // Looking up an ending that did not occur inserts an empty list, which is why the printing
    // functions take the Tally as non-const.
    std::map<std::string, std::vector<double>> endsAt;
    std::vector<double> gold, crowd[4];
    double goldTotal = 0, simSeconds = 0;
    std::string medianPlace = "-";
    double beatenRate = 0, goldMean = 0, matchesPerSecond = 0, simPerWall = 0;
    Spread goldSpread;
};

Tally tally(const BalanceRun& run) {
    const auto& ms = run.matches;
    Tally t;
    std::vector<int> placeList;
    for (auto& m : ms) {
        int p = placeIndex(m.place);
        ++t.places[p];
        placeList.push_back(p);
        t.endsAt[m.end].push_back(m.at);
        t.gold.push_back(m.gold);
        t.goldTotal += m.gold;
        // A hero gone before a mark is left out and not counted as 0, so the crowd figures at 120
        // s may rest on fewer matches than those at 30 s.
        for (int i = 0; i < 4; ++i)
            if (m.crowdAt[i] >= 0) t.crowd[i].push_back(m.crowdAt[i]);
        t.simSeconds += double(m.frames) * run.frameTime;
    }
    std::sort(placeList.begin(), placeList.end());
    // Takes the lower of two middle places, as there is no label between them: for indices 0, 1,
    // 2, 5 the position is (4 - 1) / 2 = 1, giving "2nd". Unknown places sort last, as if worst.
    if (!placeList.empty()) t.medianPlace = kPlaces[placeList[(placeList.size() - 1) / 2]];
    size_t beaten = t.endsAt["bot"].size() + t.endsAt["farmer"].size();
    t.beatenRate = ms.empty() ? 0 : double(beaten) / double(ms.size());
    t.goldSpread = spread(t.gold);
    t.goldMean = ms.empty() ? 0 : t.goldTotal / double(ms.size());
    // The speed figures become 0 when no wall time was measured, which avoids a division by zero.
    t.matchesPerSecond = run.wallSeconds > 0 ? double(ms.size()) / run.wallSeconds : 0;
    t.simPerWall = run.wallSeconds > 0 ? t.simSeconds / run.wallSeconds : 0;
    return t;
}

std::string padLeft(const std::string& s, size_t width) {
    // The sizes are unsigned, so min keeps the difference from wrapping when the text is wider
    // than the column; such text is printed whole.
    return std::string(width - std::min(width, s.size()), ' ') + s;
}

void printHeading(const BalanceRun& run, const std::string& profileNote, std::ostream& out) {
    const long long played = (long long)run.matches.size() + (long long)run.failures.size();
    long long last = run.lastSeed >= 0 ? run.lastSeed : run.firstSeed + played - 1;
    out << "balance: " << run.matches.size() << " matches, seeds " << run.firstSeed << ".." << last;
    if (last - run.firstSeed + 1 > played) out << " (" << last - run.firstSeed + 1 - played << " missing)";
    if (run.summarisedFiles > 0)
        out << ", summarised from " << run.summarisedFiles << (run.summarisedFiles == 1 ? " file" : " files") << "\n";
    else
        out << ", " << run.jobs << " jobs, " << profileNote << "\n";
}

void printPlacesAndEnds(Tally& t, std::ostream& out) {
    out << "place    ";
    for (auto* p : kPlaces) out << " " << padLeft(p, 5);
    out << "   median\nmatches  ";
    for (int n : t.places) out << " " << padLeft(std::to_string(n), 5);
    out << "   " << t.medianPlace << "\n";
    for (auto* e : kEnds) {
        auto& v = t.endsAt[e];
        // The padding is an unsigned subtraction, so names in kEnds may have at most eight
        // letters.
        out << (std::string(e) == "time" ? "ended     " : "          ") << e
            << std::string(8 - std::string(e).size(), ' ') << padLeft(std::to_string(v.size()), 5);
        // the earliest end shows whether any match was decided before the player could act
        if (!v.empty()) {
            Spread at = spread(v);
            out << "   at " << spreadText(at) << " s, earliest " << num(at.min) << " s";
        }
        out << "\n";
    }
}

void printTable(const BalanceRun& run, Tally& t, std::ostream& out) {
    printPlacesAndEnds(t, out);
    out << "beaten    " << num(100 * t.beatenRate) << "% of matches\n";
    out << "crowd     ";
    for (int i = 0; i < 4; ++i)
        out << AutoPlayer::kCrowdMarks[i] << " s: " << spreadText(spread(t.crowd[i])) << (i < 3 ? "; " : "\n");
    out << "gold      " << spreadText(t.goldSpread) << ", mean " << num(t.goldMean) << ", total " << num(t.goldTotal, 0)
        << "\n";
    // Match lines hold no wall time, job count or core count, so a summary made from files has no
    // speed to show.
    if (run.summarisedFiles > 0)
        out << "speed     not measured: summed up from files\n";
    else
        out << "speed     " << num(run.wallSeconds, 2) << " s wall, " << num(t.matchesPerSecond, 2) << " matches/s, "
            << num(t.simPerWall, 0) << " simulated s per wall s (" << num(t.simPerWall / std::max(1, run.cores), 0)
            << " per core on " << run.cores << ")\n";
    for (auto& f : run.failures) out << "failed    " << f << "\n";
}

// everything but "wall" depends only on the matches
std::string summaryJson(const BalanceRun& run, Tally& t) {
    // Written by hand to give numbers a fixed count of decimals. Texts go in without escaping,
    // which works because they come from the two constant tables above.
    std::ostringstream j;
    j << "{\"matches\":" << run.matches.size() << ",\"firstSeed\":" << run.firstSeed
      << ",\"failed\":" << run.failures.size() << ",\"places\":{";
    for (int i = 0; i < kPlaceCount; ++i) j << (i ? "," : "") << "\"" << kPlaces[i] << "\":" << t.places[i];
    j << "},\"medianPlace\":\"" << t.medianPlace << "\",\"beatenRate\":" << num(t.beatenRate, 3) << ",\"ended\":{";
    for (int i = 0; i < 3; ++i)
        j << (i ? "," : "") << "\"" << kEnds[i] << "\":" << spreadJson(spread(t.endsAt[kEnds[i]]));
    j << "},\"crowd\":{";
    for (int i = 0; i < 4; ++i)
        j << (i ? "," : "") << "\"" << AutoPlayer::kCrowdMarks[i] << "\":" << spreadJson(spread(t.crowd[i]));
    j << "},\"gold\":{\"total\":" << num(t.goldTotal, 0) << ",\"mean\":" << num(t.goldMean)
      << ",\"spread\":" << spreadJson(t.goldSpread) << "},\"simulatedSeconds\":" << num(t.simSeconds) << ",\"wall\":";
    if (run.summarisedFiles > 0)
        j << "null}";
    else
        j << "{\"seconds\":" << num(run.wallSeconds, 3) << ",\"jobs\":" << run.jobs
          << ",\"matchesPerSecond\":" << num(t.matchesPerSecond, 3)
          << ",\"simulatedSecondsPerWallSecond\":" << num(t.simPerWall) << ",\"cores\":" << run.cores
          << ",\"perCore\":" << num(t.simPerWall / std::max(1, run.cores)) << "}}";
    return j.str();
}

}  // namespace

void printSummary(const BalanceRun& run, const std::string& profileNote, std::ostream& out) {
    Tally t = tally(run);
    printHeading(run, profileNote, out);
    printTable(run, t, out);
    out << summaryJson(run, t) << std::endl;
}

#ifndef __EMSCRIPTEN__

// ----- [SECTION] a balancing run

namespace {

bool balanceOptionsFit(const Options& o, long long n, long long first, std::ostream& err) {
    // The sweep chooses the scene, the player and the length of its matches itself, so options
    // that would set these are refused instead of being ignored.
    if (!o.script.empty() || !o.scene.empty() || o.frames || o.seconds || o.autoplay) {
        err << "pawparade: --balance plays whole autoplayed matches of its own; it takes no --script, --scene, "
               "--frames, --seconds or --autoplay"
            << std::endl;
        return false;
    }
    // Compared by subtraction because first + n could itself overflow. Later code then computes
    // first + index for the whole sweep without further checks.
    if (first > std::numeric_limits<long long>::max() - n) {
        err << "pawparade: --seed " << first << " leaves no room for " << n << " seeds after it" << std::endl;
        return false;
    }
    return true;
}

// The profile each match starts from; false when --data-dir names no folder.
bool balanceProfile(const Options& o, fs::path& profile, std::string& note, std::ostream& err) {
    profile = o.dataDir;
    note = "a fresh profile";
    if (profile.empty()) return true;
    // a folder that is not there is a mistyped name far more often than a wish for fresh profiles
    std::error_code ec;
    if (!fs::exists(profile, ec)) {
        err << "pawparade: --data-dir \"" << o.dataDir
            << "\" does not exist (leave --data-dir out to play fresh profiles)" << std::endl;
        return false;
    }
    if (!fs::is_directory(profile, ec)) {
        err << "pawparade: --data-dir \"" << o.dataDir << "\" is not a folder" << std::endl;
        return false;
    }
    if (fs::exists(profile / "profile.db")) note = "profile copied from " + o.dataDir;
    return true;
}

// Seeds first .. first+n-1, at most `jobs` match processes at once, each in its own scratch folder.
struct Sweep {
    // The options, program path and error stream are held by reference and must outlive the sweep.
    const Options& o;
    const std::string& exe;
    std::ostream& err;
    long long first = 1;
    size_t n = 0;
    int jobs = 1;
    fs::path profile, scratch;
    std::ofstream matchesOut;
    // outcomes and failed run in parallel, indexed by seed minus first. An empty text in failed
    // marks a match that was played.
    std::vector<MatchOutcome> outcomes;
    std::vector<std::string> failed;
    std::vector<Child> running;
    // Index of the next seed to start; it also moves on past seeds that could not be started.
    size_t next = 0;
    std::error_code ec;

    Sweep(const Options& options, const std::string& program, std::ostream& errors)
        : o(options), exe(program), err(errors) {}

    // each match's line as soon as it is known: a sweep cut short keeps what it played
    void record(long long seed, const std::string& why) {
        // The stream is closed when no file was asked for or an earlier write failed; the sweep
        // goes on either way.
        if (!matchesOut.is_open()) return;
        matchesOut << (why.empty() ? matchLine(outcomes[size_t(seed - first)]) : failureLine(seed, why)) << '\n'
                   << std::flush;
        if (!matchesOut) {
            err << "pawparade: --matches: writing \"" << o.matchesFile << "\" failed" << std::endl;
            // Closing limits the message to one, and runBalance later takes the closed stream as a
            // sign of failure.
            matchesOut.close();
        }
    }

    void finish(const Child& c, int status) {
        MatchOutcome& m = outcomes[c.index];
        // Set before parsing so that a failed match is recorded under its seed as well.
        m.seed = first + (long long)c.index;
        std::string error;
        // Statuses 0 and 1 still go on to the parser, which decides by the printed lines. Higher
        // ones fail outright, and a child ended by a signal is reported as -1.
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
            error = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        else
            parseMatchOutput(readFile(c.dir / "out.txt"), m, error);
        if (!error.empty()) {
            // The child's first own error message is added to the reason, and it has to be read
            // before the folder is removed below.
            std::string why = firstLine(readFile(c.dir / "err.txt"), "pawparade:");
            failed[c.index] = error + (why.empty() ? "" : " (" + why + ")");
        }
        fs::remove_all(c.dir, ec);
        record(m.seed, failed[c.index]);
    }

    void startMore() {
        while (next < n && running.size() < size_t(jobs)) {
            Child c;
            c.index = next++;
            long long seed = first + (long long)c.index;
            c.dir = scratch / std::to_string(seed);
            std::string error;
            if (copyProfile(profile, c.dir / "data", error)) c.pid = spawnMatch(exe, seed, c.dir, o.gather, error);
            if (c.pid < 0) {
                failed[c.index] = error;
                fs::remove_all(c.dir, ec);
                record(seed, error);
                continue;
            }
            running.push_back(c);
        }
    }

    void play() {
        // Both lists get their full size before the first start, because matches finish in any
        // order and write directly to their index.
        outcomes.resize(n);
        failed.resize(n);
        while (next < n || !running.empty()) {
            startMore();
            // Nothing runs after startMore only if the remaining seeds all failed to start; next
            // then equals n and the loop ends.
            if (running.empty()) continue;
            int status = 0;
            // Waits for any child, so a slot is refilled as soon as the quickest match ends,
            // whatever the order of starting.
            pid_t done = ::waitpid(-1, &status, 0);
            if (done < 0) break;  // no children left to wait for
            auto it = std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == done; });
            if (it == running.end()) continue;
            // finish works on a reference into running, so the entry may be erased only
            // afterwards.
            finish(*it, status);
            running.erase(it);
        }
    }

    // Walks the slots in seed order, which makes the lists independent of the job count and of
    // which match finished first.
    void collect(BalanceRun& run) const {
        for (size_t i = 0; i < n; ++i) {
            if (failed[i].empty())
                run.matches.push_back(outcomes[i]);
            else
                run.failures.push_back("seed " + std::to_string(first + (long long)i) + ": " + failed[i]);
        }
    }
};

}  // namespace
#endif

// Returns 2 when the options or files are refused before any match is played, 1 when the scratch
// folder, a match or the writing of match lines fails, and 0 otherwise.
int runBalance(const Options& o, const std::string& exe, std::ostream& out, std::ostream& err) {
#ifdef __EMSCRIPTEN__
    (void)o;
    (void)exe;
    (void)out;
    err << "pawparade: --balance needs processes, which this build has not" << std::endl;
    return 2;
#else
    const long long n = *o.balance;
    const long long first = o.seed ? (long long)*o.seed : 1;
    if (!balanceOptionsFit(o, n, first, err)) return 2;
    Sweep sweep(o, exe, err);
    sweep.first = first;
    sweep.n = static_cast<size_t>(n);
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of one job.
    int jobs = o.jobs ? *o.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    // More jobs than matches would stay idle. The comparison is made in long long because n may
    // not fit an int; the result does, being no larger than jobs.
    sweep.jobs = int(std::min<long long>(jobs, n));
    std::string profileNote;
    if (!balanceProfile(o, sweep.profile, profileNote, err)) return 2;
    if (!o.matchesFile.empty()) {
        // Opened before the sweep so that a path that cannot be written is refused before time is
        // spent on matches. Existing contents are dropped.
        sweep.matchesOut.open(o.matchesFile, std::ios::trunc);
        if (!sweep.matchesOut) {
            err << "pawparade: --matches: cannot write \"" << o.matchesFile << "\": " << std::strerror(errno)
                << std::endl;
            return 2;
        }
    }
    std::error_code ec;
    // The process id keeps sweeps running at the same time out of each other's folders; the
    // removal that follows clears what an earlier process with the same id left.
    sweep.scratch = fs::temp_directory_path(ec) / ("pawparade-balance-" + std::to_string(::getpid()));
    fs::remove_all(sweep.scratch, ec);
    // Returns false for a folder that still exists too, so leftovers that could not be removed
    // stop the run instead of mixing with its output.
    if (!fs::create_directories(sweep.scratch, ec)) {
        err << "pawparade: cannot make a scratch folder \"" << sweep.scratch.string() << "\"" << std::endl;
        return 1;
    }

    BalanceRun run;
    run.firstSeed = first;
    run.jobs = sweep.jobs;
    // Fewer jobs than cores cannot use the rest, so the per-core speed is divided by what was in
    // use: 4 jobs on 16 cores count as 4.
    run.cores = std::min(sweep.jobs, int(std::max(1u, std::thread::hardware_concurrency())));
    // spawnMatch passes no frame time to the children, so the default is the right factor from
    // frames to simulated seconds.
    run.frameTime = Options{}.frameTime;
    auto start = std::chrono::steady_clock::now();
    sweep.play();
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(sweep.scratch, ec);
    sweep.collect(run);
    printSummary(run, profileNote, out);
    // A closed stream here means that a write failed during the sweep, as it was opened
    // successfully above.
    bool written = o.matchesFile.empty() || (sweep.matchesOut.is_open() && sweep.matchesOut.good());
    return run.failures.empty() && written ? 0 : 1;
#endif
}

// ----- [SECTION] summing match files up

namespace {

// One match line read by --summarise, with where it stood.
struct Seen {
    MatchOutcome match;
    // Empty for a match that was played, otherwise the recorded reason.
    std::string failed;
    size_t file = 0;
    long line = 0;
};

// What went wrong reading the files: the first twenty, then "and more".
struct Problems {
    std::vector<std::string> list;
    // The twenty-first problem adds "and more" and brings the list to 21 entries; after that
    // neither branch applies and further ones are dropped.
    void add(const std::string& p) {
        if (list.size() < 20)
            list.push_back(p);
        else if (list.size() == 20)
            list.push_back("and more");
    }
};

std::string placeOf(const Options& o, size_t file, long line) { return o.summarise[file] + ":" + std::to_string(line); }

void readMatchFile(const Options& o, size_t f, std::vector<Seen>& seen, Problems& problems) {
    std::error_code dirError;
    std::ifstream in;
    // Some systems let a folder be opened as a stream and fail only on reading, so folders are
    // sorted out first and get the same message as unreadable files.
    if (!fs::is_directory(o.summarise[f], dirError)) in.open(o.summarise[f]);
    if (!in.is_open()) {
        problems.add("cannot read \"" + o.summarise[f] + "\"");
        return;
    }
    long lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are no matches
        Seen one;
        std::string error;
        if (!readMatchLine(line, one.match, one.failed, error)) {
            problems.add(placeOf(o, f, lineNo) + ": " + error);
            // Reading goes on after a bad line, so one call can name several problems.
            continue;
        }
        one.file = f;
        one.line = lineNo;
        seen.push_back(std::move(one));
    }
    // getline stops at the end of the file and at a read error alike; bad() tells them apart, so a
    // file cut short by an error is not taken as complete.
    if (in.bad()) problems.add("reading \"" + o.summarise[f] + "\" failed");
}

// in seed order, as one run lists them; a seed read twice is named with both places
void sortBySeed(const Options& o, std::vector<Seen>& seen, Problems& problems) {
    // The stable sort keeps equal seeds in reading order, so the message names the later place
    // first and the earlier one in brackets.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const Seen& a, const Seen& b) { return a.match.seed < b.match.seed; });
    // After sorting, equal seeds are neighbours, so comparing pairs is enough; a seed read three
    // times gives two messages.
    for (size_t i = 1; i < seen.size(); ++i)
        if (seen[i].match.seed == seen[i - 1].match.seed)
            problems.add(placeOf(o, seen[i].file, seen[i].line) + ": seed " + std::to_string(seen[i].match.seed) +
                         " again (" + placeOf(o, seen[i - 1].file, seen[i - 1].line) + ")");
}

BalanceRun summarisedRun(const Options& o, std::vector<Seen>& seen) {
    BalanceRun run;
    // Needs a sorted list that is not empty: the ends give the seed range, from which printHeading
    // works out how many seeds are missing.
    run.firstSeed = seen.front().match.seed;
    run.lastSeed = seen.back().match.seed;
    run.summarisedFiles = int(o.summarise.size());
    run.frameTime = Options{}.frameTime;
    run.matches.reserve(seen.size());
    for (Seen& one : seen) {
        if (one.failed.empty())
            run.matches.push_back(std::move(one.match));
        else
            run.failures.push_back("seed " + std::to_string(one.match.seed) + ": " + one.failed);
    }
    seen.clear();
    return run;
}

}  // namespace

int runSummarise(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.balance || o.autoplay || !o.script.empty() || !o.scene.empty() || o.frames || o.seconds || o.jobs || o.seed ||
        !o.matchesFile.empty()) {
        err << "pawparade: --summarise only reads match files; it plays nothing and takes no --balance, --jobs, "
               "--seed, --matches, --script, --scene, --frames, --seconds or --autoplay"
            << std::endl;
        return 2;
    }
    std::vector<Seen> seen;  // a sweep's million matches: kept lean, sorted by seed once read
    Problems problems;
    // All files are read and checked for repeated seeds before anything is refused, so problems
    // from different files are listed together.
    for (size_t f = 0; f < o.summarise.size(); ++f) readMatchFile(o, f, seen, problems);
    sortBySeed(o, seen, problems);
    // Also guards summarisedRun, which takes the first and last entry without checking.
    if (problems.list.empty() && seen.empty()) problems.add("no matches in the files");
    // One problem is enough to withhold the summary, since figures from partly read or doubled
    // matches would mislead.
    if (!problems.list.empty()) {
        for (auto& p : problems.list) err << "pawparade: --summarise: " << p << "\n";
        err << std::flush;
        return 2;
    }
    BalanceRun run = summarisedRun(o, seen);
    printSummary(run, "", out);
    // Failed matches recorded in the files give 1, the same result a sweep with failures returns.
    return run.failures.empty() ? 0 : 1;
}

}  // namespace pp::app
