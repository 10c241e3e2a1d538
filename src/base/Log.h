#pragma once
// Log lines go to standard error; tests can capture them.
#include <functional>
#include <string>

namespace pp {

void logInfo(const std::string& line);
void logError(const std::string& line);
// Tests install a sink to read what was logged; nullptr restores standard error.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace pp
