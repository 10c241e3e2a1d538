#pragma once
// A food item: the first pet or leader to touch its trigger eats it for the leader.
#include "scene/World.h"

namespace pp {

class OnFood : public ComponentOf<OnFood> {
public:
    static constexpr const char* kName = "OnFood";
    void fields(FieldVisitor& v) override { v("effect", effect); }

    ObjectRef effect;  // the burst cloned where the food was eaten (template, set on the item)

    void onTriggerEnter(const Contact& c) override;

private:
    bool eaten_ = false;  // contacts queued in the same physics step must not eat it twice
};

}  // namespace pp
