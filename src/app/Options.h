#pragma once
// Command line of the game executable: how a run is set up (never how the game plays).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ParseInt.h"

namespace pp::app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool gather = false;  // a headless run gathers a draw list every frame (nothing is drawn)
    float frameTime = 1.0f / 60.0f;
    std::optional<uint64_t> seed;  // none: a fresh seed per run (logged so it can be replayed)
    int screenWidth = 720, screenHeight = 1280;
    bool screenAsked = false;    // --screen given: drawn at full resolution, however large
    std::string dataDir;         // empty: the default data folder
    std::string script;          // a file, "-" for standard input, empty for none
    std::string scene;           // empty: the start-up scene
    std::optional<long> frames;  // run limits without a script
    std::optional<double> seconds;
    std::string screenshot;              // a PNG of the last frame of a windowed run
    std::string record;                  // a windowed session written as a replayable script
    std::optional<long long> balance;    // a balancing run of this many matches
    std::optional<int> jobs;             // its processes at once; none: one per core
    std::string matchesFile;             // a balancing run's matches, one JSON line each; empty: none
    std::vector<std::string> summarise;  // match files of balancing runs to sum up as one
    std::string probeAddress;  // empty: a loopback address in headless runs, the scene's setting in the window
    bool help = false;
    double adLength = 5;  // seconds the stand-in network's rewarded video plays
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

// Accepts "--name value" and "--name=value"; an option of many values takes every argument up to
// the next one that starts with "--".
ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

// Strict number parsing shared with the console: the whole text must be the number (integers:
// `parseInt` of base/ParseInt.h).
bool parseFloat(const std::string& text, double& out);  // finite values only

}  // namespace pp::app
