#include "match/Bot.h"

#include "base/Log.h"
#include "match/ArrowGUI.h"
#include "match/Controll.h"

namespace pp {

void Bot::onCreate() {
    Hero = world().find("Hero");
    timer = world().random().range(-0.74f, 1.43f);  // spreads the bots' tests over frames
    if (!Arrow.exists()) {
        logError("Bot \"" + gameObject().name() + "\" has no arrow template");
        return;
    }
    SceneObject& self = gameObject();
    ObjectRef arrow = world().clone(Arrow, self.position(), Arrow->rotation());
    if (!arrow.exists()) return;
    arrow->setActive(true);  // the template may be kept inactive
    for (ObjectRef child : arrow->children())
        if (child.exists())
            if (auto* gui = child->get<ArrowGUI>()) gui->Bot = object();
}

void Bot::onUpdate() {
    if (!Hero.exists()) return;
    timer += world().time().deltaTime;
    if (timer <= kStartDelay) return;
    SceneObject& self = gameObject();
    float d = glm::distance(self.position(), Hero->position());
    if (d > kSwitchOut) {
        if (activ) {
            ObjectRef pets = world().find(Controll::petsHolderName(self.name()));
            if (pets.exists()) {
                std::vector<ObjectRef> children = pets->children();  // copy: deactivation may reorder
                for (ObjectRef p : children)
                    if (p.exists()) p->setActive(false);
            }
            self.setTag("Untagged");
        }
        activ = false;
    }
    if (d < kSwitchIn && !activ) {
        self.setTag("MainMinion");
        if (auto* leader = self.get<Controll>()) {
            // same effect as the leader's StartCreateMinion(): shows its pets one per frame
            leader->countPetTemp = 0;
            leader->CreateMinionUpd = true;
        } else {
            logError("Bot \"" + self.name() + "\" has no Controll");
        }
        activ = true;
    }
}

}  // namespace pp
