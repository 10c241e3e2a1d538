#include "base/Log.h"

#include <cstdio>

namespace pp {

namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
int& muted() {
    static int m = 0;
    return m;
}
void write(const std::string& line) {
    if (muted() > 0) return;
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

MutedLog::MutedLog() { ++muted(); }
MutedLog::~MutedLog() { --muted(); }

}  // namespace pp
