#pragma once
// What the menu remembers for the rest of the app's run, across scene loads, but never stores:
// the skins gained in this run and not yet selected (they say "New!"), and the gold the counter
// showed when the menu was last left (gold earned in between is then seen arriving). It lives on
// the kept object "MenuSession", made by the first menu that asks for it.
#include <vector>

#include "scene/World.h"

namespace pp {

class MenuSession : public ComponentOf<MenuSession> {
public:
    static constexpr const char* kName = "MenuSession";
    void fields(FieldVisitor& v) override { v("newSkins", newSkins)("shownGold", shownGold)("goldShown", goldShown); }

    std::vector<int> newSkins;  // skin indices gained and not yet selected
    int shownGold = 0;          // the counter's value when the menu was last seen
    bool goldShown = false;     // false until a menu has shown the gold once

    // The one session of this world, made and kept on first use.
    static MenuSession& get();

    bool isNew(int skin) const;
    void markNew(int skin);
    void clearNew(int skin);
};

}  // namespace pp
