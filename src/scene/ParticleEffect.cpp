#include "scene/ParticleEffect.h"

#include "scene/World.h"

namespace pp {

void ParticleEffect::begin() {
    wasPlaying_ = playing;
    if (SceneObject* o = object().get()) startedAt_ = float(o->world().time().unscaledTime);
}

void ParticleEffect::play() {
    playing = true;
    ++playCount;
    begin();
}

void ParticleEffect::onCreate() { begin(); }

void ParticleEffect::onUpdate() {
    if (playing && !wasPlaying_) begin();  // switched on without play() (a script setting the field)
    wasPlaying_ = playing;
    if (lifetime <= 0) return;
    age += world().time().deltaTime;
    if (age >= lifetime) {
        lifetime = 0;
        world().destroy(object());
    }
}

}  // namespace pp
