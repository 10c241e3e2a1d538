#pragma once
// Small building blocks shared by the scenes: meshes with bounds, text labels, flat buttons.
#include <string>

#include "scene/SceneBuilder.h"
#include "scene/Types.h"

namespace pp::scenes {

// A mesh renderer with a base colour and bounds of the given size.
ObjectBuilder& mesh(ObjectBuilder& o, const std::string& mesh, Color color, vec3 size = vec3(1));
// A mesh renderer for a prop drawn in the palette's colours for that mesh, with the mesh's own
// bounds (or `size` when given, centred on the object).
ObjectBuilder& prop(ObjectBuilder& o, const std::string& mesh);
ObjectBuilder& prop(ObjectBuilder& o, const std::string& mesh, vec3 size);
// A 3D text label.
ObjectBuilder& label(ObjectBuilder& o, const std::string& text, float size = 0.1f, Color color = {1, 1, 1, 1});
// A flat button panel on the interface layer: a box collider to be hit by pointer rays, a
// sprite, and a label. Tagged "Button" unless told otherwise.
ObjectBuilder button(ObjectBuilder parent, const std::string& name, vec3 at, vec2 size, const std::string& text,
                     const std::string& tag = "Button", bool activatesLater = true);

Color rgb(int hex, float alpha = 1);

}  // namespace pp::scenes
