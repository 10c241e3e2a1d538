/*
 * Runs once at creation: the random factor multiplies the object's own scale, and only its height
 * is replaced.
 */
#include "match/GrassDirtScale.h"

namespace pp {

void GrassDirtScale::onCreate() {
    SceneObject& o = gameObject();
    o.rotate(vec3(0, float(world().random().range(0, 349)), 0));
    o.setLocalScale(o.localScale() * world().random().range(0.8f, 1.3f));
    vec3 p = o.position();
    o.setPosition(vec3(p.x, kHeight, p.z));
}

}  // namespace pp
