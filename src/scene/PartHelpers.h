#pragma once
// Small reaches into an object's parts that game code in every layer above needs.
#include <string>
#include <string_view>

#include "scene/AudioSource.h"
#include "scene/SceneObject.h"
#include "scene/TextMesh.h"
#include "scene/World.h"

namespace pp {

// Sets the 3D text of `label`; false when the object is gone or shows no 3D text.
inline bool setText(ObjectRef label, const std::string& text) {
    SceneObject* o = label.get();
    TextMesh* t = o ? o->get<TextMesh>() : nullptr;
    if (t) t->text = text;
    return t != nullptr;
}

// Moves the object dy up in the world (down for a negative dy); nothing when it is gone.
inline void moveUp(ObjectRef obj, float dy) {
    if (SceneObject* o = obj.get()) o->setPosition(o->position() + vec3(0, dy, 0));
}

// Destroys the current world's object of that name; false when there is none.
inline bool destroyNamed(std::string_view name) {
    ObjectRef r = world().find(name);
    if (r.exists()) world().destroy(r);
    return r.exists();
}

// The sound source on `o` or, failing that, on one of its children; null for none.
inline AudioSource* soundOf(SceneObject* o) {
    if (!o) return nullptr;
    if (auto* a = o->get<AudioSource>()) return a;
    return o->getInChildren<AudioSource>();
}

}  // namespace pp
