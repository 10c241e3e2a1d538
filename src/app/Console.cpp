// Index of this file (search for "[SECTION]"):
//   words and answers
//   the pointer
//   the command table
//   commands that need more than a row
//   running lines

#include "app/Console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <limits>
#include <sstream>
#include <utility>

#include "app/CloseSignals.h"
#include "app/Dump.h"
#include "app/FrameDriver.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "match/SeeHow.h"
#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/ScreenImage.h"
#include "scene/UIText.h"
#include "services/analytics/Analytics.h"

namespace pp::app {

// ----- [SECTION] words and answers

namespace {

std::string trim(const std::string& s) {
    // Narrows the half-open range [a, b) from both ends; text that is all spaces ends with a == b
    // and gives "". The casts matter because isspace is undefined for negative char values, which
    // bytes above 127 can be.
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Any run of whitespace separates words and there is no quoting, so a handler that needs exact
// spacing has to use the call's rest text instead.
std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Everything after the first n words, trimmed.
std::string after(const std::string& line, size_t n) {
    // Each pass skips the spaces before a word and then the word, so i ends just past word n.
    // Spacing inside the remainder is kept: after("hold Big  Tree 5", 1) is "Big  Tree 5", still
    // with two spaces. With fewer than n words the result is "".
    size_t i = 0;
    for (size_t w = 0; w < n; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    return trim(line.substr(std::min(i, line.size())));
}

// Joins words from up to but not including to with single spaces, so double spaces typed inside an
// object's name are lost on this path. The caller keeps to within a.size().
std::string joined(const std::vector<std::string>& a, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += (s.empty() ? "" : " ") + a[i];
    return s;
}

// Small enough for a 32-bit long, so the long(n) casts in the handlers lose nothing after number()
// has checked against it.
constexpr long long kMaxFrames = 100000000;
constexpr double kDefaultUntilSeconds = 60;
constexpr size_t kMaxQuoted = 80;  // bytes of a script's text repeated in a message

// Text from a script in quotes, cut short (at a character boundary) when it is long.
std::string inQuotes(const std::string& text) {
    if (text.size() <= kMaxQuoted) return "\"" + text + "\"";
    // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx). If a two-byte
    // character sits at bytes 79 and 80, the cut moves from 80 to 79 and the whole character is
    // left out instead of half of it being printed.
    size_t cut = kMaxQuoted;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + text.substr(0, cut) + "\"... (" + std::to_string(text.size()) + " bytes)";
}

// Profile keys that hold text: a missing one reads "" rather than 0.
bool isStringKey(const std::string& key) { return key == keys::Nickname; }

}  // namespace

// Returns false so that a handler can report and fail in one return statement. The line number is
// the one execute() stored last, and failed_ stays set for the rest of the script.
bool Console::error(const std::string& msg) {
    err_ << "script:" << line_ << ": " << msg << std::endl;
    failed_ = true;
    return false;
}

// The flush of endl lets a program that reads the answers through a pipe see each one before the
// next command runs.
void Console::answer(const std::string& line) { out_ << line << std::endl; }

// Both bounds are inclusive. The value in v is to be used only after a true result; on false the
// message has already been printed, so callers just return false.
bool Console::number(const std::string& text, long long& v, long long lo, long long hi, const char* what) {
    if (!parseInt(text, v) || v < lo || v > hi)
        return error("bad number " + inQuotes(text) + " for " + what + " (expected an integer " + std::to_string(lo) +
                     ".." + std::to_string(hi) + ")");
    return true;
}

bool Console::seconds(const std::string& text, double& v, const char* what) {
    if (!parseFloat(text, v) || v < 0 || v > 1e6)
        return error("bad number " + inQuotes(text) + " for " + what + " (expected seconds 0..1000000)");
    // The limit in seconds alone does not bound the work, since that depends on the frame time. At
    // 1/60 s a frame, 1000000 s is 60000000 frames and passes; at 0.001 s it would be a thousand
    // million and is refused.
    if (v / double(runner_.frameTime()) > double(kMaxFrames))
        return error("bad number " + inQuotes(text) + " for " + what + " (more than " + std::to_string(kMaxFrames) +
                     " frames)");
    return true;
}

// Counts the words after the command's name. Handlers index their arguments without checking, so a
// row's minimum must cover every index its handler reads unconditionally. The surplus word named
// in the message is the first one past the maximum.
bool Console::arity(const Command& c, const Args& args) {
    if (args.size() < c.minArgs)
        return error(std::string(c.name) + ": missing argument (usage: " + c.name + " " + c.usage + ")");
    if (args.size() > c.maxArgs)
        return error(std::string(c.name) + ": unexpected argument " + inQuotes(args[c.maxArgs]));
    return true;
}

// X and Y in screen pixels, inside the screen.
bool Console::screenPoint(const Call& c, vec2& p) {
    // The size is read at each call, so a screen command has to come before the points that rely
    // on its new size. Both edges are accepted: on a 1080 pixel wide screen x may be 0 or 1080.
    vec2 size = runner_.world().screenSize();
    const char* axes[] = {"x", "y"};
    for (int i = 0; i < 2; ++i) {
        double v;
        std::string what = c.name + " " + axes[i];
        if (!parseFloat(c.args[i], v)) return error("bad number " + inQuotes(c.args[i]) + " for " + what);
        double hi = i == 0 ? size.x : size.y;
        if (v < 0 || v > hi) {
            char range[64];
            std::snprintf(range, sizeof range, "0..%.9g", hi);
            return error("bad number " + inQuotes(c.args[i]) + " for " + what + " (outside the screen: expected " +
                         range + " pixels)");
        }
        // The axes are written one at a time, so p may hold a new x beside an old y when y is
        // refused; use it only after true.
        p[i] = float(v);
    }
    return true;
}

// Reports its own failure, so a caller that gets null returns false without another message. The
// pointer is not owned, and the callers here finish with it before another frame runs.
SceneObject* Console::target(const std::string& cmd, const std::string& name) {
    if (name.empty()) {
        error(cmd + ": missing object name");
        return nullptr;
    }
    SceneObject* o = runner_.world().find(name).get();
    if (!o) error(cmd + ": no active object named " + inQuotes(name));
    return o;
}

// Where the object is drawn: a shape or a text laid out in screen pixels is where its pixels are,
// anything else where the camera sees its position.
bool Console::pointAt(const std::string& cmd, const std::string& name, vec2& screen) {
    SceneObject* o = target(cmd, name);
    if (!o) return false;
    if (auto* image = o->get<ScreenImage>()) {
        screen = image->center;
        return true;
    }
    if (auto* text = o->get<UIText>(); text && text->onScreen) {
        screen = text->screenPosition;
        return true;
    }
    if (!runner_.world().mainCamera().exists()) return error(cmd + ": no main camera to press through");
    screen = runner_.world().worldToScreen(o->position());
    return true;
}

// ----- [SECTION] the pointer

void Console::pointerDown(vec2 p) {
    Input& in = runner_.world().input();
    in.pointer = p;
    in.pointerDown = true;
    in.pointerHeld = true;
    in.pointerUp = false;
}

// Leaves the pointer's position alone, so the release happens where the pointer was last put.
void Console::pointerUp() {
    Input& in = runner_.world().input();
    in.pointerDown = false;
    in.pointerHeld = false;
    in.pointerUp = true;
}

// ----- [SECTION] the command table

// The command table: add a command with one row. A handler runs after the row's arity check.
const std::vector<Console::Command>& Console::commands() {
    using C = Console;
    static const std::vector<Command> table = {
        {"frames", 1, 1, "N", "run N frames",
         [](C& c, const Call& a) {
             long long n;
             if (!c.number(a.args[0], n, 0, kMaxFrames, "frames")) return false;
             c.runner_.stepFrames(long(n));
             return true;
         }},
        {"seconds", 1, 1, "S", "run the whole frames nearest to S seconds",
         [](C& c, const Call& a) {
             double s;
             if (!c.seconds(a.args[0], s, "seconds")) return false;
             c.runner_.stepFrames(c.runner_.framesFor(s));
             return true;
         }},
        {"until", 1, kAny, "NAME [MAX_SECONDS=60]", "run frames until an object named NAME is active",
         [](C& c, const Call& a) { return c.runUntil(a); }},
        {"press", 1, kAny, "NAME", "pointer down on the object's screen point for one frame, then one frame up",
         [](C& c, const Call& a) { return c.press(a.rest, 1); }},
        {"hold", 2, kAny, "NAME N", "pointer down on the object's screen point for N frames, then one frame up",
         [](C& c, const Call& a) {
             long long n;
             if (!c.number(a.args.back(), n, 1, kMaxFrames, "hold")) return false;
             return c.press(joined(a.args, 0, a.args.size() - 1), long(n));
         }},
        {"tap", 2, 2, "X Y", "pointer down at screen pixels X Y for one frame, then one frame up",
         [](C& c, const Call& a) {
             vec2 p;
             if (!c.screenPoint(a, p)) return false;
             c.pointerDown(p);
             c.runner_.step();
             c.pointerUp();
             c.runner_.step();
             return true;
         }},
        {"pointer down", 2, 2, "X Y", "pointer down at screen pixels X Y, one frame; held until \"pointer up\"",
         [](C& c, const Call& a) {
             vec2 p;
             if (!c.screenPoint(a, p)) return false;
             c.pointerDown(p);
             c.runner_.step();
             return true;
         }},
        {"pointer up", 0, 0, "", "pointer up, one frame",
         [](C& c, const Call&) {
             c.pointerUp();
             c.runner_.step();
             return true;
         }},
        {"axis", 2, 2, "H V", "joystick axes (-1..1), kept until changed",
         [](C& c, const Call& a) {
             double h, v;
             if (!parseFloat(a.args[0], h))
                 return c.error("bad number " + inQuotes(a.args[0]) + " for axis horizontal");
             if (!parseFloat(a.args[1], v)) return c.error("bad number " + inQuotes(a.args[1]) + " for axis vertical");
             c.runner_.world().input().horizontal = float(std::clamp(h, -1.0, 1.0));
             c.runner_.world().input().vertical = float(std::clamp(v, -1.0, 1.0));
             return true;
         }},
        // --- replaying a recorded session: input lines set what the next `frame` is fed
        {"frame", 1, 1, "DT", "run one frame of DT seconds with the input set so far",
         [](C& c, const Call& a) {
             double dt;
             if (!parseFloat(a.args[0], dt) || dt < 0 || dt > 10)
                 return c.error("bad number " + inQuotes(a.args[0]) + " for frame (expected seconds 0..10)");
             c.runner_.step(float(dt));
             return true;
         }},
        {"restart", 2, 2, "SEED SCENE", "before the first frame: start SCENE afresh with the random seed SEED",
         [](C& c, const Call& a) {
             long long seed;
             if (!c.number(a.args[0], seed, 0, std::numeric_limits<long long>::max(), "restart")) return false;
             World& w = c.runner_.world();
             if (w.time().frameCount > 0) return c.error("restart: only before the first frame");
             if (!World::sceneExists(a.args[1])) return c.error("restart: no scene named " + inQuotes(a.args[1]));
             // the app already started this very world from the script's first line
             if (c.started_ && c.startSeed_ == uint64_t(seed) && c.startScene_ == a.args[1]) return true;
             w.random().reseed(uint64_t(seed));
             w.loadSceneNow(a.args[1]);
             return true;
         }},
        {"screen", 2, 2, "W H", "set the screen size in pixels",
         [](C& c, const Call& a) {
             double wd, ht;
             if (!parseFloat(a.args[0], wd) || !parseFloat(a.args[1], ht) || wd < 1 || ht < 1 || wd > 16384 ||
                 ht > 16384)
                 return c.error("screen: expected a width and a height of 1..16384 pixels, got " + inQuotes(a.rest));
             c.runner_.world().setScreenSize(vec2(float(wd), float(ht)));
             return true;
         }},
        {"input pointer", 2, 5, "X Y [down] [held] [up]", "the pointer for the next frame: where, and its state",
         [](C& c, const Call& a) { return c.inputPointer(a); }},
        {"input keys", 2, 2, "H V", "direction keys held (-1, 0 or 1 each), kept until changed",
         [](C& c, const Call& a) {
             double h, v;
             if (!parseFloat(a.args[0], h) || !parseFloat(a.args[1], v) || std::abs(h) > 1 || std::abs(v) > 1)
                 return c.error("input keys: expected two numbers -1..1, got " + inQuotes(a.rest));
             c.runner_.world().input().keyAxes = vec2(float(h), float(v));
             return true;
         }},
        {"input text", 1, kAny, "\"TEXT\"", "text typed during the next frame (quoted; \\\" \\\\ \\xHH escapes)",
         [](C& c, const Call& a) {
             std::string text;
             if (!Recorder::unquote(a.rest, text))
                 return c.error("input text: expected text in double quotes, got " + inQuotes(a.rest));
             c.runner_.world().input().typedText += text;
             return true;
         }},
        {"input erase", 1, 1, "N", "Backspace pressed N times during the next frame",
         [](C& c, const Call& a) {
             long long n;
             if (!c.number(a.args[0], n, 0, 10000, "input erase")) return false;
             c.runner_.world().input().erased += int(n);
             return true;
         }},
        {"input enter", 0, 0, "", "Enter pressed during the next frame",
         [](C& c, const Call&) {
             c.runner_.world().input().submitted = true;
             return true;
         }},
        {"input escape", 0, 0, "", "Escape pressed during the next frame",
         [](C& c, const Call&) {
             c.runner_.world().input().cancelled = true;
             return true;
         }},
        {"input pause-key", 0, 0, "", "P pressed during the next frame",
         [](C& c, const Call&) {
             c.runner_.world().input().pauseKey = true;
             return true;
         }},
        {"input focus", 1, 1, "0|1", "whether the window has the keyboard, kept until changed",
         [](C& c, const Call& a) {
             long long n;
             if (!c.number(a.args[0], n, 0, 1, "input focus")) return false;
             c.runner_.world().input().focused = n == 1;
             return true;
         }},
        {"pause", 0, 0, "", "pause the match (as its pause button does), then run one frame",
         [](C& c, const Call&) { return c.matchCommand("pause", "Pause"); }},
        {"resume", 0, 0, "", "resume a paused match (its count-down follows), then run one frame",
         [](C& c, const Call&) { return c.matchCommand("resume", "Resume"); }},
        {"load", 1, 1, "SCENE", "load a scene, then run one frame",
         [](C& c, const Call& a) {
             if (!World::sceneExists(a.args[0])) return c.error("load: no scene named " + inQuotes(a.args[0]));
             c.runner_.world().loadScene(a.args[0]);
             c.runner_.step();
             return true;
         }},
        {"profile get", 1, 1, "KEY", "answer KEY=VALUE from the profile store",
         [](C& c, const Call& a) {
             const std::string& key = a.args[0];
             std::string text = profile().getString(key);
             if (text.empty() && !isStringKey(key)) text = std::to_string(profile().getInt(key));
             c.answer(key + "=" + text);
             return true;
         }},
        {"profile set", 2, 2, "KEY INT", "store an integer",
         [](C& c, const Call& a) {
             long long n;
             if (!c.number(a.args[1], n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                           "profile set"))
                 return false;
             profile().setInt(a.args[0], int(n));
             return true;
         }},
        {"profile set-string", 1, kAny, "KEY TEXT | KEY \"TEXT\"",
         "store the rest of the line as text (in double quotes: exactly, with \\\" \\\\ \\xHH escapes)",
         [](C&, const Call& a) {
             std::string text = after(a.rest, 1), quoted;
             if (text.size() >= 2 && text.front() == '"' && Recorder::unquote(text, quoted)) text = quoted;
             profile().setString(a.args[0], text);
             return true;
         }},
        {"date", 1, 1, "YYYY-MM-DD", "set the device's local date",
         [](C& c, const Call& a) {
             device::Date d;
             if (!device::parseDate(a.args[0], d))
                 return c.error("date: expected a calendar day YYYY-MM-DD, got " + inQuotes(a.args[0]));
             device::setDate(d);
             return true;
         }},
        {"language", 1, 1, "CODE", "set the device's language",
         [](C&, const Call& a) {
             device::setLanguage(a.args[0]);
             return true;
         }},
        {"dump", 1, kAny, "NAME | @camera", "answer the object as one JSON line",
         [](C& c, const Call& a) {
             World& w = c.runner_.world();
             SceneObject* o = a.rest == "@camera" ? w.mainCamera().get() : w.find(a.rest).get();
             c.answer(jsonLine(dumpObject(a.rest, o)));
             return true;
         }},
        {"trace", 2, kAny, "NAME N",
         "run N frames, after each answering the object's frame, position, rotation and crowd as one JSON line",
         [](C& c, const Call& a) {
             long long n;
             if (!c.number(a.args.back(), n, 0, kMaxFrames, "trace")) return false;
             std::string name = joined(a.args, 0, a.args.size() - 1);
             World& w = c.runner_.world();
             for (long long i = 0; i < n && !closeRequested(); ++i) {
                 c.runner_.step();
                 c.answer(jsonLine(traceObject(long(w.time().frameCount), name, w.find(name).get())));
             }
             return true;
         }},
        {"where", 1, kAny, "NAME", "answer NAME=X Y, the object's screen point in pixels (where a press on it goes)",
         [](C& c, const Call& a) {
             vec2 p;
             if (!c.pointAt("where", a.rest, p)) return false;
             char xy[64];
             std::snprintf(xy, sizeof xy, "%.1f %.1f", double(p.x), double(p.y));
             c.answer(a.rest + "=" + xy);
             return true;
         }},
        {"isolate", 1, kAny, "NAME | off",
         "hide every interface object outside NAME (a panel alone, to compare with the full screen); off shows them "
         "again",
         [](C& c, const Call& a) { return c.isolate(a.rest); }},
        {"autoplay", 1, 1, "on | off",
         "off holds the run's autopilot back (the frames then play only what the console presses); on gives it back",
         [](C& c, const Call& a) { return c.autoplay(a.args[0]); }},
        {"count-tag", 1, kAny, "TAG", "answer TAG=COUNT of active objects with that tag",
         [](C& c, const Call& a) {
             c.answer(a.rest + "=" + std::to_string(c.runner_.world().findWithTag(a.rest).size()));
             return true;
         }},
        {"replay", 0, 0, "",
         "answer replay=PLAYED/END HELD while \"See how\" shows a replay (taped frames played of the tape's, end "
         "frames held), replay=ahead PLAYED/FIRST while the result panel plays it ahead up to the shown part, else "
         "replay=none",
         [](C& c, const Call&) {
             SeeHow::Progress p;
             if (!SeeHow::progress(p)) {
                 c.answer("replay=none");
                 return true;
             }
             if (!p.shown) {
                 c.answer("replay=ahead " + std::to_string(p.played) + "/" + std::to_string(p.first));
                 return true;
             }
             c.answer("replay=" + std::to_string(p.played) + "/" + std::to_string(p.end) + " " +
                      std::to_string(p.held));
             return true;
         }},
        {"events", 0, 0, "", "answer the analytics events reported since the last \"events\", one JSON line each",
         [](C& c, const Call&) {
             for (auto& e : analytics::takeTapped()) c.answer(analytics::toJsonLine(e));
             return true;
         }},
        {"screenshot", 1, kAny, "FILE", "save the screen as a PNG (not in a headless run)",
         [](C& c, const Call& call) {
             std::string why;
             if (!c.runner_.driver().screenshot(call.rest, why)) return c.error("screenshot: " + why);
             return true;
         }},
        {"render-stats", 0, 0, "", "the last drawn frame's counters as one JSON line (not in a headless run)",
         [](C& c, const Call&) {
             FrameDriver& driver = c.runner_.driver();
             if (!driver.hasWindow()) return c.error("render-stats: nothing is drawn in a headless run");
             c.answer(driver.stats().json());
             return true;
         }},
        {"help", 0, 0, "", "list the commands",
         [](C& c, const Call&) {
             for (const Command& row : commands()) {
                 std::string form = std::string(row.name) + (*row.usage ? " " : "") + row.usage;
                 form.resize(std::max<size_t>(form.size() + 2, 36), ' ');
                 c.answer(form + row.help);
             }
             return true;
         }},
        {"quit", 0, 0, "", "end the script",
         [](C& c, const Call&) {
             c.quit_ = true;
             return true;
         }},
    };
    return table;
}

// ----- [SECTION] commands that need more than a row

// A message to the match controller, then one frame.
bool Console::matchCommand(const char* cmd, const char* message) {
    // Whether a match is running is judged by this object's presence alone. The step after the
    // message gives the game a frame to act on it.
    ObjectRef ms = runner_.world().find("_MainSystem");
    if (!ms.exists()) return error(std::string(cmd) + ": no match is running");
    runner_.world().send(ms, message);
    runner_.step();
    return true;
}

bool Console::autoplay(const std::string& onOff) {
    if (onOff != "on" && onOff != "off") return error("autoplay: say on or off, not \"" + onOff + "\"");
    if (onOff == "off" && runner_.autopilot) heldPilot_ = std::exchange(runner_.autopilot, nullptr);
    if (onOff == "on" && heldPilot_) runner_.autopilot = std::exchange(heldPilot_, nullptr);
    return true;
}

bool Console::isolate(const std::string& name) {
    World& w = runner_.world();
    // Undoes the previous isolate first, even if the new name then turns out not to exist; "off"
    // is no more than this step. An object may have been destroyed in the meantime, hence the test
    // of each reference.
    for (ObjectRef r : isolated_)
        if (SceneObject* o = r.get()) o->setActive(true);
    isolated_.clear();
    if (name == "off") return true;
    SceneObject* keep = target("isolate", name);
    if (!keep) return false;
    // Holders have to stay because hiding a parent would hide the kept object too. With Canvas
    // holding Shop and Menu, and Shop holding Button, isolating Shop keeps Canvas, Shop and Button
    // and hides Menu.
    auto related = [&](const SceneObject& o) {  // inside the kept one, or one of its holders
        for (const SceneObject* p = &o; p; p = p->parent().get())
            if (p == keep) return true;
        for (const SceneObject* p = keep; p; p = p->parent().get())
            if (p == &o) return true;
        return false;
    };
    // Collected first and hidden afterwards, so that no object changes state during the walk.
    // Objects that were already inactive are not collected, and so a later restore does not switch
    // them on.
    std::vector<ObjectRef> hide;
    w.forEachObject([&](const SceneObject& o) {
        if (o.activeSelf() && o.layer() == World::kLayerUI && !related(o)) hide.push_back(o.ref());
    });
    for (ObjectRef r : hide) r->setActive(false);
    isolated_ = std::move(hide);
    return true;
}

// Frames until an object named as the line says is active, at most its seconds (or the default).
bool Console::runUntil(const Call& a) {
    double limit = kDefaultUntilSeconds, s;
    std::string name = a.rest;
    if (a.args.size() > 1 && parseFloat(a.args.back(), s)) {
        if (!seconds(a.args.back(), limit, "until")) return false;
        name = joined(a.args, 0, a.args.size() - 1);
    }
    long maxFrames = runner_.framesFor(limit);
    for (long i = 0; !runner_.world().find(name).exists() && !closeRequested(); ++i) {
        if (i >= maxFrames) {
            char secs[32];
            std::snprintf(secs, sizeof secs, "%.9g", limit);
            return error("until: no active object named " + inQuotes(name) + " after " + secs + " s");
        }
        runner_.step();
    }
    return true;
}

// The pointer for the next frame: where, and which of down, held and up it is.
bool Console::inputPointer(const Call& a) {
    vec2 p;
    if (!screenPoint(a, p)) return false;
    bool down = false, held = false, up = false;
    for (size_t i = 2; i < a.args.size(); ++i) {
        const std::string& f = a.args[i];
        if (f == "down")
            down = true;
        else if (f == "held")
            held = true;
        else if (f == "up")
            up = true;
        else
            return error("input pointer: unknown state " + inQuotes(f) + " (expected down, held or up)");
    }
    Input& in = runner_.world().input();
    in.pointer = p;
    in.pointerDown = down;
    in.pointerHeld = held;
    in.pointerUp = up;
    return true;
}

bool Console::press(const std::string& name, long frames) {
    const char* cmd = frames == 1 ? "press" : "hold";
    vec2 p;
    // The point is worked out once, before the first frame; an object that moves during a long
    // hold is not followed. In all the command runs the given frames and one more for the release.
    if (!pointAt(cmd, name, p)) return false;
    pointerDown(p);
    runner_.stepFrames(frames);
    pointerUp();
    runner_.step();
    return true;
}

// ----- [SECTION] running lines

bool Console::execute(const std::string& rawLine, int lineNo) {
    // Stored before anything can fail, because error() prints it.
    line_ = lineNo;
    std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') return true;
    try {
        return dispatch(line);
    } catch (const std::exception& e) {
        // An exception from a handler becomes an ordinary script error, so the lines after it
        // still run. The first word exists, since empty lines have returned above.
        return error(split(line)[0] + ": failed: " + e.what());
    } catch (...) {
        return error(split(line)[0] + ": failed");
    }
}

bool Console::dispatch(const std::string& line) {
    Args words = split(line);
    const std::string& first = words[0];
    // a two-word row ("profile get") wins over a one-word one
    std::string subs;
    // For "profile get coins" the first pass matches "profile get" and leaves one argument. For
    // "frames 10" no row has that two-word name, so the second pass finds "frames" with the
    // argument 10.
    for (size_t nameWords : {size_t(2), size_t(1)}) {
        if (words.size() < nameWords) continue;
        std::string name = joined(words, 0, nameWords);
        for (const Command& row : commands()) {
            if (name != row.name) continue;
            Call call{name, Args(words.begin() + long(nameWords), words.end()), after(line, nameWords)};
            // The handler runs only when the count of arguments fits, which is what lets it index
            // them directly.
            return arity(row, call.args) && row.run(*this, call);
        }
    }
    for (const Command& row : commands()) {
        std::string name = row.name;
        // Compares with the space included, so only whole first words match. For "pointer
        // sideways" the rows "pointer down" and "pointer up" give "down, up", and the message
        // lists them as the expected words.
        if (name.size() > first.size() && name.compare(0, first.size() + 1, first + " ") == 0)
            subs += (subs.empty() ? "" : ", ") + name.substr(first.size() + 1);
    }
    if (!subs.empty()) {
        if (words.size() < 2) return error(first + ": expected a subcommand (" + subs + ")");
        return error(first + ": unknown subcommand " + inQuotes(words[1]) + " (expected " + subs + ")");
    }
    return error("unknown command " + inQuotes(first) + " (\"help\" lists the commands)");
}

namespace {

const char* signalName(int sig) {
    switch (sig) {
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

}  // namespace

bool Console::readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    if (!buf) return false;
    for (;;) {
        int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        if (line.size() >= kMaxLine) {
            tooLong = true;
            return true;
        }
        line += char(c);
    }
}

bool Console::lineTooLong(int lineNo) {
    line_ = lineNo;
    return error("line longer than " + std::to_string(kMaxLine) + " bytes; the rest of the script is not run");
}

int Console::cutShort(int lineNo) {
    err_ << "script:" << lineNo << ": stopped by " << signalName(closeSignal()) << " before the end of the script"
         << std::endl;
    return 128 + closeSignal();
}

int Console::run(std::istream& in) {
    std::string line;
    bool tooLong = false;
    int n = 1;
    for (; !quit_ && !closeRequested() && readLine(in, line, tooLong); ++n) {
        if (tooLong) {
            lineTooLong(n);
            return exitStatus();
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        execute(line, n);
    }
    // A script cut short by a signal did not do what it says: the run fails as a shell reports it.
    if (closeRequested() && !quit_) return cutShort(n);
    return exitStatus();
}

}  // namespace pp::app
