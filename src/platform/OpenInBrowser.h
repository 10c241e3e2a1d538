#pragma once
// Hands an address openUrl accepted to the device's browser: the desktop's opener program, or
// a new tab in the browser build.
#include <string>

namespace pp::web {

// False (with a log line) when it could not be handed on.
bool launchOpener(const std::string& url);

}  // namespace pp::web
