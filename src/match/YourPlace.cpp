/*
 * Turns the hero row's height into a place text on the first update, shows and reports it, then
 * retires.
 */
#include "match/YourPlace.h"

#include "scene/TextMesh.h"
#include "services/analytics/Analytics.h"

namespace pp {

std::string YourPlace::placeText(float h) {
    // Exact comparison works because multiples of 0.5 have no rounding error in a float: third
    // place is stored as -1.0. Places 7 to 10 fall through to "-".
    if (h == 0.0f) return "1st";
    if (h == -0.5f) return "2nd";
    if (h == -1.0f) return "3rd";
    if (h == -1.5f) return "4th";
    if (h == -2.0f) return "5th";
    if (h == -2.5f) return "6th";
    return "-";
}

void YourPlace::onUpdate() {
    SceneObject* row = world().find("numHero").get();
    ss = "-";
    if (row && world().find("Hero").exists()) ss = placeText(row->localPosition().y);
    analytics::report("gp_ss-place");
    if (auto* label = gameObject().get<TextMesh>()) label->text = ss;
    enabled = false;  // once, even before the removal takes effect
    world().destroyComponent(this);
}

}  // namespace pp
