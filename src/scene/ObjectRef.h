#pragma once
// Generational handle to a scene object: a destroyed object reads as gone everywhere and a
// stale handle can never reach whatever later takes its slot.
#include <cstdint>
#include <functional>

namespace pp {

class SceneObject;

struct ObjectRef {
    uint32_t slot = 0;
    uint32_t gen = 0;  // 0 is "none"

    SceneObject* get() const;  // the object, or nullptr once it is destroyed
    bool exists() const { return get() != nullptr; }
    explicit operator bool() const { return exists(); }
    // Use after an exists() test. A missing object yields an inert stand-in and one log line,
    // so a fault in a caller never crashes the game.
    SceneObject* operator->() const;
    bool operator==(const ObjectRef&) const = default;
    bool isNone() const { return gen == 0; }
};

}  // namespace pp

template <>
struct std::hash<pp::ObjectRef> {
    size_t operator()(const pp::ObjectRef& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.gen) << 32) | r.slot);
    }
};
