// One frame of the world, in the order written at `World::frame`, and the end-of-frame work.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/Collider.h"
#include "scene/Renderer.h"
#include "scene/Rigidbody.h"
#include "scene/World.h"

namespace pp {

// ---------------------------------------------------------------- frame

template <class F>
void World::runHooks(HookList& list, F&& call) {
    // index loop: hooks may add components (they join at the end and may run this frame)
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (!list.live[i]) {
            i = list.pastParked(i);  // no hook runs while they are passed, so none can wake one of them meanwhile
            continue;
        }
        Component* c = list.items[i];
        if (c->dead_ || !c->enabled || !c->started_) continue;
        call(c);
    }
}

// Parked pools lie in long runs of inactive entries: from inactive entry i, they are passed 32 or
// eight at a time, up to the last entry passed.
size_t World::HookList::pastParked(size_t i) const {
    uint64_t next[4];
    while (i + 32 < live.size() && (std::memcpy(next, &live[i + 1], 32), (next[0] | next[1] | next[2] | next[3]) == 0))
        i += 32;
    while (i + 8 < live.size() && (std::memcpy(next, &live[i + 1], 8), next[0] == 0)) i += 8;
    return i;
}

void World::HookList::compact(int which) {
    size_t n = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c || c->dead_) continue;
        c->hookIndex_[which] = int32_t(n);
        items[n] = c;
        live[n] = live[i];
        ++n;
    }
    items.resize(n);
    live.resize(n);
}

// One frame, in this order (every component relies on it):
//   1. input was sampled by the caller before frame() (pointer down/held/up, joystick axes)
//   2. first-enable hooks (onStart) of components that have not had one, in creation order;
//      creation hooks (onCreate) are not here: they ran inside the call that created or
//      cloned the object, after all of its parts existed
//   3. fixed steps on scaled time, 50 Hz accumulator (none while the time scale is 0), each:
//      fixed-step hooks, bodies brought to their moved objects (swept or teleported), the
//      physics step, positions of dynamic bodies written back, then the recorded trigger
//      enter/stay and contact-begin callbacks
//   4. per-frame steps (onUpdate) of enabled components, in creation order
//   5. delayed destroys whose time ran out (scaled time) are queued
//   6. late per-frame steps (onLateUpdate)
//   7. visibility: frustum test of the renderer bounds of objects that listen for it,
//      onBecameVisible / onBecameInvisible
//   8. end of frame: queued component removals and object destroys, then a requested scene load
//   9. the strides of the bodies, from where they have come to (once the scene has run a frame
//      of its own), so that drawing a frame needs no frame drawn before it
//  10. drawing happens outside, after frame() returns, from the world as it is then
void World::frame(float dt) {
    if (!(dt >= 0)) dt = 0;
    time_.unscaledDeltaTime = dt;
    float scale = std::max(0.0f, time_.timeScale);
    time_.deltaTime = dt * scale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // 2. first-enable hooks
    // Disabled components wait here frame after frame; the queue is swept only when one of its
    // entries is done with (started, gone or parked), and only a hook run can change another.
    bool sweep = false;
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c || c->dead_ || c->started_) {
            sweep = true;
            continue;
        }
        if (!c->ownerPtr_->activeInHierarchy_) {
            c->startQueued_ = false;  // queued again when its object is activated
            sweep = true;
            continue;
        }
        if (!c->enabled) continue;
        c->started_ = true;
        sweep = true;
        c->onStart();
    }
    if (sweep)
        startQueue_.erase(
            std::remove_if(startQueue_.begin(), startQueue_.end(),
                           [](Component* c) { return !c || c->dead_ || c->started_ || !c->startQueued_; }),
            startQueue_.end());

    // 3. fixed steps
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < 10) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.deltaTime = time_.fixedDeltaTime;
        fixedStep();
    }
    if (steps == 10) fixedAccumulator_ = 0;  // a very long frame does not snowball
    time_.deltaTime = frameDelta;

    // 4. per-frame steps
    runHooks(updateList_, [](Component* c) { c->onUpdate(); });

    // 5. delayed destroys
    for (size_t i = 0; i < delayed_.size();) {
        delayed_[i].left -= time_.deltaTime;
        if (delayed_[i].left <= 0) {
            if (!delayed_[i].component)
                destroy(delayed_[i].obj);
            else if (SceneObject* o = resolve(delayed_[i].obj))
                for (auto& c : o->components_)  // still attached, not yet removed
                    if (c.get() == delayed_[i].component) destroyComponent(c.get());
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
        } else {
            ++i;
        }
    }

    // 6. late steps
    runHooks(lateList_, [](Component* c) { c->onLateUpdate(); });

    // 7. visibility
    updateVisibility();

    // 8. end of frame
    endOfFrame();

    // 9. strides
    measureStrides();
}

