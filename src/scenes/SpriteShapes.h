#pragma once
// The look of every sprite and particle effect name the scenes use, as signed-distance shapes
// and bursts (the game ships no image files), and the light over its world.
#include <string>
#include <vector>

#include "platform/render/ShapeStyle.h"

namespace pp::scenes {

render::ShapeStyle spriteShape(const std::string& sprite);
render::EffectLook effectLook(const std::string& effect);
render::Lighting lighting();
// The shapes of the game's icons (paw, coin, bolt, ...), which the renderer builds into its
// shader. To add one: append a name and its distance statements to the list in SpriteShapes.cpp
// and name its kind (`icon("name")` there) in the sprite and effect tables.
const std::vector<render::CustomShape>& customShapes();

}  // namespace pp::scenes
