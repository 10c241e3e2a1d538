/*
 * Supplies the browser's sink, ignoring the data folder because page storage needs none.
 */
#include "services/analytics/DeviceSink.h"

#include "services/analytics/browser/LocalStorageSink.h"

namespace pp::analytics {

std::unique_ptr<Sink> openDeviceSink(const std::filesystem::path&) { return std::make_unique<LocalStorageSink>(); }

}  // namespace pp::analytics
