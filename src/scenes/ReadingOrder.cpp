#include "scenes/ReadingOrder.h"

#include <cmath>

#include "platform/Device.h"
#include "scene/MeshRenderer.h"
#include "scene/SpriteRenderer.h"

namespace pp::scenes {

namespace {

// A place read back after a move through world space (a parent's inverse) may differ from the
// one written in its last bits: that is no move.
bool samePlace(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b)); }

// 3D content moves as a whole: its insides keep their own arrangement.
bool keepsItsInsides(const SceneObject& o) {
    return o.get<MeshRenderer>() != nullptr || std::abs(o.localRotation().w) < 1 - 1e-6f;
}

}  // namespace

bool ReadingOrder::rightToLeft(const std::string& language) {
    return language == "ar";  // of the game's six languages, the one read right to left
}

const std::string& ReadingOrder::mirroredSprite(const std::string& sprite) {
    static const std::unordered_map<std::string, std::string> twins = {{"arrow_left", "arrow_right"},
                                                                       {"arrow_right", "arrow_left"}};
    auto it = twins.find(sprite);
    return it == twins.end() ? sprite : it->second;
}

void ReadingOrder::place() {
    const bool mirror = rightToLeft(device::language());
    if (!mirror && !mirrored_) return;  // laid out left to right, as built
    std::unordered_map<ObjectRef, Placed> next;
    next.reserve(placed_.size());
    for (ObjectRef c : gameObject().children())
        if (SceneObject* o = c.get()) visit(*o, mirror, next);
    placed_ = mirror ? std::move(next) : std::unordered_map<ObjectRef, Placed>{};
    mirrored_ = mirror;
}

void ReadingOrder::visit(SceneObject& o, bool mirror, std::unordered_map<ObjectRef, Placed>& next) {
    Placed s;
    auto was = placed_.find(o.ref());
    vec3 p = o.localPosition();
    const bool moved = was == placed_.end() || !samePlace(p.x, was->second.shownX);
    s.leftToRightX = moved ? p.x : was->second.leftToRightX;
    s.shownX = mirror ? -s.leftToRightX : s.leftToRightX;
    if (s.shownX != p.x) {
        p.x = s.shownX;
        o.setLocalPosition(p);
    }
    if (auto* sprite = o.get<SpriteRenderer>()) {
        const bool turned = was != placed_.end() && was->second.spriteTurned;
        if (turned != mirror) sprite->sprite = mirroredSprite(sprite->sprite);
        s.spriteTurned = mirror;
    }
    next[o.ref()] = s;
    if (keepsItsInsides(o)) return;
    for (ObjectRef c : o.children())
        if (SceneObject* k = c.get()) visit(*k, mirror, next);
}

}  // namespace pp::scenes
