#pragma once
// Scenery that only dresses a scene: nothing plays with it and it draws no random numbers.
#include "scene/SceneBuilder.h"

namespace pp::scenes {

// A band of trees and pines outside the fence, so the view past the field ends in a wood.
void buildWoods(SceneBuilder& b, float fieldHalf);

// A leader in skin `skin` walking at the head of a few pets in other skins, facing -x, its feet
// at `at` (under `parent`, or at the root when it is none).
void buildParade(SceneBuilder& b, ObjectRef parent, vec3 at, float scale, int skin);

}  // namespace pp::scenes
