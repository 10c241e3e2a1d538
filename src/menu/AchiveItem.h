#pragma once
// On each achievement button "b_ach1" .. "b_ach9": opens it when the best crowd has reached its
// threshold, marks it done once its reward is taken, and takes the reward on "SetAchiveActive".
#include "scene/World.h"

namespace pp {

class AchiveItem : public ComponentOf<AchiveItem> {
public:
    static constexpr const char* kName = "AchiveItem";
    static void messages(MessageTable& t) { t.on("SetAchiveActive", &AchiveItem::SetAchiveActive); }
    void fields(FieldVisitor& v) override { v("lockA", lockA)("num", num); }

    ObjectRef lockA;  // the sibling lock "b_a" + num covering the button
    int num = 0;      // achievement number, from the button's name

    void onStart() override;
    void SetAchiveActive();
    void CheckAchi();

    // "maxPet" needed and gold paid for achievement n; other numbers need 1 and pay nothing.
    static int threshold(int n);
    static int reward(int n);
};

}  // namespace pp
