/*
 * Gives scenery one of four diagonal headings, then polls its distance to the hero.
 */
#include "match/DestroyFar.h"

namespace pp {

void DestroyFar::onCreate() {
    hero = world().find("Hero");
    SceneObject& o = gameObject();
    o.rotate(vec3(0, 45, 0));
    // Adds quarter turns to the 45 degrees: a draw of 2 gives 45 + 180 = 225.
    o.rotate(vec3(0, 90.0f * float(world().random().range(0, 3)), 0));
    timer = world().random().range(0.0f, 3.17f);
}

void DestroyFar::onUpdate() {
    timer += world().time().deltaTime;
    if (timer > kCheckEvery) {
        timer = 0;
        // While the hero is gone nothing is removed.
        if (hero.exists() && glm::distance(gameObject().position(), hero->position()) > kFarDistance)
            world().destroy(object());
    }
}

}  // namespace pp
