#pragma once
// Gives a 3D text a sorting order so that it draws over sprites.
#include "scene/World.h"

namespace pp {

class OnTextLayer : public ComponentOf<OnTextLayer> {
public:
    static constexpr const char* kName = "OnTextLayer";
    void fields(FieldVisitor& v) override { v("Order", Order); }

    int Order = 0;  // 0 stands for kDefaultOrder

    static constexpr int kDefaultOrder = 600;

    void onStart() override;
};

}  // namespace pp
