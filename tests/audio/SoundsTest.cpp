// The synthesised sounds: every clip the scenes name exists, is heard, is short and never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "../scene/SceneTestUtil.h"
#include "profile/ProfileStore.h"
#include "scene/AudioSource.h"
#include "scene/SceneObject.h"
#include "scenes/Scenes.h"
#include "scenes/Sounds.h"

using namespace pp;

TEST(Sounds, EveryClipIsAudibleShortAndUnclipped) {
    auto clips = scenes::synthesiseSounds();
    std::set<std::string> names;
    for (auto& [name, clip] : clips) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "made twice";
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_EQ(clip.sampleRate, scenes::kSoundRate);
        int peak = 0;
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LE(peak, int(0.9 * 32767));
        EXPECT_GE(peak, int(0.3 * 32767));  // heard, not a whisper
        double seconds = double(clip.samples.size()) / clip.sampleRate;
        EXPECT_LE(seconds, name == "music" ? 10.0 : 1.5);
        // a one-shot fades out instead of stopping on a click
        if (name != "music") {
            EXPECT_LE(std::abs(int(clip.samples.back())), 300);
        }
    }
    for (int i = 1; i <= 11; ++i) EXPECT_TRUE(names.count("voice" + std::to_string(i))) << i;
}

TEST(Sounds, EveryClipTheScenesNameIsMade) {
    std::set<std::string> made;
    for (auto& [name, clip] : scenes::synthesiseSounds()) made.insert(name);
    installProfile(std::make_unique<MemoryProfile>());
    scenes::registerAll();
    for (const char* scene : {scenes::kStartup, "menu", "game"}) {
        test::WorldFixture f;
        f.world.loadSceneNow(scene);
        int sources = 0;
        f.world.forEachObject([&](const SceneObject& o) {
            if (auto* a = o.get<AudioSource>()) {
                ++sources;
                EXPECT_TRUE(made.count(a->clip))
                    << scene << ": \"" << o.name() << "\" plays unknown \"" << a->clip << "\"";
            }
        });
        if (std::string(scene) != scenes::kStartup) {
            EXPECT_GT(sources, 0) << scene;
        }
    }
    installProfile(nullptr);
}
