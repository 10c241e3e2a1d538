/*
 * Builds the desktop sink, which appends to analytics.jsonl in the given data folder.
 */
#include "services/analytics/DeviceSink.h"

#include "services/analytics/JsonlSink.h"

namespace pp::analytics {

std::unique_ptr<Sink> openDeviceSink(const std::filesystem::path& dataDir) {
    return std::make_unique<JsonlSink>(dataDir / "analytics.jsonl");
}

}  // namespace pp::analytics
