#include "scene/SceneObject.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "base/Log.h"
#include "scene/World.h"

namespace pp {

SceneObject& Component::gameObject() const { return *ownerPtr_; }

namespace {
// The last result of a function of two rotations, kept with its exact inputs: a crowd's pets
// all turn to their leader under the same container, one after another, so the work is done
// once per crowd instead of once per pet.
struct TurnMemo {
    quat a, b, result;
    bool valid = false;

    template <class F>
    quat operator()(const quat& x, const quat& y, F&& compute) {
        if (!valid || !sameBits(a, x) || !sameBits(b, y)) {
            a = x;
            b = y;
            result = compute(x, y);
            valid = true;
        }
        return result;
    }
};
thread_local TurnMemo tLocalTurn;  // world rotation x, wanted world rotation y -> local rotation
thread_local TurnMemo tWorldTurn;  // parent's world rotation x, local rotation y -> world rotation

quat localTurn(const quat& parent, const quat& wanted) { return glm::normalize(glm::conjugate(parent) * wanted); }
quat worldTurn(const quat& parent, const quat& local) { return parent * local; }
}  // namespace

void SceneObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    world_->onRenamed(*this, old);
}

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->onRetagged(*this, old);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SceneObject* p = world_->resolve(parent_);
    refreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed) world_->onActiveChanged(*this);
    for (auto& c : children_)
        if (auto* o = world_->resolve(c)) o->refreshActive(now);
}

// A move (place or scale) leaves every rotation as it was; a turn or a new parent changes them all.
// Children that are all dirty already are not visited: a pet moved every frame never touches its
// parts, whose world matrices nobody reads.
void SceneObject::markMoved() {
    worldDirty_ = true;
    posDirty_ = true;
    if (childrenDirty_) return;
    for (auto& c : children_)
        if (auto* o = world_->resolve(c)) o->markMoved();
    childrenDirty_ = true;
}

void SceneObject::markTurned() {
    worldDirty_ = true;
    posDirty_ = true;
    rotDirty_ = true;
    if (childrenDirty_ && childrenTurned_) return;
    for (auto& c : children_)
        if (auto* o = world_->resolve(c)) o->markTurned();
    childrenDirty_ = true;
    childrenTurned_ = true;
}

void SceneObject::setLocalPosition(vec3 p) {
    if (sameBits(localPos_, p)) return;
    localPos_ = p;
    markMoved();
}
void SceneObject::setLocalRotation(quat q) { writeLocalRotation(glm::normalize(q)); }
void SceneObject::writeLocalRotation(quat q) {
    if (sameBits(localRot_, q)) return;
    localRot_ = q;
    markTurned();
}
void SceneObject::setLocalScale(vec3 s) {
    if (sameBits(localScale_, s)) return;
    localScale_ = s;
    markMoved();
}

glm::mat4 SceneObject::localToWorld() const {
    if (!worldDirty_) return worldCache_;
    glm::mat4 m = glm::mat4_cast(localRot_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPos_, 1);
    SceneObject* p = world_->resolve(parent_);
    if (p) {
        glm::mat4 pm = p->localToWorld();
        if (!p->worldIdentity_) m = pm * m;  // containers at the origin need no product
    }
    worldCache_ = m;
    worldIdentity_ = m == glm::mat4(1);
    worldDirty_ = false;
    cleanAncestors(p);
    return m;
}

// This one is clean now: its ancestors can no longer skip their children when they are marked.
void SceneObject::cleanAncestors(SceneObject* p) const {
    for (; p && p->childrenDirty_; p = world_->resolve(p->parent_)) p->childrenDirty_ = false;
}
void SceneObject::cleanTurnedAncestors(SceneObject* p) const {
    for (; p && p->childrenTurned_; p = world_->resolve(p->parent_)) p->childrenTurned_ = false;
}

vec3 SceneObject::positionUnderParent() const {
    // under a container at the origin (a crowd's pets) the world position is the local one, as
    // the matrix would give it, without building the matrix
    if (SceneObject* p = world_->resolve(parent_); p && !p->worldDirty_ && p->worldIdentity_) {
        worldPos_ = localPos_;
        cleanAncestors(p);
    } else if (p) {
        // the last column of the world matrix, summed as the matrix product sums it, without
        // building this object's own matrix
        const glm::mat4& pm = p->localToWorld();
        worldPos_ = p->worldIdentity_
                        ? localPos_
                        : vec3(pm[0] * localPos_.x + pm[1] * localPos_.y + pm[2] * localPos_.z + pm[3] * 1.0f);
        cleanAncestors(p);
    } else {
        worldPos_ = vec3(localToWorld()[3]);  // a parent that is gone reads as none
    }
    posDirty_ = false;
    return worldPos_;
}

