#pragma once
// Small helpers the menu controller's files share: finding the menu scene's named objects and
// showing, moving, colouring and captioning them. A missing object is logged and skipped.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ParseInt.h"
#include "scene/Parked.h"
#include "scene/World.h"

namespace pp::menuui {

inline constexpr vec3 kShown{0, 0, 0};
inline constexpr vec3 kHidden = kParkedUp;
inline constexpr Color kTabDim{1, 1, 1, 0.12f};
inline constexpr Color kFull{1, 1, 1, 1};
inline constexpr Color kShortOfGold{0.78f, 0.78f, 0.78f, 1};  // a buy button the gold does not reach

// A named object the menu scene is expected to hold; a missing one is logged and skipped.
ObjectRef need(std::string_view name);
void setText(std::string_view name, const std::string& text);
void setColor(ObjectRef r, Color c);
void setLocal(std::string_view name, vec3 p);
// The shared `moveUp` and `destroyNamed` (scene/PartHelpers.h), a missing object logged.
void moveUp(std::string_view name, float dy);
// Shows or hides everything drawn on the object and its children (they stay where they are).
void setDrawn(ObjectRef r, bool drawn);
// Of a button's two captions, draws `shown` and hides `hidden` (a button with one has nothing to switch).
void switchCaption(ObjectRef button, const char* shown, const char* hidden);
void destroyNamed(std::string_view name);
void destroyChildren(ObjectRef parent);
// Moves the menu camera to the page at x (0 is the home page).
void placeCamera(float x);
void openLink(const std::string& url, const char* what);

}  // namespace pp::menuui
