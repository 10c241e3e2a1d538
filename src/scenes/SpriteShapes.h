#pragma once
// The look of every sprite and particle effect name the scenes use, as signed-distance shapes
// and bursts (the game ships no image files), and the light over its world.
#include <string>

#include "platform/render/ShapeStyle.h"

namespace pp::scenes {

render::ShapeStyle spriteShape(const std::string& sprite);
render::EffectLook effectLook(const std::string& effect);
render::Lighting lighting();

}  // namespace pp::scenes
