#include "app/Console.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <limits>
#include <sstream>

#include "app/Dump.h"
#include "app/Options.h"
#include "platform/Device.h"
#include "profile/ProfileStore.h"
#include "services/analytics/Analytics.h"

namespace pp::app {

namespace {

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Everything after the first n words, trimmed.
std::string after(const std::string& line, size_t n) {
    size_t i = 0;
    for (size_t w = 0; w < n; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    return trim(line.substr(std::min(i, line.size())));
}

std::string joined(const std::vector<std::string>& a, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += (s.empty() ? "" : " ") + a[i];
    return s;
}

constexpr long long kMaxFrames = 100000000;
constexpr double kDefaultUntilSeconds = 60;

}  // namespace

bool Console::error(const std::string& msg) {
    err_ << "script:" << line_ << ": " << msg << std::endl;
    failed_ = true;
    return false;
}

void Console::answer(const std::string& line) { out_ << line << std::endl; }

bool Console::number(const std::string& text, long long& v, long long lo, long long hi, const char* what) {
    if (!parseInt(text, v) || v < lo || v > hi)
        return error(std::string("bad number \"") + text + "\" for " + what + " (expected an integer " +
                     std::to_string(lo) + ".." + std::to_string(hi) + ")");
    return true;
}

bool Console::seconds(const std::string& text, double& v, const char* what) {
    if (!parseFloat(text, v) || v < 0 || v > 1e6)
        return error(std::string("bad number \"") + text + "\" for " + what + " (expected seconds 0..1000000)");
    return true;
}

bool Console::arity(const std::string& cmd, const Args& args, size_t lo, size_t hi) {
    if (args.size() < lo) return error(cmd + ": missing argument");
    if (args.size() > hi) return error(cmd + ": unexpected argument \"" + args[hi] + "\"");
    return true;
}

SceneObject* Console::target(const std::string& cmd, const std::string& name) {
    if (name.empty()) {
        error(cmd + ": missing object name");
        return nullptr;
    }
    SceneObject* o = runner_.world().find(name).get();
    if (!o) error(cmd + ": no active object named \"" + name + "\"");
    return o;
}

bool Console::pointAt(const std::string& cmd, const std::string& name, vec2& screen) {
    SceneObject* o = target(cmd, name);
    if (!o) return false;
    if (!runner_.world().mainCamera().exists()) return error(cmd + ": no main camera to press through");
    screen = runner_.world().worldToScreen(o->position());
    return true;
}

void Console::pointerDown(vec2 p) {
    Input& in = runner_.world().input();
    in.pointer = p;
    in.pointerDown = true;
    in.pointerHeld = true;
    in.pointerUp = false;
}

void Console::pointerUp() {
    Input& in = runner_.world().input();
    in.pointerDown = false;
    in.pointerHeld = false;
    in.pointerUp = true;
}

bool Console::execute(const std::string& rawLine, int lineNo) {
    line_ = lineNo;
    std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') return true;
    Args words = split(line);
    std::string cmd = words[0];
    Args args(words.begin() + 1, words.end());
    try {
        return dispatch(cmd, args, after(line, 1));
    } catch (const std::exception& e) {
        return error(cmd + ": failed: " + e.what());
    } catch (...) {
        return error(cmd + ": failed");
    }
}

bool Console::dispatch(const std::string& cmd, const Args& args, const std::string& rest) {
    World& w = runner_.world();
    long long n = 0;
    double s = 0;

    if (cmd == "frames") {
        if (!arity(cmd, args, 1, 1) || !number(args[0], n, 0, kMaxFrames, "frames")) return false;
        runner_.stepFrames(long(n));
        return true;
    }
    if (cmd == "seconds") {
        if (!arity(cmd, args, 1, 1) || !seconds(args[0], s, "seconds")) return false;
        runner_.stepFrames(runner_.framesFor(s));
        return true;
    }
    if (cmd == "until") {
        if (!arity(cmd, args, 1, std::numeric_limits<size_t>::max())) return false;
        // a trailing number is the time limit; the rest is the name
        double limit = kDefaultUntilSeconds;
        std::string name = rest;
        if (args.size() > 1 && parseFloat(args.back(), s)) {
            if (!seconds(args.back(), limit, "until")) return false;
            name = joined(args, 0, args.size() - 1);
        }
        long maxFrames = runner_.framesFor(limit);
        for (long i = 0; !w.find(name).exists(); ++i) {
            if (i >= maxFrames) {
                char secs[32];
                std::snprintf(secs, sizeof secs, "%.9g", limit);
                return error("until: no active object named \"" + name + "\" after " + secs + " s");
            }
            runner_.step();
        }
        return true;
    }
    if (cmd == "press" || cmd == "hold") {
        std::string name = rest;
        long frames = 1;
        if (cmd == "hold") {
            if (!arity(cmd, args, 2, std::numeric_limits<size_t>::max())) return false;
            if (!number(args.back(), n, 1, kMaxFrames, "hold")) return false;
            frames = long(n);
            name = joined(args, 0, args.size() - 1);
        }
        vec2 p;
        if (!pointAt(cmd, name, p)) return false;
        pointerDown(p);
        runner_.stepFrames(frames);
        pointerUp();
        runner_.step();
        return true;
    }
    if (cmd == "tap") {
        double x, y;
        if (!arity(cmd, args, 2, 2)) return false;
        if (!parseFloat(args[0], x)) return error("bad number \"" + args[0] + "\" for tap x");
        if (!parseFloat(args[1], y)) return error("bad number \"" + args[1] + "\" for tap y");
        pointerDown(vec2(float(x), float(y)));
        runner_.step();
        pointerUp();
        runner_.step();
        return true;
    }
    if (cmd == "pointer") {
        if (args.empty()) return error("pointer: expected \"down X Y\" or \"up\"");
        if (args[0] == "down") {
            double x, y;
            if (!arity("pointer down", Args(args.begin() + 1, args.end()), 2, 2)) return false;
            if (!parseFloat(args[1], x)) return error("bad number \"" + args[1] + "\" for pointer x");
            if (!parseFloat(args[2], y)) return error("bad number \"" + args[2] + "\" for pointer y");
            pointerDown(vec2(float(x), float(y)));
            runner_.step();
            return true;
        }
        if (args[0] == "up") {
            if (!arity("pointer up", Args(args.begin() + 1, args.end()), 0, 0)) return false;
            pointerUp();
            runner_.step();
            return true;
        }
        return error("pointer: expected \"down X Y\" or \"up\", got \"" + args[0] + "\"");
    }
    if (cmd == "axis") {
        double h, v;
        if (!arity(cmd, args, 2, 2)) return false;
        if (!parseFloat(args[0], h)) return error("bad number \"" + args[0] + "\" for axis horizontal");
        if (!parseFloat(args[1], v)) return error("bad number \"" + args[1] + "\" for axis vertical");
        w.input().horizontal = float(std::clamp(h, -1.0, 1.0));
        w.input().vertical = float(std::clamp(v, -1.0, 1.0));
        return true;
    }
    if (cmd == "load") {
        if (!arity(cmd, args, 1, 1)) return false;
        if (!World::sceneExists(args[0])) return error("load: no scene named \"" + args[0] + "\"");
        w.loadScene(args[0]);
        runner_.step();
        return true;
    }
    if (cmd == "profile") {
        if (args.empty()) return error("profile: expected get, set or set-string");
        const std::string& sub = args[0];
        if (sub == "get") {
            if (!arity("profile get", Args(args.begin() + 1, args.end()), 1, 1)) return false;
            std::string text = profile().getString(args[1]);
            answer(args[1] + "=" + (text.empty() ? std::to_string(profile().getInt(args[1])) : text));
            return true;
        }
        if (sub == "set") {
            if (!arity("profile set", Args(args.begin() + 1, args.end()), 2, 2)) return false;
            if (!number(args[2], n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "profile set"))
                return false;
            profile().setInt(args[1], int(n));
            return true;
        }
        if (sub == "set-string") {
            if (args.size() < 2) return error("profile set-string: missing argument");
            profile().setString(args[1], after(rest, 2));
            return true;
        }
        return error("profile: unknown subcommand \"" + sub + "\" (expected get, set or set-string)");
    }
    if (cmd == "date") {
        if (!arity(cmd, args, 1, 1)) return false;
        device::Date d;
        if (!device::parseDate(args[0], d))
            return error("date: expected a calendar day YYYY-MM-DD, got \"" + args[0] + "\"");
        device::setDate(d);
        return true;
    }
    if (cmd == "language") {
        if (!arity(cmd, args, 1, 1)) return false;
        device::setLanguage(args[0]);
        return true;
    }
    if (cmd == "dump") {
        if (rest.empty()) return error("dump: missing object name");
        SceneObject* o = rest == "@camera" ? w.mainCamera().get() : w.find(rest).get();
        answer(jsonLine(dumpObject(rest, o)));
        return true;
    }
    if (cmd == "count-tag") {
        if (rest.empty()) return error("count-tag: missing tag");
        answer(rest + "=" + std::to_string(w.findWithTag(rest).size()));
        return true;
    }
    if (cmd == "events") {
        if (!arity(cmd, args, 0, 0)) return false;
        for (auto& e : analytics::takeTapped()) answer(analytics::toJsonLine(e));
        return true;
    }
    if (cmd == "screenshot") {
        if (rest.empty()) return error("screenshot: missing file name");
        return error("screenshot: cannot take a screenshot in a headless run (nothing is drawn)");
    }
    if (cmd == "quit") {
        if (!arity(cmd, args, 0, 0)) return false;
        quit_ = true;
        return true;
    }
    return error("unknown command \"" + cmd + "\"");
}

int Console::run(std::istream& in) {
    std::string line;
    for (int n = 1; !quit_ && std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        execute(line, n);
    }
    return exitStatus();
}

}  // namespace pp::app
