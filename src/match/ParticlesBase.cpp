/*
 * Clones one effect template by index, using the position and optional parent that earlier
 * messages stored.
 */
#include "match/ParticlesBase.h"

#include "base/Log.h"

namespace pp {

void ParticlesBase::SetPos(vec3 v) { pos = v; }

void ParticlesBase::SetParent(ObjectRef o) { paren = o; }

void ParticlesBase::ClonePart(int i) {
    // Taken and cleared before the index check, so a failed request uses up the parent too; pos
    // stays for later clones.
    ObjectRef parent = paren;
    paren = ObjectRef{};  // a parent applies to one clone only
    if (i < 0 || i >= int(particles.size()) || !particles[size_t(i)].exists()) {
        logError("ParticlesBase: no effect template " + std::to_string(i));
        return;
    }
    ObjectRef templ = particles[size_t(i)];
    ObjectRef fx = world().clone(templ, pos, templ->rotation());
    if (fx.exists() && parent.exists()) fx->setParent(parent);
}

}  // namespace pp
