#include "services/analytics/LocalStorageSink.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace pp::analytics {

namespace {

bool wholeEvent(const std::string& line) {
    return !line.empty() && nlohmann::json::parse(line, nullptr, false).is_object();
}

std::string joined(const std::vector<std::string>& lines, size_t from) {
    std::string text;
    for (size_t i = from; i < lines.size(); ++i) {
        if (i > from) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace

void LocalStorageSink::write(const Event& e) {
    bool first = waiting_.empty();
    waiting_.push_back(toJsonLine(e));
    if (waiting_.size() > size_t(kMaxEvents)) waiting_.erase(waiting_.begin());
    if (first && askForIdle_) askForIdle_();
}

// The stored log's whole events, in order; none when the read is refused.
std::optional<std::vector<std::string>> LocalStorageSink::storedLines() {
    std::vector<std::string> lines;
    PageStorage::Reading r = storage_.read(kItem);
    if (r.found == PageStorage::Found::Refused) return std::nullopt;
    if (r.found == PageStorage::Found::Absent) return lines;
    size_t at = 0;
    while (at <= r.text.size()) {
        size_t end = r.text.find('\n', at);
        if (end == std::string::npos) end = r.text.size();
        std::string line = r.text.substr(at, end - at);
        if (wholeEvent(line)) lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

void LocalStorageSink::flush() {
    if (waiting_.empty()) return;
    std::optional<std::vector<std::string>> stored = storedLines();
    if (!stored) return;  // the log is never written over unread: the events wait
    std::vector<std::string>& all = *stored;
    size_t old = all.size();
    all.insert(all.end(), waiting_.begin(), waiting_.end());
    size_t from = all.size() > size_t(kMaxEvents) ? all.size() - size_t(kMaxEvents) : 0;
    // a full store: the oldest lines make room, half of what is left at a time
    for (;;) {
        if (storage_.write(kItem, joined(all, from)).empty()) {
            waiting_.clear();
            return;
        }
        if (from >= old) return;  // not even the new events fit: they wait for the next flush
        from += std::max<size_t>(1, (old - from + 1) / 2);
        from = std::min(from, old);
    }
}

}  // namespace pp::analytics
