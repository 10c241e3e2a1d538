/*
 * Points an arrow at one bot. onStart() puts the direction marker on the hero, hangs the arrow's
 * root on the main camera and gives the sprite and the bot the same random colour. onUpdate() then
 * turns the marker to the bot, copies its yaw to the arrow, and moves the root out of view while
 * the bot is on the screen. When the bot is gone, the root is destroyed.
 */
#include "match/ArrowGUI.h"

#include "base/Log.h"
#include "scene/SpriteRenderer.h"

namespace pp {

ObjectRef ArrowGUI::root() const {
    ObjectRef p = gameObject().parent();
    return p.exists() ? p : object();
}

void ArrowGUI::onStart() {
    if (Bot.isNone()) return;  // the template itself: only its clones point at a bot
    // With a delay of 2.2, the arrow is first placed between 1.08 and 3.19 seconds after the
    // start.
    timer = world().random().range(-0.99f, 1.12f);
    Hero = world().find("Hero");
    if (metka.exists() && Hero.exists()) {
        metka->setPosition(Hero->position());
        metka->setParent(Hero);
    } else if (!Hero.exists()) {
        logError("ArrowGUI: no \"Hero\"");
    }
    ObjectRef r = root();
    ObjectRef cam = world().mainCamera();
    if (cam.exists()) {
        r->setPosition(cam->position());
        r->setParent(cam);
        r->setLocalRotation(quat(1, 0, 0, 0));
    } else {
        logError("ArrowGUI: no main camera");
    }
    float red = world().random().range(0.01f, 0.79f);
    float green = world().random().range(0.01f, 0.79f);
    float blue = world().random().range(0.01f, 0.79f);
    if (sprite.exists())
        if (auto* s = sprite->get<SpriteRenderer>()) s->color = Color{red, green, blue, 0.82f};
    if (Bot.exists())
        world().send(Bot, "SetColorPets", Color{red, green, blue, 0.7f});
    else
        logError("ArrowGUI: no bot to colour");
}

// A leader the player can already see needs no arrow, whatever the screen's shape.
bool ArrowGUI::onScreen(vec3 at) const {
    vec2 size = world().screenSize();
    vec2 p = world().worldToScreen(at);
    // A screen without a size counts as not showing the bot, so the arrow stays.
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y && size.x > 0 && size.y > 0;
}

void ArrowGUI::onUpdate() {
    if (Bot.isNone()) return;  // the template itself
    SceneObject* marker = metka.get();
    if (!marker) return;  // the hero is gone
    SceneObject* bot = Bot.get();
    if (!bot) {
        world().destroy(root());
        return;
    }
    const vec3 botAt = bot->position();
    marker->lookAt(botAt);  // keeps its facing at zero distance
    // The marker's turn about the vertical axis becomes a turn about z in the arrow's own plane,
    // with the sign reversed.
    gameObject().setLocalEulerAngles(vec3(0, 0, -yawDegrees(marker->rotation())));
    timer += world().time().deltaTime;
    if (timer > kStartDelay && Hero.exists()) root()->setLocalPosition(onScreen(botAt) ? kHidden : vec3(0));
}

}  // namespace pp
