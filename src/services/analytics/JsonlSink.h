#pragma once
// Appends each event as one JSON line to a file, buffered until asked to send and at exit. Lines
// are always whole: an append starts on a new line when the file does not end in one (a run
// killed mid-write), and a write the disk takes only part of is taken back to the last whole
// line, its events kept for the next send (said once). At most kMaxKept events wait; older
// ones are dropped first.
#include <deque>
#include <filesystem>
#include <string>

#include "services/analytics/Analytics.h"

namespace pp::analytics {

class JsonlSink : public Sink {
public:
    static constexpr size_t kMaxKept = 1000;

    explicit JsonlSink(std::filesystem::path file) : file_(std::move(file)) {}
    ~JsonlSink() override { flush(); }
    void write(const Event& e) override;
    void flush() override;
    size_t kept() const { return lines_.size(); }

private:
    bool append(int fd, long long& size, const std::string& text);
    void warnOnce(const std::string& why);

    std::filesystem::path file_;
    std::deque<std::string> lines_;  // each ends in its newline
    size_t dropped_ = 0;
    bool warned_ = false;
};

}  // namespace pp::analytics
