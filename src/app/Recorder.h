#pragma once
// Writes a windowed session as a console script that replays it frame for frame headless:
// first how the session started (seed and scene, screen, date, language, the profile as it
// was), then before each frame the input that changed and a `frame DT` line.
#include <cstdint>
#include <fstream>
#include <string>

#include "scene/World.h"

namespace pp::app {

class Recorder {
public:
    bool open(const std::string& path, std::string& error);
    void begin(const World& world, uint64_t seed, const std::string& scene);
    // Before a frame of dt seconds: what the frame is fed. After it: what it left in the input.
    void frame(const World& world, float dt);
    void afterFrame(const World& world);
    // A console line the session ran between frames: the replay runs it at the same point, so
    // a scripted windowed session (and what it asked) replays too. Lines that only make sense
    // in a window are left out.
    void consoleLine(const std::string& line);

    // A script's first line names the seed and scene a recorded session started from; the app
    // starts the replay's world from them.
    static bool readStart(const std::string& scriptPath, uint64_t& seed, std::string& scene);
    static std::string quote(const std::string& text);                  // "..." with escapes
    static bool unquote(const std::string& quoted, std::string& text);  // its inverse

private:
    std::ofstream out_;
    Input last_;
    vec2 screen_{0};
    std::string date_, language_;
};

}  // namespace pp::app
