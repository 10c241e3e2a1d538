#pragma once
// The skin catalogue, shared by the menu (browse, buy, wear) and the match (dress leaders).
// The skin index is the position in `skins`.
#include <vector>

#include "scene/Component.h"

namespace pp {

class SkinCollector : public ComponentOf<SkinCollector> {
public:
    static constexpr const char* kName = "SkinCollector";
    std::vector<ObjectRef> skins;
    void fields(FieldVisitor& v) override { v("skins", skins); }
};

}  // namespace pp
