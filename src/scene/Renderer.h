#pragma once
// Base of everything drawn: local bounds drive the camera's visibility tests.
#include "scene/Component.h"

namespace pp {

class Renderer : public Component {
public:
    vec3 boundsCenter{0};
    vec3 boundsSize{1};
    int sortingOrder = 0;
};

struct Material {
    std::string name;
    Color color;
    bool operator==(const Material&) const = default;
};

}  // namespace pp
