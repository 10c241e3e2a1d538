#include "menu/MenuObjects.h"

#include "base/Log.h"
#include "menu/MainMenu.h"
#include "platform/WebOpener.h"
#include "scene/PartHelpers.h"
#include "scene/Renderer.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"

namespace pp::menuui {

namespace {
void logMissing(std::string_view name) { logError("MainMenu: no \"" + std::string(name) + "\" in the scene"); }
}  // namespace

ObjectRef need(std::string_view name) {
    ObjectRef r = world().find(name);
    if (!r.exists()) logMissing(name);
    return r;
}

void setText(std::string_view name, const std::string& text) {
    ObjectRef r = need(name);
    if (r.exists() && !setText(r, text)) logError("MainMenu: \"" + std::string(name) + "\" has no 3D text");
}

void setColor(ObjectRef r, Color c) {
    if (!r.exists()) return;
    if (auto* s = r->get<SpriteRenderer>())
        s->color = c;
    else
        logError("MainMenu: \"" + r->name() + "\" has no sprite");
}

void setLocal(std::string_view name, vec3 p) {
    ObjectRef r = need(name);
    if (r.exists()) r->setLocalPosition(p);
}

void moveUp(std::string_view name, float dy) { pp::moveUp(need(name), dy); }

// Recurses through the whole subtree and overwrites each renderer's own flag, so showing again
// also turns on renderers that were off before the hide.
void setDrawn(ObjectRef r, bool drawn) {
    if (!r.exists()) return;
    for (const auto& c : r->components())
        if (auto* rd = dynamic_cast<Renderer*>(c.get())) rd->enabled = drawn;
    for (ObjectRef k : r->children()) setDrawn(k, drawn);
}

void switchCaption(ObjectRef button, const char* shown, const char* hidden) {
    if (!button.exists()) return;
    ObjectRef on = button->findChild(shown), off = button->findChild(hidden);
    // Both captions must be found before either changes, otherwise a button with a single caption
    // could lose it.
    if (!on.exists() || !off.exists()) return;
    if (auto* t = on->get<TextMesh>()) t->enabled = true;
    if (auto* t = off->get<TextMesh>()) t->enabled = false;
}

void destroyNamed(std::string_view name) {
    if (!pp::destroyNamed(name)) logMissing(name);
}

void destroyChildren(ObjectRef parent) {
    if (!parent.exists()) return;
    // The loop runs over its own list, so destroying a child cannot disturb the iteration.
    std::vector<ObjectRef> kids = parent->children();
    for (ObjectRef k : kids) world().destroy(k);
}

void placeCamera(float x) {
    ObjectRef cam = world().mainCamera();
    if (cam.exists())
        cam->setPosition(vec3(x, MainMenu::kCameraY, MainMenu::kCameraZ));
    else
        logError("MainMenu: no main camera to move");
}

void openLink(const std::string& url, const char* what) {
    if (!web::openUrl(url))
        logError(std::string("MainMenu: the ") + what + " address \"" + url + "\" cannot be opened");
}

}  // namespace pp::menuui
