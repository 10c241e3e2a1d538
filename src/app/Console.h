#pragma once
// The automation console: one command a line, answers on `out`, errors as
// "script:LINE: ..." on `err`. A bad line never stops the run; it only marks it failed.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "app/Runner.h"

namespace pp::app {

class Console {
public:
    Console(Runner& runner, std::ostream& out, std::ostream& err) : runner_(runner), out_(out), err_(err) {}

    // Runs one line (lineNo is what errors name). Returns false when the line failed.
    bool execute(const std::string& line, int lineNo);
    // Runs lines until the stream ends or `quit`; the exit status: 0, or 1 after a failed line.
    int run(std::istream& in);

    bool failed() const { return failed_; }
    bool quitRequested() const { return quit_; }
    // 1 after a failed line or a fault in game code during the run.
    int exitStatus() const { return failed_ || runner_.faults() > 0 ? 1 : 0; }

private:
    using Args = std::vector<std::string>;
    bool dispatch(const std::string& cmd, const Args& args, const std::string& rest);
    bool error(const std::string& msg);
    void answer(const std::string& line);
    bool number(const std::string& text, long long& v, long long lo, long long hi, const char* what);
    bool seconds(const std::string& text, double& v, const char* what);
    bool arity(const std::string& cmd, const Args& args, size_t lo, size_t hi);
    SceneObject* target(const std::string& cmd, const std::string& name);
    bool pointAt(const std::string& cmd, const std::string& name, vec2& screen);
    void pointerDown(vec2 p);
    void pointerUp();

    Runner& runner_;
    std::ostream& out_;
    std::ostream& err_;
    int line_ = 0;
    bool failed_ = false;
    bool quit_ = false;
};

}  // namespace pp::app
