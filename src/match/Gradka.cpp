#include "match/Gradka.h"

#include "base/Log.h"
#include "scene/MeshRenderer.h"

namespace pp {

std::string Gradka::bedName(int n) { return "gradkaEmpty (" + std::to_string(n) + ")"; }

void Gradka::onStart() {
    for (ObjectRef c : gameObject().children()) grad = c;  // the last child wins
    if (!grad.exists()) {
        logError("garden bed \"" + gameObject().name() + "\" has no holder child");
        return;
    }
    if (auto* mr = grad->get<MeshRenderer>()) mr->enabled = false;
}

void Gradka::onBecameVisible() {
    startTimer = false;
    timer = 0;
    if (cleared) putOutFood();
}

void Gradka::putOutFood() {
    int k = world().random().range(0, 2);
    if (!grad.exists()) {
        logError("garden bed \"" + gameObject().name() + "\" has no holder child");
        return;
    }
    if (k >= int(food.size()) || !food[size_t(k)].exists()) {
        logError("garden bed \"" + gameObject().name() + "\" lacks food set " + std::to_string(k));
        return;  // stays cleared: a later look may draw a set that exists
    }
    ObjectRef templ = food[size_t(k)];
    ObjectRef set = world().clone(templ, gameObject().position(), templ->rotation(), grad);
    if (!set.exists()) return;
    int m = world().random().range(0, 3);
    // Quarter turns: m = 3 gives 270 degrees.
    set->rotate(vec3(0, 90.0f * float(m), 0));
    cleared = false;
}

void Gradka::onBecameInvisible() {
    // An empty bed needs no clock; it waits for the next sighting.
    if (!cleared) startTimer = true;
}

void Gradka::onUpdate() {
    if (!startTimer) return;
    timer += world().time().deltaTime;
    if (timer > kClearAfter) {
        cleared = true;
        if (grad.exists())
            for (ObjectRef c : grad->children()) world().destroy(c);
        startTimer = false;
    }
}

}  // namespace pp
