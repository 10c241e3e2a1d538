#pragma once
// Small reaches into an object's parts that game code in every layer above needs.
#include <string>

#include "scene/AudioSource.h"
#include "scene/SceneObject.h"
#include "scene/TextMesh.h"

namespace pp {

// Sets the 3D text of `label`; false when the object is gone or shows no 3D text.
inline bool setText(ObjectRef label, const std::string& text) {
    SceneObject* o = label.get();
    TextMesh* t = o ? o->get<TextMesh>() : nullptr;
    if (t) t->text = text;
    return t != nullptr;
}

// The sound source on `o` or, failing that, on one of its children; null for none.
inline AudioSource* soundOf(SceneObject* o) {
    if (!o) return nullptr;
    if (auto* a = o->get<AudioSource>()) return a;
    return o->getInChildren<AudioSource>();
}

}  // namespace pp
