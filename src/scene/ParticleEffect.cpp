/*
 * Ages a one-shot effect and destroys its object once; zeroing lifetime blocks a second request.
 */
#include "scene/ParticleEffect.h"

#include "scene/World.h"

namespace pp {

void ParticleEffect::onUpdate() {
    if (lifetime <= 0) return;
    age += world().time().deltaTime;
    if (age >= lifetime) {
        lifetime = 0;
        world().destroy(object());
    }
}

}  // namespace pp
