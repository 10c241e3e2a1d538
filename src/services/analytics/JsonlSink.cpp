/*
 * Writes the buffered lines to the file in one append, logging only the first failure.
 */
#include "services/analytics/JsonlSink.h"

#include <cstdio>

#include "base/Log.h"

namespace pp::analytics {

void JsonlSink::flush() {
    if (buffer_.empty()) return;
    FILE* f = std::fopen(file_.c_str(), "ab");
    bool ok = f && std::fwrite(buffer_.data(), 1, buffer_.size(), f) == buffer_.size();
    // Closing can still fail on data stdio holds, so its result counts too.
    if (f) ok = (std::fclose(f) == 0) && ok;
    if (!ok && !warned_) {
        warned_ = true;
        logError("analytics: cannot write " + file_.string() + "; events are dropped");
    }
    buffer_.clear();  // sent or lost: never kept growing
}

}  // namespace pp::analytics
