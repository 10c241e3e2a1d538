/*
 * Feeds the leader behind the first accepted contact, then replaces the item with an effect, a
 * "+1" label and a sound. A pet passes the food on through EatFood(), while a leader scores
 * directly.
 */
#include "match/OnFood.h"

#include "base/Log.h"
#include "match/Controll.h"
#include "match/Minion.h"
#include "scene/AudioSource.h"

namespace pp {

void OnFood::onTriggerEnter(const Contact& c) {
    if (eaten_) return;
    SceneObject* other = c.other.get();
    if (!other) return;
    if (other->compareTag("Minion")) {
        auto* pet = other->get<Minion>();
        if (!pet || !pet->Hero.exists()) return;  // a pet without a leader collects nothing
        pet->EatFood();
    } else if (other->compareTag("MainMinion")) {
        auto* leader = other->get<Controll>();
        if (!leader) {
            logError("leader \"" + other->name() + "\" has no Controll");
            return;
        }
        leader->SetScore(20);
    } else {
        return;
    }
    // Set only once an eater is accepted, so a pet without a leader or an unrelated object leaves
    // the food for the next contact.
    eaten_ = true;

    SceneObject& self = gameObject();
    // The code below still reads self for its position, so it relies on the object outliving this
    // call.
    world().destroy(object());
    if (effect.exists()) world().clone(effect, self.position(), effect->rotation());
    ObjectRef label = world().find("textCountPet");
    if (label.exists()) {
        ObjectRef clone = world().clone(label, self.position() + vec3(0, 1.5f, 0), label->rotation());
        // The clone's countdown starts with this message.
        if (clone.exists()) clone->send("startText", std::string("+1"));
    } else {
        logError("no \"textCountPet\" for the food label");
    }
    SceneObject* cam = world().mainCamera().get();
    AudioSource* sound = cam ? cam->get<AudioSource>() : nullptr;
    if (sound)
        sound->play();
    else
        logError("main camera has no eating sound");
}

}  // namespace pp
