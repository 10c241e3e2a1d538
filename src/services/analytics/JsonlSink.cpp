#include "services/analytics/JsonlSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Log.h"

namespace pp::analytics {

void JsonlSink::write(const Event& e) {
    if (lines_.size() >= kMaxKept) {
        lines_.pop_front();
        ++dropped_;
    }
    lines_.push_back(toJsonLine(e) + "\n");
}

void JsonlSink::warnOnce(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    logError("analytics: cannot write " + file_.string() + " (" + why + "); the events are kept and written at the " +
             "next send (at most " + std::to_string(kMaxKept) + ", the oldest dropped first)");
}

// Writes all of `text` at the end, or takes back what part of it went in; true when all went in.
bool JsonlSink::append(int fd, long long& size, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        int why = n < 0 ? errno : ENOSPC;
        if (done > 0 && ftruncate(fd, size) != 0) size += static_cast<long long>(done);  // the next append starts anew
        warnOnce(std::strerror(why));
        return false;
    }
    size += static_cast<long long>(done);
    return true;
}

void JsonlSink::flush() {
    if (lines_.empty()) return;
    int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        warnOnce(std::strerror(errno));
        return;
    }
    struct stat st {};
    long long size = fstat(fd, &st) == 0 ? st.st_size : 0;
    char last = '\n';
    if (size > 0 && pread(fd, &last, 1, size - 1) != 1) last = '\n';
    bool ok = last == '\n' || append(fd, size, "\n");  // a torn line ends here, not in the next event
    while (ok && !lines_.empty()) {
        ok = append(fd, size, lines_.front());
        if (ok) lines_.pop_front();
    }
    ::close(fd);
    if (ok && warned_) {
        logInfo(
            "analytics: " + file_.string() + " can be written again" +
            (dropped_ ? "; " + std::to_string(dropped_) + " older event(s) were dropped meanwhile" : std::string()));
        warned_ = false;
        dropped_ = 0;
    }
}

}  // namespace pp::analytics