void SceneObject::setPosition(vec3 pos) {
    if (auto* p = world_->resolve(parent_); p && !p->worldDirty_ && p->worldIdentity_) {
        setLocalPosition(pos);  // under a container at the origin, as below, without copying its matrix
        worldPos_ = pos;        // which is then the world position, as positionUnderParent() would give it
        posDirty_ = false;
        cleanAncestors(p);
    } else if (p) {
        const glm::mat4& m = p->localToWorld();
        // containers at the origin are common (a crowd's pets): no inverse needed there
        setLocalPosition(m == glm::mat4(1) ? pos : vec3(glm::affineInverse(m) * glm::vec4(pos, 1)));
    } else {
        setLocalPosition(pos);
    }
}

quat SceneObject::worldRotation() const {
    SceneObject* p = world_->resolve(parent_);
    worldRot_ = p ? tWorldTurn(p->rotation(), localRot_, worldTurn) : localRot_;
    rotDirty_ = false;
    cleanTurnedAncestors(p);
    return worldRot_;
}

// The world rotation is kept at once: a facing set is mostly read back soon (a pet's next step,
// the yaw of a look), and the parent's turn is at hand here.
void SceneObject::setRotation(quat q) {
    if (auto* p = world_->resolve(parent_)) {
        const quat pr = p->rotation();
        writeLocalRotation(tLocalTurn(pr, q, localTurn));
        worldRot_ = tWorldTurn(pr, localRot_, worldTurn);
        cleanTurnedAncestors(p);
    } else {
        writeLocalRotation(glm::normalize(q));
        worldRot_ = localRot_;
    }
    rotDirty_ = false;
}

vec3 SceneObject::lossyScale() const {
    if (auto* p = world_->resolve(parent_)) return p->lossyScale() * localScale_;
    return localScale_;
}

void SceneObject::translate(vec3 delta, bool selfSpace) {
    setPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void SceneObject::rotate(vec3 eulerDeg) { setLocalRotation(localRot_ * eulerDegrees(eulerDeg)); }

void SceneObject::lookAt(vec3 target) {
    vec3 d = target - position();
    float len = glm::length(d);
    if (!(len > 1e-6f)) return;  // no direction: keep the facing (never a NaN)
    d /= len;
    vec3 up(0, 1, 0);
    if (std::abs(glm::dot(d, up)) > 0.9999f) up = vec3(0, 0, 1);
    setRotation(glm::quatLookAtLH(d, up));
}

void SceneObject::setParent(ObjectRef parent, bool keepWorld) {
    SceneObject* np = world_->resolve(parent);
    if (np == this || (np && np->isDescendantOf(self_))) {
        logError("cannot make \"" + name_ + "\" a child of its own descendant");
        return;
    }
    vec3 wp = position();
    quat wr = rotation();
    vec3 ws = lossyScale();
    if (auto* old = world_->resolve(parent_)) {
        auto& ch = old->children_;
        for (size_t i = 0; i < ch.size(); ++i)
            if (ch[i] == self_) {
                ch.erase(ch.begin() + long(i));
                break;
            }
    }
    parent_ = np ? parent : ObjectRef{};
    if (np) np->children_.push_back(self_);
    childrenDirty_ = false;  // force the walk: the whole subtree has a new ancestry
    childrenTurned_ = false;
    markTurned();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        vec3 ps = np ? np->lossyScale() : vec3(1);
        localScale_ =
            vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    markTurned();
    refreshActive(np ? np->activeInHierarchy_ : true);
}

ObjectRef SceneObject::child(int i) const {
    if (i < 0 || i >= int(children_.size())) return {};
    return children_[size_t(i)];
}

ObjectRef SceneObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (auto* o = world_->resolve(c); o && o->name_ == name) return c;
    return {};
}

bool SceneObject::isDescendantOf(ObjectRef ancestor) const {
    for (auto* p = world_->resolve(parent_); p; p = world_->resolve(p->parent_))
        if (p->self_ == ancestor) return true;
    return false;
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = self_;
    raw->ownerPtr_ = this;
    components_.push_back(std::move(c));
    world_->onComponentAdded(*this, *raw);
    return raw;
}

bool SceneObject::send(std::string_view message, MsgArg arg) { return world_->send(self_, message, std::move(arg)); }

}  // namespace pp
