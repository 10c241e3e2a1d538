#pragma once
// One-shot effect dispatcher on "_MainSystem": "SetPos" then "ClonePart" plays an effect there.
#include <vector>

#include "scene/World.h"

namespace pp {

class ParticlesBase : public ComponentOf<ParticlesBase> {
public:
    static constexpr const char* kName = "ParticlesBase";
    static void messages(MessageTable& t) {
        t.on("SetPos", &ParticlesBase::SetPos);
        t.on("SetParent", &ParticlesBase::SetParent);
        t.on("ClonePart", &ParticlesBase::ClonePart);
    }
    void fields(FieldVisitor& v) override { v("particles", particles)("paren", paren)("pos", pos); }

    std::vector<ObjectRef> particles;  // effect templates; element 1 is the vanish effect
    ObjectRef paren;                   // parent for the next clone only
    vec3 pos{0};                       // where the next clone appears

    void SetPos(vec3 v);
    void SetParent(ObjectRef o);
    void ClonePart(int i);
};

}  // namespace pp
