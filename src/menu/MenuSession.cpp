/*
 * Finds or creates the one kept session object and holds its list of new skins free of duplicates.
 */
#include "menu/MenuSession.h"

#include <algorithm>

namespace pp {

MenuSession& MenuSession::get() {
    if (auto* s = world().findComponent<MenuSession>("MenuSession")) return *s;
    ObjectRef o = world().create("MenuSession");
    world().keep(o);
    return o->add<MenuSession>();
}

bool MenuSession::isNew(int skin) const { return std::find(newSkins.begin(), newSkins.end(), skin) != newSkins.end(); }

void MenuSession::markNew(int skin) {
    if (!isNew(skin)) newSkins.push_back(skin);
}

void MenuSession::clearNew(int skin) {
    // Closes the gap and trims the tail; a skin not in the list changes nothing.
    newSkins.erase(std::remove(newSkins.begin(), newSkins.end(), skin), newSkins.end());
}

}  // namespace pp
