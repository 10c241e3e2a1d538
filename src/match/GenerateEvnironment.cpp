#include "match/GenerateEvnironment.h"

#include "base/Log.h"

namespace pp {

void GenerateEvnironment::onStart() {
    timer = 999;  // the first tick comes in the first frame
    if (timerGenerate == 0) timerGenerate = 0.7f;
}

void GenerateEvnironment::onUpdate() {
    timer += world().time().deltaTime;
    if (timer > timerGenerate) {
        timer = 0;
        if (doit && world().overlapsStanding(object())) doit = false;  // what stands in it sends no events
        if (doit) {
            Generate();
            doit = false;
        } else {
            doit = true;
        }
    }
}

void GenerateEvnironment::Generate() {
    int a = world().random().range(0, 1);
    if (miniEnv) a = world().random().range(0, 4);  // drawn after the plain pick, which it replaces
    int n = int(Objects.size());
    if (n == 0) {
        logError("scenery generator \"" + gameObject().name() + "\" has no templates");
        return;
    }
    // with a single template every pick is element 0
    int index = (a == 0 || n < 2) ? 0 : world().random().range(1, n - 1);
    ObjectRef templ = Objects[size_t(index)];
    if (!templ.exists()) {
        logError("scenery generator \"" + gameObject().name() + "\" lacks template " + std::to_string(index));
        return;
    }
    ObjectRef o = world().clone(templ, gameObject().position(), templ->rotation());
    if (o.exists()) o->translate(vec3(0, 2, 0), false);
}

}  // namespace pp
