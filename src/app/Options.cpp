#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/WebOpener.h"

namespace pp::app {

bool parseFloat(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" without an error, so they need the isfinite test. Callers'
    // range checks rely on it, as a NaN would slip through a pair of < and > comparisons.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

namespace {

// A frame time below this would need more frames than any run can take.
constexpr double kMinFrameTime = 0.0001, kMaxFrameTime = 10;
// With the shortest frame time of 0.0001 this still allows 1e10 frames.
constexpr double kMaxSeconds = 1e6;

// "720x1280" splits at index 3 into "720" and "1280". A second x, as in "720x1280x2", stays in the
// right half and fails as a number.
bool parseScreen(const std::string& v, int& w, int& h) {
    auto x = v.find('x');
    if (x == std::string::npos) return false;
    long long a, b;
    if (!parseInt(v.substr(0, x), a) || !parseInt(v.substr(x + 1), b)) return false;
    // The limits are tested while the values are still long long, so the casts to int below cannot
    // overflow.
    if (a <= 0 || b <= 0 || a > 100000 || b > 100000) return false;
    w = int(a);
    h = int(b);
    return true;
}

// One row of the command line: the parser and the usage text both read these.
struct OptionSpec {
    const char* name;   // "--seed"
    const char* value;  // the value as usage shows it ("N"); null for a flag
    const char* help;   // one line
    // Stores a good value; otherwise what is wrong with it (the error names the option).
    std::string (*apply)(Options& o, const std::string& value);
    // Last and with a default, so that rows for a single value can leave it out.
    bool many = false;  // takes one value or more
};

std::string got(const std::string& what, const std::string& value) { return what + ", got \"" + value + "\""; }

// An integer lo..hi.
bool integer(const std::string& value, long long lo, long long hi, long long& n) {
    // `n` is written even when it is out of range; callers use it only after a true result.
    return parseInt(value, n) && n >= lo && n <= hi;
}

constexpr long long kMaxInt = std::numeric_limits<long long>::max();

const std::vector<OptionSpec>& table() {
    static const std::vector<OptionSpec> t = {
        {"--headless", nullptr, "no window: a script, the autopilot or a timed run",
         [](Options& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--autoplay", nullptr, "the autopilot plays",
         [](Options& o, const std::string&) {
             o.autoplay = true;
             return std::string();
         }},
        {"--gather", nullptr, "a headless run gathers what each frame would draw (nothing is drawn)",
         [](Options& o, const std::string&) {
             o.gather = true;
             return std::string();
         }},
        {"--frame-time", "S", "game seconds a stepped frame lasts (default 1/60)",
         [](Options& o, const std::string& v) {
             double d;
             if (!parseFloat(v, d) || d < kMinFrameTime || d > kMaxFrameTime)
                 return got("expected seconds 0.0001..10", v);
             o.frameTime = float(d);
             return std::string();
         }},
        {"--seed", "N", "the random seed (default: a fresh one, logged)",
         [](Options& o, const std::string& v) {
             long long n;
             if (!integer(v, 0, kMaxInt, n)) return got("expected a non-negative integer", v);
             o.seed = uint64_t(n);
             return std::string();
         }},
        {"--screen", "WxH", "the screen in pixels (default 720x1280), every one drawn however many",
         [](Options& o, const std::string& v) {
             if (!parseScreen(v, o.screenWidth, o.screenHeight)) return got("expected WIDTHxHEIGHT in pixels", v);
             o.screenAsked = true;
             return std::string();
         }},
        {"--data-dir", "DIR", "the folder of the profile and analytics files",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("expected a folder");
             o.dataDir = v;
             return std::string();
         }},
        {"--script", "FILE|-", "console lines to run (-: standard input)",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("expected a file or -");
             o.script = v;
             return std::string();
         }},
        {"--scene", "NAME", "the scene to start in (default: the start-up scene)",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("expected a scene name");
             o.scene = v;
             return std::string();
         }},
        {"--frames", "N", "frames to step, then the run ends",
         [](Options& o, const std::string& v) {
             long long n;
             if (!integer(v, 0, kMaxInt, n)) return got("expected a non-negative integer", v);
             o.frames = long(n);
             return std::string();
         }},
        {"--seconds", "S", "game seconds to play, then the run ends",
         [](Options& o, const std::string& v) {
             double d;
             if (!parseFloat(v, d) || d < 0 || d > kMaxSeconds) return got("expected seconds 0..1000000", v);
             o.seconds = d;
             return std::string();
         }},
        {"--probe-address", "URL", "where the connectivity probe asks (headless default: a loopback port)",
         [](Options& o, const std::string& v) {
             if (!web::isOpenableUrl(v)) return got("expected an http:// or https:// address", v);
             o.probeAddress = v;
             return std::string();
         }},
        {"--screenshot", "FILE", "a windowed run: a PNG after --frames/--seconds",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("expected a PNG file name");
             o.screenshot = v;
             return std::string();
         }},
        {"--record", "FILE", "a windowed run: the session as a script to replay headless",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("expected a file name");
             o.record = v;
             return std::string();
         }},
        {"--balance", "N", "N seeded autoplayed matches (with --jobs, --seed, --data-dir)",
         [](Options& o, const std::string& v) {
             long long n;
             if (!integer(v, 1, 1000000, n)) return got("expected a number of matches 1..1000000", v);
             o.balance = n;
             return std::string();
         }},
        {"--jobs", "J", "a balancing run's processes at once (default: one per core)",
         [](Options& o, const std::string& v) {
             long long n;
             if (!integer(v, 1, 1024, n)) return got("expected a number of processes 1..1024", v);
             o.jobs = int(n);
             return std::string();
         }},
        {"--matches", "FILE", "a balancing run also writes each match as a JSON line here",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("expected a file name");
             o.matchesFile = v;
             return std::string();
         }},
        {"--summarise", "FILE...", "the table and summary of the matches in these --matches files",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("expected a file name");
             o.summarise.push_back(v);
             return std::string();
         },
         true},
        {"--ad-length", "S", "seconds a rewarded video of the stand-in ad network plays (default 5)",
         [](Options& o, const std::string& v) {
             double d;
             if (!parseFloat(v, d) || d < 0 || d > 3600) return got("expected seconds 0..3600", v);
             o.adLength = d;
             return std::string();
         }},
        {"--help", nullptr, "this text (also -h)",
         [](Options& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
    };
    return t;
}

