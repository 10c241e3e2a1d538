#pragma once
// A scene object: name, tag, layer, active flag, transform hierarchy and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Component.h"
#include "scene/Message.h"
#include "scene/ObjectRef.h"
#include "scene/Types.h"

namespace pp {

class World;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    ObjectRef ref() const { return self_; }
    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Transform. A physics body follows a write at the next physics step: a short move is swept
    // there by velocity, a longer one (past World::kSweepReach) teleports it.
    vec3 localPosition() const { return localPos_; }
    void setLocalPosition(vec3 p);
    quat localRotation() const { return localRot_; }
    void setLocalRotation(quat q);
    vec3 localScale() const { return localScale_; }
    void setLocalScale(vec3 s);
    void setLocalEulerAngles(vec3 d) { setLocalRotation(eulerDegrees(d)); }

    vec3 position() const { return !parent_.gen ? localPos_ : posDirty_ ? positionUnderParent() : worldPos_; }
    void setPosition(vec3 p);
    quat rotation() const { return rotDirty_ ? worldRotation() : worldRot_; }
    void setRotation(quat q);
    vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(vec3 d) { setRotation(eulerDegrees(d)); }
    vec3 lossyScale() const;
    glm::mat4 localToWorld() const;

    vec3 forward() const { return rotation() * vec3(0, 0, 1); }
    vec3 right() const { return rotation() * vec3(1, 0, 0); }
    vec3 up() const { return rotation() * vec3(0, 1, 0); }
    // Moves by delta in the object's own axes (selfSpace) or in world axes.
    void translate(vec3 delta, bool selfSpace = true);
    // Turns by Euler degrees about the object's own axes.
    void rotate(vec3 eulerDeg);
    // Faces a world point (up is world up); a point at the object's own place keeps the facing.
    void lookAt(vec3 target);

    ObjectRef parent() const { return parent_; }
    // keepWorld keeps the world transform; otherwise the local values stay as they are.
    void setParent(ObjectRef parent, bool keepWorld = true);
    const std::vector<ObjectRef>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    ObjectRef child(int i) const;
    ObjectRef findChild(std::string_view name) const;  // direct children, exact name
    bool isDescendantOf(ObjectRef ancestor) const;

    // Components
    template <class T>
    T* get() const {
        if constexpr (requires { T::staticTypeKey(); }) {
            // a concrete class is looked up by exact type; one derived from it is another component
            const void* key = T::staticTypeKey();
            for (auto& c : components_)
                if (c->typeKey() == key && !c->destroyed()) return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : components_)
                if (!c->destroyed())
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // First component of this object or its descendants (active or not) of type T.
    template <class T>
    T* getInChildren() const;
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component* attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Named message to this object's components. Returns whether any component accepted it.
    bool send(std::string_view message, MsgArg arg = {});

    bool kept() const { return kept_; }
    // In the main camera's view (kept for objects with a component that listens for it).
    bool visible() const { return visible_; }
    int32_t bodyIndex() const { return bodyIndex_; }
    uint32_t bodyGeneration() const { return bodyGen_; }

private:
    friend class World;
    SceneObject() = default;
    void markMoved();                 // this object's place or scale changed
    void markTurned();                // its rotation or its ancestry changed
    void writeLocalRotation(quat q);  // an already normalised local rotation
    void refreshActive(bool parentActive);
    vec3 positionUnderParent() const;                 // computes and caches the world position
    quat worldRotation() const;                       // computes and caches the world rotation
    void cleanAncestors(SceneObject* p) const;        // a descendant's matrix or place is clean again
    void cleanTurnedAncestors(SceneObject* p) const;  // a descendant's rotation is clean again

    World* world_ = nullptr;
    ObjectRef self_;
    uint64_t seq_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool kept_ = false;
    bool visible_ = false;
    bool destroyQueued_ = false;
    int rendererCount_ = 0;
    bool watched_ = false;  // has a component that listens for visibility changes
    unsigned listens_ = 0;  // union of its components' hook masks (physics callbacks go only where heard)
    int colliderCount_ = 0;
    int32_t nameSlotPos_ = -1;  // position in its name bucket (O(1) removal)
    int32_t tagSlotPos_ = -1;

    // world matrix, cached until this object or an ancestor moves
    mutable glm::mat4 worldCache_{1};
    mutable bool worldDirty_ = true;
    mutable bool childrenDirty_ = false;   // every descendant's matrix and place are dirty too
    mutable bool childrenTurned_ = false;  // and every descendant's rotation (marking can stop here)
    mutable bool worldIdentity_ = false;   // the cached world matrix is the identity
    // world rotation, cached until this object or an ancestor turns (marked dirty with the matrix)
    mutable quat worldRot_{1, 0, 0, 0};
    mutable bool rotDirty_ = true;
    // world position of an object with a parent, cached the same way
    mutable vec3 worldPos_{0};
    mutable bool posDirty_ = true;

    vec3 localPos_{0};
    quat localRot_{1, 0, 0, 0};
    vec3 localScale_{1};
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    std::vector<std::unique_ptr<Component>> components_;

    // physics body, when the object has colliders
    int32_t bodyIndex_ = -1;
    uint32_t bodyGen_ = 0;
    vec2 bodySynced_{0};  // the planar position the body had after its last sync
    float bodyAngleSynced_ = 0;
    bool bodyOnPlane_ = true;
    bool inBodies_ = false;  // listed among the world's bodies
    bool bodyDynamic_ = false;
    bool bodyStatic_ = false;  // no Rigidbody: the physics step never moves it
    bool bodyDriven_ = false;  // moved by velocity in the current step
    bool bodyRound_ = true;    // only circles: the facing does not matter to the body
};

template <class T>
T* SceneObject::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto& c : children_)
        if (auto* o = c.get())
            if (auto* t = o->getInChildren<T>()) return t;
    return nullptr;
}

}  // namespace pp
