#pragma once
// The pet-count box over a leader: ends itself once its leader is gone.
#include "scene/World.h"

namespace pp {

class CountPetsBox : public ComponentOf<CountPetsBox> {
public:
    static constexpr const char* kName = "CountPetsBox";
    void fields(FieldVisitor& v) override { v("Main", Main); }

    ObjectRef Main;  // the leader: the box's parent at creation

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace pp
