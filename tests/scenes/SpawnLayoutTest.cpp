// Fair starts in the real match scene: leaders start far apart, and from no start does the
// camera show a farmer.
#include <gtest/gtest.h>

#include <cmath>

#include "../scene/SceneTestUtil.h"
#include "match/CameraMovement.h"
#include "profile/ProfileStore.h"
#include "scenes/Scenes.h"

using namespace pp;

TEST(SpawnLayout, LeadersStartApartAndOutOfAFarmersSight) {
    test::WorldFixture f;
    installProfile(std::make_unique<MemoryProfile>());
    scenes::registerAll();
    f.world.random().reseed(3);
    f.world.loadSceneNow("game");

    // every leader has taken a start point of its own on creation
    std::vector<vec3> starts;
    for (ObjectRef l : f.world.findWithTag("MainMinion")) starts.push_back(l->position());
    ASSERT_EQ(starts.size(), 10u);
    for (size_t i = 0; i < starts.size(); ++i)
        for (size_t j = i + 1; j < starts.size(); ++j)
            EXPECT_GE(glm::distance(starts[i], starts[j]), 20.0f) << i << " and " << j;

    std::vector<vec3> farmers;
    for (ObjectRef fa : f.world.findWithTag("Farmer")) farmers.push_back(fa->position());
    ASSERT_EQ(farmers.size(), 5u);
    SceneObject& cam = *f.world.mainCamera().get();
    // the design's 9:16, tall phones up to 9:20 (which see farther ahead) and a 3:4 tablet
    for (vec2 screen : {vec2(720, 1280), vec2(1080, 2340), vec2(1080, 2400), vec2(1536, 2048)}) {
        f.world.setScreenSize(screen);
        for (vec3 s : starts) {
            cam.setPosition(s + CameraMovement::kOffset);  // where the camera settles over that start
            for (vec3 farmer : farmers) {
                // the farmer's whole figure, feet to head and its width around
                for (vec3 part :
                     {vec3(0), vec3(0, 2, 0), vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 0, 1), vec3(0, 0, -1)}) {
                    vec2 p = f.world.worldToScreen(farmer + part);
                    bool onScreen = p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
                    EXPECT_FALSE(onScreen) << "farmer at " << farmer.x << "," << farmer.z << " seen from " << s.x << ","
                                           << s.z << " on " << screen.x << "x" << screen.y;
                }
            }
        }
    }
}
