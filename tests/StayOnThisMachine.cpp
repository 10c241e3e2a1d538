// The whole test binary runs as a headless run does: presses on web links only log the address,
// and connectivity probes go to a loopback port nothing serves. Tests of the probe itself lift
// the override for their own 127.0.0.1 servers.
#include "app/App.h"

namespace {

[[maybe_unused]] const bool installed = [] {
    pp::app::keepRunLocal(pp::app::Options{}, true);
    return true;
}();

}  // namespace
