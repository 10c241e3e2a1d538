#pragma once
// The game executable's run: sets up the profile store, analytics and the world from the
// command line, plays the first scene headless (a script, an autopilot or a timed run), and
// returns the exit status (0 good, 1 a script line failed, 2 a bad command line).
#include <ostream>
#include <string>
#include <vector>

namespace pp::app {

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Game time a run without a script or other limit lasts.
inline constexpr double kDefaultRunSeconds = 10;
// Safety limit for an autopilot that never asks to stop.
inline constexpr double kAutopilotMaxSeconds = 1800;

}  // namespace pp::app
