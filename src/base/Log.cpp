/*
 * Passes each line to the installed sink, or to standard error while the sink is empty.
 */
#include "base/Log.h"

#include <cstdio>

namespace pp {

namespace {
// A function-local static is built on first use, so logging works even during static
// initialisation.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
void write(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}
}  // namespace

void logInfo(const std::string& line) { write(line); }
void logError(const std::string& line) { write("error: " + line); }
void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace pp
