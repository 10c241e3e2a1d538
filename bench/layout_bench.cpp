// The menu's frame, headless, in a language read left to right and in one read right to left:
// the right-to-left layout walks every page's objects each frame to follow moves made by others.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/Log.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdNetwork.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/World.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

void BM_MenuFrame(benchmark::State& state) {
    const char* language = state.range(0) ? "ar" : "en";
    setLogSink([](const std::string&) {});
    scenes::registerAll();
    installProfile(std::make_unique<MemoryProfile>());
    ads::installNetwork(nullptr);
    web::setHeadless(true);
    analytics::clearTapped();
    device::setLanguage(language);
    profile().setInt(keys::firstStart, 1);
    auto world = std::make_unique<World>();
    world->makeCurrent();
    world->setScreenSize({720, 1280});
    world->loadSceneNow("menu");
    for (int i = 0; i < 60; ++i) world->frame(1.0f / 60);
    for (auto _ : state) world->frame(1.0f / 60);
    state.SetLabel(language);
    device::clearLanguage();
    setLogSink(nullptr);
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
