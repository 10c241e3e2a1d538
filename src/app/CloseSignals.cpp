#include "app/CloseSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace pp::app {

namespace {

volatile std::sig_atomic_t requested = 0;

// Besides noting the request, the script on standard input is put at its end: a signal that
// comes after the console looked at the request but before it began waiting for the next line
// would otherwise leave it waiting for good.
void onClose(int sig) {
    int saved = errno;
    requested = sig;
    int nothing = open("/dev/null", O_RDONLY);  // both async-signal-safe
    if (nothing >= 0 && nothing != STDIN_FILENO) {
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
    errno = saved;
}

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
