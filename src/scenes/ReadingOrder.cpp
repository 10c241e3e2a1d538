#include "scenes/ReadingOrder.h"

#include <algorithm>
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
    ++pass_;
    size_t seen = 0;
    for (ObjectRef c : gameObject().children())
        if (SceneObject* o = c.get()) seen += visit(*o, mirror);
    mirrored_ = mirror;
    if (!mirror)
        placed_.clear();  // all back as laid out: nothing to follow until the language turns again
    else if (placed_.size() > seen)
        std::erase_if(placed_, [&](const auto& e) { return e.second.pass != pass_; });  // gone or moved away
}

void ReadingOrder::placeLeftToRight(SceneObject& o, float x) {
    World& w = o.world();
    for (SceneObject* r = w.resolve(o.parent()); r; r = w.resolve(r->parent()))
        if (auto* order = r->get<ReadingOrder>()) return order->take(o, x);
    vec3 p = o.localPosition();
    p.x = x;
    o.setLocalPosition(p);
}

void ReadingOrder::take(SceneObject& o, float x) {
    vec3 p = o.localPosition();
    p.x = x;
    // not laid out by this root yet (or kept as it is inside something turned): the next pass
    // takes the place as it is written
    if (auto it = placed_.find(o.ref()); it != placed_.end()) {
        it->second.leftToRightX = x;
        it->second.shownX = mirrored_ ? -x : x;
        p.x = it->second.shownX;
    }
    o.setLocalPosition(p);
}

size_t ReadingOrder::visit(SceneObject& o, bool mirror) {
    auto [at, first] = placed_.try_emplace(o.ref());
    Placed& s = at->second;
    vec3 p = o.localPosition();
    if (first || !samePlace(p.x, s.shownX)) s.leftToRightX = p.x;  // new here, or moved by someone else
    s.shownX = mirror ? -s.leftToRightX : s.leftToRightX;
    s.pass = pass_;
    if (s.shownX != p.x) {
        p.x = s.shownX;
        o.setLocalPosition(p);
    }
    if (auto* sprite = o.get<SpriteRenderer>(); sprite && s.spriteTurned != mirror) {
        sprite->sprite = mirroredSprite(sprite->sprite);
        s.spriteTurned = mirror;
    }
    size_t seen = 1;
    if (keepsItsInsides(o)) return seen;
    for (ObjectRef c : o.children())
        if (SceneObject* k = c.get()) seen += visit(*k, mirror);
    return seen;
}

}  // namespace pp::scenes
