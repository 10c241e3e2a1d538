#pragma once
// The game executable's run: sets up the profile store, analytics and the world from the
// command line, plays the first scene headless (a script, an autopilot or a timed run), and
// returns the exit status (0 good, 1 a script line failed or changes to the profile could not
// be stored, 2 a bad command line).
#include <ostream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace pp::app {

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Where a headless run's connectivity probe goes: a loopback port nothing serves, so a run
// depends on no network and sends nothing off the machine.
inline constexpr const char* kLoopbackProbe = "http://127.0.0.1:9/";
// A headless run opens no browser (web addresses are only logged) and probes kLoopbackProbe or
// --probe-address; the window opens links and keeps the scene's probe setting unless
// --probe-address is given.
void keepRunLocal(const Options& o, bool headless);

// Game time a run without a script or other limit lasts.
inline constexpr double kDefaultRunSeconds = 10;
// Safety limit for an autopilot that never asks to stop.
inline constexpr double kAutopilotMaxSeconds = 1800;

}  // namespace pp::app
