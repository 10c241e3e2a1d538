#pragma once
// Generational handle to a scene object: a destroyed object reads as gone everywhere, a stale
// handle can never reach whatever later takes its slot, and a handle resolves in the world it was
// made in, whichever world is current (a handle of a world that is gone reads as gone).
#include <cstdint>
#include <functional>

namespace pp {

class SceneObject;

struct ObjectRef {
    uint32_t slot = 0;
    uint32_t gen = 0;    // 0 is "none"
    uint32_t world = 0;  // the id of the world that made it

    SceneObject* get() const;  // the object, or nullptr once it is destroyed
    bool exists() const { return get() != nullptr; }
    explicit operator bool() const { return exists(); }
    // Use after an exists() test. A missing object is a fault of the caller: a debug build stops
    // there with the call's stack; a release build logs it once per place in the code (the
    // object's last name and where the call was) and goes on with an inert stand-in, so a fault
    // in a caller never crashes the game.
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
