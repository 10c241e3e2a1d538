#include "platform/OpenInBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "base/Log.h"

extern char** environ;

namespace pp::web {

bool launchOpener(const std::string& url) {
    // The address is one argument of the opener, never a shell command line.
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logError("web: could not start the browser opener");
        return false;
    }
    // Reap the opener off the frame thread so it leaves no zombie.
    try {
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    } catch (...) {}
    return true;
}

}  // namespace pp::web
