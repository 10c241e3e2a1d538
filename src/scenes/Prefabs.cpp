/*
 * Adds ready-filled components to an object being built and hands back a builder so that calls can
 * be chained. A button combines these pieces: a new child object with a collider and a sprite of
 * the same size and, when it has text, a further child carrying the label.
 */
#include "scenes/Prefabs.h"

#include "scenes/LabelFit.h"

#include "scene/BoxCollider.h"
#include "scene/MeshRenderer.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scenes/Meshes.h"
#include "services/ButtonActiveTimer.h"

namespace pp::scenes {

Color rgb(int hex, float alpha) {
    return Color{float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f, float(hex & 0xff) / 255.0f,
                 alpha};
}

ObjectBuilder& mesh(ObjectBuilder& o, const std::string& m, Color color, vec3 size) {
    o.add<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = m;
        r.materials = {Material{m, color}};
        r.boundsSize = size;
    });
    return o;
}

ObjectBuilder& prop(ObjectBuilder& o, const std::string& m) {
    o.add<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = m;
        r.materials = meshMaterials(m);
        // A mesh missing from the colour table still gets one material, named after the mesh, with
        // Color's default value.
        if (r.materials.empty()) r.materials = {Material{m, Color{}}};
        meshBounds(m, r.boundsCenter, r.boundsSize);
    });
    return o;
}

ObjectBuilder& prop(ObjectBuilder& o, const std::string& m, vec3 size) {
    prop(o, m);
    // Runs after the plain prop() so that the given size replaces the bounds looked up there.
    if (auto* r = o.obj().get<MeshRenderer>()) {
        r->boundsCenter = vec3(0);
        r->boundsSize = size;
    }
    return o;
}

ObjectBuilder& label(ObjectBuilder& o, const std::string& text, float size, Color color) {
    o.add<TextMesh>([&](TextMesh& t) {
        t.text = text;
        t.characterSize = size;
        t.color = color;
        // Estimated, not measured: "Play" at size 0.1 gets a box 0.5 wide and 0.2 high. The extra
        // one keeps the width above zero for an empty text.
        t.boundsSize = vec3(size * float(text.size() + 1), size * 2, 0.01f);
    });
    return o;
}

ObjectBuilder button(ObjectBuilder parent, const std::string& name, vec3 at, vec2 size, const std::string& text,
                     const std::string& tag, bool activatesLater) {
    ObjectBuilder b = parent.child(name);
    b.tag(tag).layer(World::kLayerUI).at(at);
    b.add<BoxCollider>([&](BoxCollider& c) { c.size = vec3(size.x, size.y, 0.02f); });
    b.add<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = "button";
        s.color = rgb(0xffb300);
        s.boundsSize = vec3(size, 0.02f);
    });
    if (activatesLater) b.add<ButtonActiveTimer>();
    if (!text.empty()) {
        ObjectBuilder t = b.child("label");
        // Half the panel's 0.02 depth, which puts the text on its face towards negative z.
        t.layer(World::kLayerUI).at({0, 0, -0.01f});
        label(t, text, kCaptionSize * size.y, Color{0.1f, 0.1f, 0.1f, 1});
        fitCaption(t, size);
    }
    return b;
}

}  // namespace pp::scenes
