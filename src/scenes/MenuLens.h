#pragma once
// On the menu's camera: a screen turned on its side shows the menu larger, as the same screen held
// upright would, by narrowing the camera's field of view. Its pages are then laid out across
// (each part's EdgeAnchor `across`), which takes a page area of kAcross: the lens stays wide
// enough to show all of it, so on such a screen the menu may read a little smaller than upright.
#include "scene/World.h"

namespace pp::scenes {

class MenuLens : public ComponentOf<MenuLens> {
public:
    static constexpr const char* kName = "MenuLens";
    void onStart() override { fit(); }
    void onLateUpdate() override { fit(); }

    // How many times larger than a 9:16 column fitted to the screen's height the menu is drawn.
    static float scaleFor(vec2 screen);
    // The page area (page units, as laid out for 9:16 at the design field) the across layout takes.
    static constexpr vec2 kAcross{13.4f, 7.7f};
    static constexpr float kDesignFov = 60;

private:
    void fit();
};

}  // namespace pp::scenes
