#pragma once
#include <vector>

#include "scene/Renderer.h"

namespace pp {

// A mesh with material slots. `skinned` marks an animated mesh whose materials skins supply.
class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
public:
    static constexpr const char* kName = "MeshRenderer";
    std::string mesh = "cube";
    std::vector<Material> materials;
    bool skinned = false;
    void fields(FieldVisitor& v) override {
        std::vector<std::string> names;
        for (auto& m : materials) names.push_back(m.name);
        v("mesh", mesh)("skinned", skinned)("sortingOrder", sortingOrder)("boundsSize", boundsSize)("materials", names);
    }
};

}  // namespace pp
