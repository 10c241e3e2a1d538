#pragma once
// Appends each event as one JSON line to a file, buffered until asked to send and at exit.
#include <filesystem>

#include "services/analytics/Analytics.h"

namespace pp::analytics {

class JsonlSink : public Sink {
public:
    explicit JsonlSink(std::filesystem::path file) : file_(std::move(file)) {}
    ~JsonlSink() override { flush(); }
    void write(const Event& e) override { buffer_ += toJsonLine(e) + "\n"; }
    void flush() override;

private:
    std::filesystem::path file_;
    std::string buffer_;
    bool warned_ = false;
};

}  // namespace pp::analytics