const OptionSpec* find(const std::string& name) {
    // The short form has no row of its own; the lookup restarts once with the long name.
    if (name == "-h") return find("--help");
    for (const OptionSpec& spec : table())
        if (name == spec.name) return &spec;
    return nullptr;
}

}  // namespace

std::string usage() {
    std::string text = "usage: pawparade [OPTION]...\n";
    for (const OptionSpec& spec : table()) {
        std::string left = std::string("  ") + spec.name + (spec.value ? std::string(" ") + spec.value : "");
        // Pads the left column to 24 characters, or to two spaces past a longer entry. "  --seed
        // N" has 10 characters and gets 14 spaces, so the help texts line up.
        left.resize(std::max<size_t>(left.size() + 2, 24), ' ');
        text += left + spec.help + "\n";
    }
    return text;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            // Only the first = splits, so "--script=a=b" gives the value "a=b". Arguments without
            // a leading -- are not split.
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        const OptionSpec* spec = find(name);
        if (!spec) {
            r.error = "unknown option \"" + args[i] + "\"";
            return r;
        }
        // A flag refuses even an empty inline value: "--headless=" is an error.
        if (!spec->value && inlineValue) {
            r.error = "option " + name + " takes no value";
            return r;
        }
        // An inline value counts as present even when empty and is left for `apply` to judge.
        // Otherwise the next argument is taken as it stands, which is how "--script -" gets its
        // dash.
        if (spec->value && !inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = "option " + name + " needs a value";
                return r;
            }
            value = args[++i];
        }
        // Runs once for flags and single values. With "--summarise a b --jobs 2" it stores a, then
        // b, and stops at --jobs, which the outer loop reads next.
        for (bool more = true; more;) {
            if (std::string why = spec->apply(r.options, value); !why.empty()) {
                // Uses the row's name, giving for instance: --jobs: expected a number of processes
                // 1..1024, got "0".
                r.error = std::string(spec->name) + ": " + why;
                return r;
            }
            more = spec->many && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
            if (more) value = args[++i];
        }
    }
    return r;
}

}  // namespace pp::app
