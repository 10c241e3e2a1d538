#include "menu/WeekReward.h"

#include "base/Log.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "services/ButtonZfix.h"

namespace pp {

namespace {
// The step's optional decorations: the "take" caption of today's step and the tick of a taken one.
void showTake(SceneObject& step) {
    if (ObjectRef take = step.findChild("take"); take.exists())
        if (auto* t = take->get<TextMesh>()) t->enabled = true;
}
void showTick(SceneObject& step) {
    if (ObjectRef holder = step.findChild("claimedMark"); holder.exists())
        if (ObjectRef tick = holder->findChild("claimed"); tick.exists()) tick->setLocalPosition(vec3(0));
}
}  // namespace

int WeekReward::currentStep() {
    int stored = profile().getInt(keys::weekDay);
    return stored >= 1 && stored <= 7 ? stored : 1;
}

void WeekReward::onStart() {
    SceneObject& o = gameObject();
    const std::string& name = o.name();
    int weekDay = currentStep();
    auto* sprite = o.get<SpriteRenderer>();
    if (!sprite) logError("WeekReward: \"" + name + "\" has no sprite to paint");

    if (name == keys::composed("b_day", weekDay)) {
        if (sprite) sprite->color = Color{0, 1, 0, 1};
        o.add<ButtonZfix>();
        showTake(o);
        return;
    }
    // the step digit follows "b_day"; a name without one counts as a step still to come
    int step = name.size() > 5 ? name[5] - '0' : 9;
    if (sprite) sprite->color = step < weekDay ? Color{0, 0, 0, 0.3f} : Color{1, 1, 1, 0.3f};
    if (step < weekDay) showTick(o);
    o.setTag("Untagged");
}

}  // namespace pp
