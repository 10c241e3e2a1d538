#pragma once
// Whether this run has an X display to open a window or a GL context on (scripts/test.sh and
// scripts/with-display.sh give it a virtual one); a test without one skips.
#include <cstdlib>

namespace pp::test {

inline bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace pp::test
