#pragma once
// Components: the behaviour on scene objects. Hooks run in the order written at World::frame().
#include <memory>
#include <string>
#include <type_traits>

#include "scene/Fields.h"
#include "scene/Message.h"
#include "scene/ObjectRef.h"

namespace pp {

class SceneObject;
class World;
class Renderer;
class Camera;
class Collider;
class CircleCollider;
class BoxCollider;
class Rigidbody;

// What a contact or trigger callback receives.
struct Contact {
    ObjectRef other;          // the touching object (may have been destroyed since the step)
    ObjectRef otherCollider;  // the object that owns the touched collider
};

enum Hook : unsigned {
    kHookFixed = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLate = 1u << 2,
    kHookStart = 1u << 3,
    kHookVisibility = 1u << 4,
    kHookTriggerEnter = 1u << 5,
    kHookTriggerStay = 1u << 6,
    kHookContact = 1u << 7,
};

// The base classes the world keeps count of, known from a component's class without a cast.
enum Kind : unsigned {
    kKindRenderer = 1u << 0,
    kKindCamera = 1u << 1,
    kKindCollider = 1u << 2,
    kKindCircle = 1u << 3,
    kKindBox = 1u << 4,
    kKindRigidbody = 1u << 5,
};

class Component {
public:
    virtual ~Component() = default;

    virtual const char* className() const = 0;
    virtual std::unique_ptr<Component> cloneComponent() const = 0;
    virtual const MessageTable& messageTable() const = 0;
    virtual unsigned hooks() const = 0;
    virtual const void* typeKey() const = 0;  // one address per concrete class: fast exact lookups
    virtual unsigned kinds() const = 0;
    virtual void fields(FieldVisitor&) {}

    // creation: when the object is created or cloned (all parts exist already)
    virtual void onCreate() {}
    // first enable: before the component's first per-frame step
    virtual void onStart() {}
    virtual void onFixedStep() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    // Visibility, contacts and triggers reach disabled components too (a sleeping farmer
    // still catches what touches it and wakes when seen).
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}

    bool enabled = true;

    ObjectRef object() const { return owner_; }
    SceneObject& gameObject() const;  // the owner (alive as long as this component is)
    bool started() const { return started_; }
    bool destroyed() const { return dead_; }

protected:
    Component() = default;
    Component(const Component& o) : enabled(o.enabled) {}
    Component& operator=(const Component&) = delete;

private:
    friend class World;
    friend class SceneObject;
    ObjectRef owner_;
    SceneObject* ownerPtr_ = nullptr;  // valid for the component's whole life: it dies with its object
    bool created_ = false;
    bool started_ = false;
    bool dead_ = false;
    bool startQueued_ = false;
    unsigned kinds_ = 0;                       // kinds(), kept when attached
    int32_t hookIndex_[4] = {-1, -1, -1, -1};  // place in the world's update, late and fixed lists and its walkers
};

namespace detail {
template <class D>
constexpr bool overrides_update = !std::is_same_v<decltype(&D::onUpdate), void (Component::*)()>;
template <class D>
constexpr bool overrides_late = !std::is_same_v<decltype(&D::onLateUpdate), void (Component::*)()>;
template <class D>
constexpr bool overrides_fixed = !std::is_same_v<decltype(&D::onFixedStep), void (Component::*)()>;
template <class D>
constexpr bool overrides_start = !std::is_same_v<decltype(&D::onStart), void (Component::*)()>;
template <class D>
constexpr bool overrides_trigger_enter =
    !std::is_same_v<decltype(&D::onTriggerEnter), void (Component::*)(const Contact&)>;
template <class D>
constexpr bool overrides_trigger_stay =
    !std::is_same_v<decltype(&D::onTriggerStay), void (Component::*)(const Contact&)>;
template <class D>
constexpr bool overrides_contact = !std::is_same_v<decltype(&D::onContactBegin), void (Component::*)(const Contact&)>;
template <class D>
constexpr bool overrides_visibility = !std::is_same_v<decltype(&D::onBecameVisible), void (Component::*)()> ||
                                      !std::is_same_v<decltype(&D::onBecameInvisible), void (Component::*)()>;
}  // namespace detail

// Base of every concrete component: copying for clones, the message table and the hook mask
// come from the class itself. A class declares
//   static constexpr const char* kName = "ClassName";
//   static void messages(MessageTable& t) { t.on("Name", &Class::Method); }   (optional)
//   void fields(FieldVisitor& v) override { v("field", field); ... }            (optional)
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    const char* className() const override { return Derived::kName; }
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const MessageTable& messageTable() const override {
        static const MessageTable table = [] {
            MessageTable t;
            if constexpr (requires(MessageTable & m) { Derived::messages(m); }) Derived::messages(t);
            return t;
        }();
        return table;
    }
    static const void* staticTypeKey() {
        static const char key = 0;
        return &key;
    }
    const void* typeKey() const override { return staticTypeKey(); }
    unsigned kinds() const override {
        return (std::is_base_of_v<Renderer, Derived> ? kKindRenderer : 0u) |
               (std::is_base_of_v<Camera, Derived> ? kKindCamera : 0u) |
               (std::is_base_of_v<Collider, Derived> ? kKindCollider : 0u) |
               (std::is_base_of_v<CircleCollider, Derived> ? kKindCircle : 0u) |
               (std::is_base_of_v<BoxCollider, Derived> ? kKindBox : 0u) |
               (std::is_base_of_v<Rigidbody, Derived> ? kKindRigidbody : 0u);
    }
    unsigned hooks() const override {
        return (detail::overrides_fixed<Derived> ? kHookFixed : 0u) |
               (detail::overrides_update<Derived> ? kHookUpdate : 0u) |
               (detail::overrides_late<Derived> ? kHookLate : 0u) |
               (detail::overrides_start<Derived> ? kHookStart : 0u) |
               (detail::overrides_visibility<Derived> ? kHookVisibility : 0u) |
               (detail::overrides_trigger_enter<Derived> ? kHookTriggerEnter : 0u) |
               (detail::overrides_trigger_stay<Derived> ? kHookTriggerStay : 0u) |
               (detail::overrides_contact<Derived> ? kHookContact : 0u);
    }
};

}  // namespace pp
