#pragma once
// SIGHUP, SIGTERM and SIGINT ask a run to close as the window's close button does: the handler
// only notes the request, and every loop asks `closeRequested()` each frame, ends, and leaves
// through the ordinary way out (the profile stored, analytics flushed; exit status 0, or 128 + the
// signal when it cut a script short). A second
// such signal ends the process at once. SIGXFSZ is ignored, so a write past a file-size limit
// fails with EFBIG and the store reports it like a full disk.
namespace pp::app {

void installCloseSignals();
bool closeRequested();
// The signal that asked, 0 when none did.
int closeSignal();

}  // namespace pp::app
