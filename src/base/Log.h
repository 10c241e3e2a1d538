#pragma once
// Log lines go to standard error; tests can capture them.
#include <functional>
#include <string>

namespace pp {

void logInfo(const std::string& line);
void logError(const std::string& line);
// Tests install a sink to read what was logged; nullptr restores standard error.
void setLogSink(std::function<void(const std::string&)> sink);

// While one lives, nothing is logged: what plays a match again would only say again what the
// match said.
class MutedLog {
public:
    MutedLog();
    ~MutedLog();
    MutedLog(const MutedLog&) = delete;
    MutedLog& operator=(const MutedLog&) = delete;
};

}  // namespace pp
