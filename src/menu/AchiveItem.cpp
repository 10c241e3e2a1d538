#include "menu/AchiveItem.h"

#include "base/Log.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/Parked.h"
#include "scene/SpriteRenderer.h"

namespace pp {

namespace {
constexpr int kThresholds[] = {10, 25, 50, 75, 100, 150, 200, 250, 300};
constexpr int kRewards[] = {300, 500, 1000, 1500, 2000, 3000, 5000, 7000, 10000};

void placeInformer(vec3 local) {
    ObjectRef i = world().find("i_ach");
    if (i.exists())
        i->setLocalPosition(local);
    else
        logError("AchiveItem: no \"i_ach\" informer in the scene");
}
}  // namespace

// Numbers are 1-based: 3 reads index 2, a threshold of 50 and a reward of 1000.
int AchiveItem::threshold(int n) { return n >= 1 && n <= 9 ? kThresholds[n - 1] : 1; }
int AchiveItem::reward(int n) { return n >= 1 && n <= 9 ? kRewards[n - 1] : 0; }

void AchiveItem::onStart() {
    SceneObject& o = gameObject();
    // The sixth character holds the number, so "b_ach3" gives 3; a shorter name gives 0.
    num = o.name().size() > 5 ? o.name()[5] - '0' : 0;

    std::string lockName = keys::composed("b_a", num);
    if (SceneObject* parent = o.parent().get())
        for (ObjectRef c : parent->children())
            if (c.exists() && c->name() == lockName) lockA = c;

    if (profile().getInt(keys::maxPet) < threshold(num)) return;  // stays behind its lock
    if (lockA.exists()) world().destroy(lockA);
    // A stored 1 means the reward was taken earlier, so only the claimed look is restored and no
    // gold is sent.
    if (profile().getInt(keys::composed(keys::achi, num)) == 1)
        CheckAchi();
    else
        placeInformer(vec3(0, 0, 0));  // a reward is waiting
}

void AchiveItem::SetAchiveActive() {
    ProfileBatch batch(profile());  // the claimed mark and its gold
    profile().setInt(keys::composed(keys::achi, num), 1);
    placeInformer(kParkedUp);
    ObjectRef gui = world().find("GUI");
    if (gui.exists())
        world().send(gui, "SetGold", reward(num));
    else
        logError("AchiveItem: no \"GUI\" to pay the reward to");
    CheckAchi();
}

void AchiveItem::CheckAchi() {
    SceneObject& o = gameObject();
    SceneObject* parent = o.parent().get();
    auto* sprite = parent ? parent->get<SpriteRenderer>() : nullptr;
    if (sprite)
        sprite->color = Color{0, 1, 0, 1};
    else
        logError("AchiveItem: \"" + o.name() + "\" has no parent sprite to mark done");
    // the tile's tick, where the scene gives it one
    if (ObjectRef holder = parent ? parent->findChild("claimedMark") : ObjectRef{}; holder.exists())
        if (ObjectRef tick = holder->findChild("claimed"); tick.exists()) tick->setLocalPosition(vec3(0));
    // The button goes once claimed, and the parent's colour and tick remain to show it.
    world().destroy(object());
}

}  // namespace pp
