#pragma once
// The automation console: one command a line, answers on `out`, errors as
// "script:LINE: ..." on `err`. A bad line never stops the run; it only marks it failed.
// The commands are the rows of `Console::commands()` in Console.cpp; `help` lists them.
// Object names may contain spaces (a trailing number on `until`/`hold` is the count).
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "app/Runner.h"

namespace pp::app {

class Console {
public:
    // One line as a command sees it: the words after the command's name, and the text after
    // the name with its spaces kept (object names may contain spaces).
    struct Call {
        std::string name;
        std::vector<std::string> args;
        std::string rest;
    };
    static constexpr size_t kAny = size_t(-1);
    // One row of the command table. A two-word name ("profile get") is a subcommand.
    struct Command {
        const char* name;
        size_t minArgs, maxArgs;  // words after the name (kAny: no limit)
        const char* usage;        // the arguments as `help` shows them
        const char* help;         // one line
        bool (*run)(Console&, const Call&);
    };
    static const std::vector<Command>& commands();

    Console(Runner& runner, std::ostream& out, std::ostream& err) : runner_(runner), out_(out), err_(err) {}

    // Runs one line (lineNo is what errors name). Returns false when the line failed.
    bool execute(const std::string& line, int lineNo);
    // Runs lines until the stream ends or `quit`; the exit status: 0, or 1 after a failed line,
    // 128 + the signal when a close signal cut the script short.
    int run(std::istream& in);

    // One script line of at most kMaxLine bytes (its line end dropped); false at the end of the
    // stream; `tooLong` when the line went on past the limit (an endless line is never held).
    static constexpr size_t kMaxLine = 16 * 1024 * 1024;
    static bool readLine(std::istream& in, std::string& line, bool& tooLong);
    // Says so, marks the run failed; false.
    bool lineTooLong(int lineNo);
    // A close signal stopped the script before its end: says so; the exit status for it.
    int cutShort(int lineNo);

    // The seed and scene the app started the world from, so that a script's `restart` line
    // naming them has nothing left to do.
    void setStart(uint64_t seed, const std::string& scene) {
        started_ = true;
        startSeed_ = seed;
        startScene_ = scene;
    }

    bool failed() const { return failed_; }
    bool quitRequested() const { return quit_; }
    // 1 after a failed line or a fault in game code during the run.
    int exitStatus() const { return failed_ || runner_.faults() > 0 ? 1 : 0; }

private:
    using Args = std::vector<std::string>;
    bool dispatch(const std::string& line);
    bool error(const std::string& msg);
    void answer(const std::string& line);
    bool number(const std::string& text, long long& v, long long lo, long long hi, const char* what);
    bool seconds(const std::string& text, double& v, const char* what);
    bool arity(const Command& c, const Args& args);
    bool screenPoint(const Call& c, vec2& p);
    SceneObject* target(const std::string& cmd, const std::string& name);
    bool pointAt(const std::string& cmd, const std::string& name, vec2& screen);
    bool press(const std::string& name, long frames);
    bool runUntil(const Call& a);
    bool inputPointer(const Call& a);
    bool isolate(const std::string& name);
    bool autoplay(const std::string& onOff);
    bool matchCommand(const char* cmd, const char* message);
    void pointerDown(vec2 p);
    void pointerUp();

    Runner& runner_;
    std::ostream& out_;
    std::ostream& err_;
    int line_ = 0;
    bool failed_ = false;
    bool quit_ = false;
    bool started_ = false;
    uint64_t startSeed_ = 0;
    std::string startScene_;
    std::vector<ObjectRef> isolated_;  // interface objects "isolate" hid
    Autopilot heldPilot_;              // the autopilot "autoplay off" took away, for "autoplay on"
};

}  // namespace pp::app
