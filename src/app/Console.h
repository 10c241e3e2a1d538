#pragma once
// The automation console: one command a line, answers on `out`, errors as
// "script:LINE: ..." on `err`. A bad line never stops the run; it only marks it failed.
//
//   frames N | seconds S | until NAME [MAX_SECONDS=60]     run frames (until: NAME is active)
//   press NAME | hold NAME N | tap X Y                      pointer down on the object's screen point
//                                                           (N frames held), then one frame up
//   pointer down X Y | pointer up                           one frame each; held stays until up
//   axis H V                                                joystick axes (-1..1), kept until changed
//   load SCENE                                              load, then one frame
//   profile get KEY | profile set KEY INT | profile set-string KEY TEXT
//   date YYYY-MM-DD | language CODE
//   dump NAME | dump @camera | count-tag TAG | events       answers, one line each
//   screenshot FILE (not in a headless run) | quit
// Object names may contain spaces (a trailing number on `until`/`hold` is the count).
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
