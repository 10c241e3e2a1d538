#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/WebOpener.h"

namespace pp::app {

bool parseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

bool parseFloat(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string usage() {
    return "usage: pawparade [--headless] [--autoplay] [--frame-time S] [--seed N] [--screen WxH]\n"
           "                 [--data-dir DIR] [--script FILE|-] [--scene NAME] [--frames N] [--seconds S]\n"
           "                 [--probe-address URL]\n"
           "                 [--screenshot FILE]   (a windowed run: a PNG after --frames/--seconds)\n"
           "                 [--record FILE]       (a windowed run: the session as a script to replay headless)\n"
           "       pawparade --balance N [--jobs J] [--seed S] [--data-dir DIR]   (N seeded autoplayed matches)\n";
}

namespace {

// A frame time below this would need more frames than any run can take.
constexpr double kMinFrameTime = 0.0001, kMaxFrameTime = 10;
constexpr double kMaxSeconds = 1e6;

bool parseScreen(const std::string& v, int& w, int& h) {
    auto x = v.find('x');
    if (x == std::string::npos) return false;
    long long a, b;
    if (!parseInt(v.substr(0, x), a) || !parseInt(v.substr(x + 1), b)) return false;
    if (a <= 0 || b <= 0 || a > 100000 || b > 100000) return false;
    w = int(a);
    h = int(b);
    return true;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](const std::string& msg) {
        r.error = msg;
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        // flags
        if (name == "--headless" || name == "--autoplay" || name == "--help" || name == "-h") {
            if (inlineValue) return fail("option " + name + " takes no value");
            if (name == "--headless")
                o.headless = true;
            else if (name == "--autoplay")
                o.autoplay = true;
            else
                o.help = true;
            continue;
        }
        static const char* const withValue[] = {
            "--frame-time", "--seed",          "--screen",  "--data-dir", "--script",     "--scene", "--frames",
            "--seconds",    "--probe-address", "--balance", "--jobs",     "--screenshot", "--record"};
        bool known = false;
        for (auto* n : withValue) known = known || name == n;
        if (!known) return fail("unknown option \"" + args[i] + "\"");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
            value = args[++i];
        }
        long long n;
        double d;
        if (name == "--frame-time") {
            if (!parseFloat(value, d) || d < kMinFrameTime || d > kMaxFrameTime)
                return fail("--frame-time: expected seconds 0.0001..10, got \"" + value + "\"");
            o.frameTime = float(d);
        } else if (name == "--seed") {
            if (!parseInt(value, n) || n < 0)
                return fail("--seed: expected a non-negative integer, got \"" + value + "\"");
            o.seed = uint64_t(n);
        } else if (name == "--screen") {
            if (!parseScreen(value, o.screenWidth, o.screenHeight))
                return fail("--screen: expected WIDTHxHEIGHT in pixels, got \"" + value + "\"");
        } else if (name == "--data-dir") {
            if (value.empty()) return fail("--data-dir: expected a folder");
            o.dataDir = value;
        } else if (name == "--script") {
            if (value.empty()) return fail("--script: expected a file or -");
            o.script = value;
        } else if (name == "--scene") {
            if (value.empty()) return fail("--scene: expected a scene name");
            o.scene = value;
        } else if (name == "--frames") {
            if (!parseInt(value, n) || n < 0)
                return fail("--frames: expected a non-negative integer, got \"" + value + "\"");
            o.frames = long(n);
        } else if (name == "--seconds") {
            if (!parseFloat(value, d) || d < 0 || d > kMaxSeconds)
                return fail("--seconds: expected seconds 0..1000000, got \"" + value + "\"");
            o.seconds = d;
        } else if (name == "--screenshot") {
            if (value.empty()) return fail("--screenshot: expected a PNG file name");
            o.screenshot = value;
        } else if (name == "--record") {
            if (value.empty()) return fail("--record: expected a file name");
            o.record = value;
        } else if (name == "--balance") {
            if (!parseInt(value, n) || n < 1 || n > 1000000)
                return fail("--balance: expected a number of matches 1..1000000, got \"" + value + "\"");
            o.balance = n;
        } else if (name == "--jobs") {
            if (!parseInt(value, n) || n < 1 || n > 1024)
                return fail("--jobs: expected a number of processes 1..1024, got \"" + value + "\"");
            o.jobs = int(n);
        } else if (name == "--probe-address") {
            if (!web::isOpenableUrl(value))
                return fail("--probe-address: expected an http:// or https:// address, got \"" + value + "\"");
            o.probeAddress = value;
        }
    }
    return r;
}

}  // namespace pp::app
