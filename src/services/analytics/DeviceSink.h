#pragma once
// Where this build's analytics events are kept: a JSON-lines file in the data folder on a
// desktop, the page's local storage in a browser.
#include <filesystem>
#include <memory>

#include "services/analytics/Analytics.h"

namespace pp::analytics {

std::unique_ptr<Sink> openDeviceSink(const std::filesystem::path& dataDir);

}  // namespace pp::analytics
