// Benchmarks that play the game register its scenes once and keep its log off the figures.
#pragma once

#include <string>

#include "base/Log.h"
#include "scenes/Scenes.h"

namespace pp::bench {

inline void quietGame() {
    static bool done = false;
    if (done) return;
    done = true;
    scenes::registerAll();
    setLogSink([](const std::string&) {});
}

}  // namespace pp::bench