void World::measureStrides() {
    if (!sceneSettled()) return;
    const float now = float(time_.unscaledTime);
    for (size_t i = 0; i < walkers_.items.size(); ++i) {
        if (!walkers_.live[i]) {
            i = walkers_.pastParked(i);
            continue;
        }
        Component* c = walkers_.items[i];
        if (!c->dead_) static_cast<Rigidbody*>(c)->stride.measure(c->ownerPtr_->position(), now);
    }
}

void World::fixedStep() {
    runHooks(fixedList_, [](Component* c) { c->onFixedStep(); });
    syncBodiesBefore();
    physics_->step(time_.fixedDeltaTime);
    syncBodiesAfter();
    deliverPhysicsEvents();
}

void World::endOfFrame() {
    for (Component* c : componentDestroyQueue_) {
        if (c->dead_) continue;
        SceneObject* o = resolve(c->owner_);
        if (!o) continue;
        auto& cs = o->components_;
        for (size_t i = 0; i < cs.size(); ++i)
            if (cs[i].get() == c) {
                c->dead_ = true;
                bool collider = c->kinds_ & (kKindCollider | kKindRigidbody);
                if (c->kinds_ & kKindCollider) --o->colliderCount_;
                if (c->kinds_ & kKindRenderer) --o->rendererCount_;
                graveyard_.push_back(std::move(cs[i]));
                cs.erase(cs.begin() + long(i));
                if (collider) rebuildBody(*o);
                break;
            }
        listsDirty_ = true;
    }
    componentDestroyQueue_.clear();

    // destroys queued during a destroy (none expected) are taken in the same pass
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (auto* o = resolve(destroyQueue_[i])) destroyNow(*o);
    destroyQueue_.clear();

    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        loadSceneNow(name);
    }
    // Dead entries are skipped where they lie; the lists are swept once enough have gathered
    // (their components stay allocated in the graveyard until then).
    if (listsDirty_ && graveyard_.size() >= kSweepAfter) compactLists();
}

void World::compactLists() {
    auto dead = [](Component* c) { return !c || c->dead_; };
    updateList_.compact(0);
    lateList_.compact(1);
    fixedList_.compact(2);
    walkers_.compact(3);
    for (auto* l : {&startQueue_, &pendingCreate_}) l->erase(std::remove_if(l->begin(), l->end(), dead), l->end());
    auto gone = [this](ObjectRef r) { return resolve(r) == nullptr; };
    watchers_.erase(std::remove_if(watchers_.begin(), watchers_.end(), gone), watchers_.end());
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [&](ObjectRef r) {
                                     auto* o = resolve(r);
                                     if (o && o->bodyIndex_ >= 0) return false;
                                     if (o) o->inBodies_ = false;
                                     return true;
                                 }),
                  bodies_.end());
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), gone), cameras_.end());
    // a removal asked for before a scene load took its object must not outlive the component
    componentDestroyQueue_.erase(std::remove_if(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), dead),
                                 componentDestroyQueue_.end());
    graveyard_.clear();
    listsDirty_ = false;
}

}  // namespace pp
