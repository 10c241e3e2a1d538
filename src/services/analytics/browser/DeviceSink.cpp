#include "services/analytics/DeviceSink.h"

#include <emscripten.h>

#include "services/analytics/LocalStorageSink.h"

namespace pp::analytics {

namespace {

// The page's next idle moment stores the waiting events (page.js also stores them when hidden).
EM_JS(void, askForIdle, (), {
    if (Module.analyticsTimer) return;
    var idle = window.requestIdleCallback || function(f) { return setTimeout(f, 200); };
    Module.analyticsTimer = idle(function() {
                                Module.analyticsTimer = 0;
                                if (Module._pawparade_store_analytics) Module._pawparade_store_analytics();
                            }) ||
                            1;
});

}  // namespace

std::unique_ptr<Sink> openDeviceSink(const std::filesystem::path&) {
    return std::make_unique<LocalStorageSink>(pageStorage(), [] { askForIdle(); });
}

}  // namespace pp::analytics

extern "C" EMSCRIPTEN_KEEPALIVE void pawparade_store_analytics() {
    if (auto* s = pp::analytics::sink()) s->flush();
}
