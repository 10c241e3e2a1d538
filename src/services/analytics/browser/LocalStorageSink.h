#pragma once
// The browser build's analytics: each event as one JSON line in the page's local storage,
// capped (the oldest lines are dropped first). The page writes them when it is idle and when
// it is hidden, never during a frame.
#include "services/analytics/Analytics.h"

namespace pp::analytics {

class LocalStorageSink : public Sink {
public:
    static constexpr const char* kItem = "pawparade.analytics";
    static constexpr int kMaxEvents = 2000;

    void write(const Event& e) override;
    void flush() override;  // the buffered lines are written at the page's next idle moment
};

}  // namespace pp::analytics
