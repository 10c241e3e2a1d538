#pragma once
// The browser build's analytics: each event as one JSON line in the page's local storage,
// capped (the oldest lines are dropped first). Events wait in memory until `flush()`, which the
// page calls at an idle moment and when it is hidden, never during a frame. A line is stored
// whole or not at all: a stored line that is not a whole event is dropped when the log is next
// written, and a full store drops the oldest lines until the new ones fit.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "profile/PageStorage.h"
#include "services/analytics/Analytics.h"

namespace pp::analytics {

class LocalStorageSink : public Sink {
public:
    static constexpr const char* kItem = "pawparade.analytics";
    static constexpr int kMaxEvents = 2000;

    // `askForIdle` is called when events start waiting: it arranges a later flush().
    explicit LocalStorageSink(PageStorage& storage, std::function<void()> askForIdle = {})
        : storage_(storage), askForIdle_(std::move(askForIdle)) {}

    void write(const Event& e) override;
    void flush() override;  // stores the waiting events now
    size_t waiting() const { return waiting_.size(); }

private:
    std::optional<std::vector<std::string>> storedLines();
    PageStorage& storage_;
    std::function<void()> askForIdle_;
    std::vector<std::string> waiting_;
};

}  // namespace pp::analytics
