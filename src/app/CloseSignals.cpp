#include "app/CloseSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace pp::app {

namespace {

volatile std::sig_atomic_t requested = 0;

void onClose(int sig) { requested = sig; }

}  // namespace

void installCloseSignals() {
    struct sigaction close {};
    close.sa_handler = onClose;
    sigemptyset(&close.sa_mask);
    // No SA_RESTART: a script read from a terminal or pipe returns at once instead of waiting for
    // its next line. SA_RESETHAND: a second signal ends a run that no longer answers.
    close.sa_flags = SA_RESETHAND;
    for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &close, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

bool closeRequested() { return requested != 0; }

int closeSignal() { return requested; }

}  // namespace pp::app
