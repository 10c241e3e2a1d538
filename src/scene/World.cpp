#include "scene/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/CircleCollider.h"
#include "scene/Frustum.h"
#include "scene/Renderer.h"
#include "scene/Rigidbody.h"
#include "scene/SceneBuilder.h"

namespace pp {

namespace {
World* g_current = nullptr;

std::map<std::string, SceneBuildFn>& sceneRegistry() {
    static std::map<std::string, SceneBuildFn> r;
    return r;
}

uint64_t packRef(ObjectRef r) { return (uint64_t(r.gen) << 32) | r.slot; }
ObjectRef unpackRef(uint64_t v) { return ObjectRef{uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }

}  // namespace

SceneObject* ObjectRef::get() const { return gen && g_current ? g_current->resolve(*this) : nullptr; }

SceneObject* ObjectRef::operator->() const {
    if (auto* o = get()) return o;
    static int reported = 0;
    if (reported < 20) {
        ++reported;
        logError("a missing object was used; the step goes on");
    }
    return g_current->inertObject();
}

SceneObject* World::inertObject() {
    if (!resolve(inert_)) {
        inert_ = create("(missing)");
        resolve(inert_)->setActive(false);
        resolve(inert_)->kept_ = true;
    }
    return resolve(inert_);
}

World::World() : physics_(std::make_unique<physics::PhysicsWorld>()) {
    g_current = this;
    slots_.reserve(4096);
    slots_.emplace_back();  // slot 0 is never used, so {0, 0} is "none"
}

World::~World() {
    if (g_current == this) g_current = nullptr;
}

World& World::current() { return *g_current; }
bool World::hasCurrent() { return g_current != nullptr; }
void World::makeCurrent() { g_current = this; }

// ---------------------------------------------------------------- objects

SceneObject* World::resolve(ObjectRef r) const {
    if (r.gen == 0 || r.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[r.slot];
    return (s.gen == r.gen && s.obj) ? s.obj.get() : nullptr;
}

SceneObject* World::newObject(std::string name) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.obj.reset(new SceneObject());
    SceneObject* o = s.obj.get();
    o->world_ = this;
    o->self_ = ObjectRef{slot, s.gen};
    o->seq_ = nextSeq_++;
    o->name_ = std::move(name);
    indexAdd(byName_, o->name_, slot, o->nameSlotPos_);
    indexAdd(byTag_, o->tag_, slot, o->tagSlotPos_);
    ++liveObjects_;
    return o;
}

ObjectRef World::create(std::string name, ObjectRef parent) {
    SceneObject* o = newObject(std::move(name));
    if (resolve(parent)) o->setParent(parent, false);
    return o->self_;
}

void World::indexAdd(std::unordered_map<std::string, std::vector<uint32_t>>& idx, const std::string& key, uint32_t slot,
                     int32_t& pos) {
    auto& bucket = idx[key];
    pos = int32_t(bucket.size());
    bucket.push_back(slot);
}

void World::indexRemove(std::unordered_map<std::string, std::vector<uint32_t>>& idx, const std::string& key,
                        int32_t& pos) {
    auto it = idx.find(key);
    if (it == idx.end() || pos < 0) return;
    auto& bucket = it->second;
    uint32_t moved = bucket.back();
    bucket[size_t(pos)] = moved;
    bucket.pop_back();
    if (size_t(pos) < bucket.size()) {
        SceneObject* m = slots_[moved].obj.get();
        if (&idx == &byName_)
            m->nameSlotPos_ = pos;
        else
            m->tagSlotPos_ = pos;
    }
    if (bucket.empty()) idx.erase(it);
    pos = -1;
}

void World::onRenamed(SceneObject& o, const std::string& oldName) {
    indexRemove(byName_, oldName, o.nameSlotPos_);
    indexAdd(byName_, o.name_, o.self_.slot, o.nameSlotPos_);
}

void World::onRetagged(SceneObject& o, const std::string& oldTag) {
    indexRemove(byTag_, oldTag, o.tagSlotPos_);
    indexAdd(byTag_, o.tag_, o.self_.slot, o.tagSlotPos_);
}

void World::onActiveChanged(SceneObject& o) {
    HookList* lists[3] = {&updateList_, &lateList_, &fixedList_};
    for (auto& c : o.components_)
        for (int k = 0; k < 3; ++k)
            if (c->hookIndex_[k] >= 0) lists[k]->live[size_t(c->hookIndex_[k])] = o.activeInHierarchy_;
    if (o.activeInHierarchy_) wakeComponents(o);
    // Inactive objects have no body at all: Box2D walks every body it holds at every step, and
    // pools of parked pets would cost more than making a body again when one comes back.
    if (!building_ && o.colliderCount_ > 0) {
        if (o.activeInHierarchy_)
            rebuildBody(o);
        else
            destroyBody(o);
    }
    if (!o.activeInHierarchy_) o.visible_ = false;
}

void World::onComponentAdded(SceneObject& o, Component& c) {
    unsigned h = c.hooks();
    o.listens_ |= h;
    if (h & kHookUpdate) updateList_.add(&c, c.hookIndex_[0], o.activeInHierarchy_);
    if (h & kHookLate) lateList_.add(&c, c.hookIndex_[1], o.activeInHierarchy_);
    if (h & kHookFixed) fixedList_.add(&c, c.hookIndex_[2], o.activeInHierarchy_);
    if (dynamic_cast<Renderer*>(&c)) {
        c.isRenderer_ = true;
        ++o.rendererCount_;
    }
    // only objects with a component that listens are tested against the camera each frame
    if ((h & kHookVisibility) && !o.watched_) {
        o.watched_ = true;
        watchers_.push_back(o.self_);
    }
    if (dynamic_cast<Camera*>(&c)) cameras_.push_back(o.self_);
    if (dynamic_cast<Collider*>(&c) || dynamic_cast<Rigidbody*>(&c)) {
        if (dynamic_cast<Collider*>(&c)) ++o.colliderCount_;
        if (!building_) rebuildBody(o);
    }
    if (building_)
        pendingCreate_.push_back(&c);
    else if (o.activeInHierarchy_)
        runCreate(c);
}

void World::runCreate(Component& c) {
    if (c.created_ || c.dead_) return;
    c.created_ = true;
    c.onCreate();
    if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::wakeComponents(SceneObject& o) {
    if (building_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.created_) {
            runCreate(c);
        } else if (!c.started_ && !c.startQueued_ && !c.dead_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void World::endBuild() {
    if (--building_ > 0) return;
    // Every object of the build exists before any creation hook runs.
    std::vector<Component*> pending;
    pending.swap(pendingCreate_);
    std::vector<SceneObject*> withBodies;
    for (Component* c : pending) {
        SceneObject* o = resolve(c->owner_);
        if (o && o->colliderCount_ > 0 && o->bodyIndex_ < 0) {
            rebuildBody(*o);
        }
    }
    for (Component* c : pending) {
        SceneObject* o = resolve(c->owner_);
        if (o && o->activeInHierarchy_) runCreate(*c);
    }
}

ObjectRef World::clone(ObjectRef templ) {
    SceneObject* t = resolve(templ);
    if (!t) {
        logError("clone of a missing template");
        return {};
    }
    return clone(templ, t->position(), t->rotation());
}

ObjectRef World::clone(ObjectRef templ, vec3 position, quat rotation, ObjectRef parent) {
    SceneObject* t = resolve(templ);
    if (!t) {
        logError("clone of a missing template");
        return {};
    }
    std::unordered_map<ObjectRef, ObjectRef> map;
    std::vector<std::pair<SceneObject*, SceneObject*>> pairs;  // (source, copy) in hierarchy order
    beginBuild();
    // copy the hierarchy, parents before children
    std::function<ObjectRef(SceneObject&, ObjectRef)> copy = [&](SceneObject& src, ObjectRef newParent) -> ObjectRef {
        SceneObject* dst = newObject(src.name_);
        dst->setTag(src.tag_);
        dst->layer_ = src.layer_;
        dst->localPos_ = src.localPos_;
        dst->localRot_ = src.localRot_;
        dst->localScale_ = src.localScale_;
        dst->activeSelf_ = src.activeSelf_;
        ObjectRef dref = dst->self_;
        if (auto* np = resolve(newParent)) {
            dst->parent_ = newParent;
            np->children_.push_back(dref);
            dst->activeInHierarchy_ = np->activeInHierarchy_ && dst->activeSelf_;
        } else {
            dst->activeInHierarchy_ = dst->activeSelf_;
        }
        map[src.self_] = dref;
        pairs.emplace_back(&src, dst);
        std::vector<ObjectRef> kids = src.children_;
        for (auto& k : kids)
            if (auto* ko = resolve(k)) copy(*ko, dref);
        return dref;
    };
    ObjectRef root = copy(*t, {});
    SceneObject* r = resolve(root);
    if (resolve(parent)) {
        r->setParent(parent, false);
    }
    r->setPosition(position);
    r->setRotation(rotation);
    // components, with references into the copied hierarchy remapped to the copy's parts
    struct Remap : RefVisitor {
        std::unordered_map<ObjectRef, ObjectRef>* map;
        void field(const char*, ObjectRef& ref) override {
            auto it = map->find(ref);
            if (it != map->end()) ref = it->second;
        }
        using RefVisitor::field;
    } remap;
    remap.map = &map;
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (c->dead_) continue;
            auto copyC = c->cloneComponent();
            copyC->fields(remap);
            dst->attach(std::move(copyC));
        }
    }
    endBuild();
    return root;
}

void World::destroy(ObjectRef obj, float delaySeconds) {
    SceneObject* o = resolve(obj);
    if (!o) return;
    if (delaySeconds > 0) {
        delayed_.push_back({obj, delaySeconds});
        return;
    }
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
    destroyQueue_.push_back(obj);
}

void World::destroyComponent(Component* c, float delaySeconds) {
    if (!c || c->dead_) return;
    if (delaySeconds > 0) {
        delayed_.push_back({c->owner_, delaySeconds, c});
        return;
    }
    componentDestroyQueue_.push_back(c);
}

void World::keep(ObjectRef obj) {
    SceneObject* o = resolve(obj);
    if (!o) return;
    while (auto* p = resolve(o->parent_)) o = p;
    o->kept_ = true;
}

void World::destroyNow(SceneObject& o) {
    // children first, so that the whole subtree goes in one call
    std::vector<ObjectRef> kids = o.children_;
    for (auto& k : kids)
        if (auto* ko = resolve(k)) destroyNow(*ko);
    if (auto* p = resolve(o.parent_)) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), o.self_), ch.end());
    }
    destroyBody(o);
    for (auto& c : o.components_) {
        c->dead_ = true;
        graveyard_.push_back(std::move(c));
    }
    o.components_.clear();
    listsDirty_ = true;
    indexRemove(byName_, o.name_, o.nameSlotPos_);
    indexRemove(byTag_, o.tag_, o.tagSlotPos_);
    uint32_t slot = o.self_.slot;
    Slot& s = slots_[slot];
    s.obj.reset();
    ++s.gen;
    if (s.gen == 0) s.gen = 1;
    freeSlots_.push_back(slot);
    --liveObjects_;
}

// ---------------------------------------------------------------- lookups

ObjectRef World::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return {};
    for (uint32_t slot : it->second) {
        SceneObject* o = slots_[slot].obj.get();
        if (o->activeInHierarchy_) return o->self_;
    }
    return {};
}

std::vector<ObjectRef> World::findWithTag(std::string_view tag) const {
    std::vector<ObjectRef> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    std::vector<SceneObject*> objs;
    for (uint32_t slot : it->second) {
        SceneObject* o = slots_[slot].obj.get();
        if (o->activeInHierarchy_) objs.push_back(o);
    }
    std::sort(objs.begin(), objs.end(), [](SceneObject* a, SceneObject* b) { return a->seq_ < b->seq_; });
    out.reserve(objs.size());
    for (auto* o : objs) out.push_back(o->self_);
    return out;
}

// ---------------------------------------------------------------- messages

bool World::send(ObjectRef target, std::string_view message, MsgArg arg) {
    SceneObject* o = resolve(target);
    if (!o) {
        logError("message \"" + std::string(message) + "\" sent to a missing object");
        return false;
    }
    MessageId id = messageId(message);
    bool accepted = false, matched = false;
    // index loop: a handler may add components to the same object
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->dead_) continue;
        if (auto* call = c->messageTable().find(id)) {
            matched = true;
            if ((*call)(*c, arg))
                accepted = true;
            else
                logError("message \"" + std::string(message) + "\" to \"" + o->name_ + "\" (" + c->className() +
                         ") has the wrong argument: " + describe(arg));
            o = resolve(target);
            if (!o) break;
        }
    }
    if (!matched && o) logError("message \"" + std::string(message) + "\" has no receiver on \"" + o->name_ + "\"");
    return accepted;
}

// ---------------------------------------------------------------- frame

template <class F>
void World::runHooks(HookList& list, F&& call) {
    // index loop: hooks may add components (they join at the end and may run this frame)
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (!list.live[i]) continue;
        Component* c = list.items[i];
        if (c->dead_ || !c->enabled || !c->started_) continue;
        call(c);
    }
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
//   8. drawing happens outside, after frame() returns, when there is a window
//   9. end of frame: queued component removals and object destroys, then a requested scene load
void World::frame(float dt) {
    if (!(dt >= 0)) dt = 0;
    time_.unscaledDeltaTime = dt;
    float scale = std::max(0.0f, time_.timeScale);
    time_.deltaTime = dt * scale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // 2. first-enable hooks
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c || c->dead_ || c->started_) continue;
        if (!c->ownerPtr_->activeInHierarchy_) {
            c->startQueued_ = false;  // queued again when its object is activated
            continue;
        }
        if (!c->enabled) continue;
        c->started_ = true;
        c->onStart();
    }
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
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

    // 9. end of frame
    endOfFrame();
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
                bool collider = dynamic_cast<Collider*>(c) || dynamic_cast<Rigidbody*>(c);
                if (dynamic_cast<Collider*>(c)) --o->colliderCount_;
                if (dynamic_cast<Renderer*>(c)) --o->rendererCount_;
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

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, SceneBuildFn build) { sceneRegistry()[name] = std::move(build); }
bool World::sceneExists(const std::string& name) { return sceneRegistry().count(name) > 0; }
World::SceneRegistry World::sceneRegistrySnapshot() { return sceneRegistry(); }
void World::restoreSceneRegistry(SceneRegistry saved) { sceneRegistry() = std::move(saved); }

void World::loadScene(const std::string& name) {
    if (!sceneExists(name)) {
        logError("no scene named \"" + name + "\"");
        return;
    }
    pendingScene_ = name;
}

void World::loadSceneNow(const std::string& name) {
    auto it = sceneRegistry().find(name);
    if (it == sceneRegistry().end()) {
        logError("no scene named \"" + name + "\"");
        return;
    }
    // everything but the kept hierarchies goes
    std::vector<SceneObject*> roots;
    for (auto& s : slots_)
        if (s.obj && !s.obj->kept_ && !resolve(s.obj->parent_)) roots.push_back(s.obj.get());
    for (auto* o : roots) destroyNow(*o);
    destroyQueue_.erase(
        std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [this](ObjectRef r) { return !resolve(r); }),
        destroyQueue_.end());
    delayed_.erase(
        std::remove_if(delayed_.begin(), delayed_.end(), [this](const Delayed& d) { return !resolve(d.obj); }),
        delayed_.end());
    compactLists();
    sceneName_ = name;
    ++sceneLoads_;
    loadedAtFrame_ = time_.frameCount;
    SceneBuilder b(*this);
    it->second(b);
}

// ---------------------------------------------------------------- physics

void World::destroyBody(SceneObject& o) {
    if (o.bodyIndex_ < 0) return;
    physics_->destroyBody(physics::BodyId{o.bodyIndex_, o.bodyGen_});
    o.bodyIndex_ = -1;
    listsDirty_ = true;
}

void World::rebuildBody(SceneObject& o) {
    destroyBody(o);
    if (o.layer_ == kLayerUI || o.colliderCount_ <= 0 || !o.activeInHierarchy_) return;
    Rigidbody* rb = o.get<Rigidbody>();
    physics::BodyDef def;
    def.type =
        rb ? (rb->isKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic) : physics::BodyType::Static;
    vec3 p = o.position();
    def.position = vec2(p.x, p.z);
    def.angle = -glm::radians(yawDegrees(o.rotation()));
    def.mass = rb ? rb->mass : 1;
    def.linearDamping = rb ? rb->linearDamping : 0;
    def.user = packRef(o.self_);
    if (rb && !rb->owner.isNone()) def.owner = packRef(rb->owner);
    // A sleeping body never notices static things appearing in its trigger: those stay awake.
    for (auto& c : o.components_)
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && !c->dead_ && col->isTrigger) def.allowSleep = false;
    physics::BodyId id = physics_->createBody(def);
    vec3 s = o.lossyScale();
    for (auto& c : o.components_) {
        if (c->dead_) continue;
        auto* col = dynamic_cast<Collider*>(c.get());
        if (!col) continue;
        physics::ShapeDef sd;
        sd.isTrigger = col->isTrigger;
        sd.layer = uint16_t(std::clamp(o.layer_, 0, 15));
        sd.colliderUser = packRef(o.self_);
        sd.offset = vec2(col->center.x * s.x, col->center.z * s.z);
        if (auto* cc = dynamic_cast<CircleCollider*>(col)) {
            physics_->addCircle(id, std::max(0.01f, cc->radius * std::max(std::abs(s.x), std::abs(s.z))), sd);
        } else if (auto* bc = dynamic_cast<BoxCollider*>(col)) {
            vec2 half(std::max(0.01f, std::abs(bc->size.x * s.x) * 0.5f),
                      std::max(0.01f, std::abs(bc->size.z * s.z) * 0.5f));
            physics_->addBox(id, half, 0, sd);
        }
    }
    if (rb && !rb->isKinematic) physics_->setMass(id, std::max(0.001f, rb->mass));
    o.bodyIndex_ = id.index;
    o.bodyGen_ = id.generation;
    o.bodySynced_ = def.position;
    o.bodyAngleSynced_ = def.angle;
    o.bodyOnPlane_ = std::abs(p.y) < kPlaneReach;
    o.bodyDynamic_ = def.type == physics::BodyType::Dynamic;
    o.bodyDriven_ = false;
    o.bodyRound_ = true;
    for (auto& c : o.components_)
        if (!c->dead_ && dynamic_cast<BoxCollider*>(c.get())) o.bodyRound_ = false;
    if (!o.bodyOnPlane_) physics_->setEnabled(id, false);
    if (!o.inBodies_) {
        o.inBodies_ = true;
        bodies_.push_back(o.self_);
    }
}

void World::syncBodiesBefore() {
    const float dt = time_.fixedDeltaTime;
    for (auto& r : bodies_) {
        SceneObject* o = resolve(r);
        if (!o || o->bodyIndex_ < 0 || !o->activeInHierarchy_) continue;
        vec3 p = o->position();
        // Parking far above or below the ground takes a body out of play, as in 3D.
        bool onPlane = std::abs(p.y) < kPlaneReach;
        physics::BodyId id{o->bodyIndex_, o->bodyGen_};
        if (onPlane != o->bodyOnPlane_) {
            o->bodyOnPlane_ = onPlane;
            physics_->setEnabled(id, onPlane);
        }
        if (!onPlane) continue;
        vec2 planar(p.x, p.z);
        // round bodies never turn, so only boxes follow the facing
        float angle = o->bodyRound_ ? o->bodyAngleSynced_ : -glm::radians(yawDegrees(o->rotation()));
        if (planar == o->bodySynced_ && angle == o->bodyAngleSynced_) continue;
        vec2 step = planar - o->bodySynced_;
        if (o->bodyDynamic_ && angle == o->bodyAngleSynced_ && glm::dot(step, step) < kSweepReach * kSweepReach) {
            // A short move by code sweeps the body there within this step, so it meets what is
            // in the way as a body does, and costs the broad phase one update instead of two.
            physics_->setVelocity(id, step / dt);
            o->bodyDriven_ = true;
        } else {
            physics_->setTransform(id, planar, angle);
            physics_->setVelocity(id, vec2(0));  // a teleport carries no collision velocity along
            o->bodySynced_ = planar;
        }
        o->bodyAngleSynced_ = angle;
    }
}

void World::syncBodiesAfter() {
    for (auto& r : bodies_) {
        SceneObject* o = resolve(r);
        if (!o || o->bodyIndex_ < 0 || !o->activeInHierarchy_ || !o->bodyOnPlane_) continue;
        physics::BodyId id{o->bodyIndex_, o->bodyGen_};
        const bool driven = o->bodyDriven_;
        if (driven) {
            physics_->setVelocity(id, vec2(0));  // the move is done: no drift afterwards
            o->bodyDriven_ = false;
        }
        vec2 bp = physics_->position(id);
        // A driven body held where it stood (against a wall) still takes its object back: left
        // alone, the object would run further ahead each frame until the gap reads as a jump.
        if (bp != o->bodySynced_ || driven) {
            vec3 p = o->position();
            o->setPosition(vec3(bp.x, p.y, bp.y));
            o->bodySynced_ = bp;
        }
    }
}

void World::deliverPhysicsEvents() {
    auto deliver = [this](uint64_t self, uint64_t other, uint64_t otherCollider, unsigned hook) {
        SceneObject* o = resolve(unpackRef(self));
        if (!o || !o->activeInHierarchy_ || !(o->listens_ & hook)) return;
        Contact c{unpackRef(other), unpackRef(otherCollider)};
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* comp = o->components_[i].get();
            if (comp->dead_ || !(comp->hooks() & hook)) continue;
            if (hook == kHookTriggerEnter)
                comp->onTriggerEnter(c);
            else if (hook == kHookTriggerStay)
                comp->onTriggerStay(c);
            else
                comp->onContactBegin(c);
            o = resolve(unpackRef(self));
            if (!o || !o->activeInHierarchy_) return;
        }
    };
    // The event lists change only in the next step, so handlers may create or destroy bodies.
    for (auto& e : physics_->triggersEntered()) {
        deliver(e.triggerUser, e.otherUser, e.otherCollider, kHookTriggerEnter);
        deliver(e.otherUser, e.triggerUser, e.triggerCollider, kHookTriggerEnter);
    }
    for (auto& e : physics_->triggersStaying()) {
        deliver(e.triggerUser, e.otherUser, e.otherCollider, kHookTriggerStay);
        deliver(e.otherUser, e.triggerUser, e.triggerCollider, kHookTriggerStay);
    }
    for (auto& e : physics_->contactsBegun()) {
        deliver(e.userA, e.userB, e.colliderB, kHookContact);
        deliver(e.userB, e.userA, e.colliderA, kHookContact);
    }
}

void World::setLayerCollision(int a, int b, bool collide) { physics_->setLayerCollision(a, b, collide); }

RaycastHit World::raycastPlanar(vec3 origin, vec3 direction, float maxDistance, bool hitTriggers) const {
    RaycastHit out;
    vec2 d(direction.x, direction.z);
    if (!(glm::length(d) > 1e-6f) || !(maxDistance > 0)) return out;
    auto h = physics_->rayCast(vec2(origin.x, origin.z), d, maxDistance, hitTriggers);
    if (!h.hit) return out;
    out.hit = true;
    out.object = unpackRef(h.user);
    out.distance = h.distance;
    out.point = vec3(h.point.x, origin.y, h.point.y);
    return out;
}

// ---------------------------------------------------------------- camera and visibility

ObjectRef World::mainCamera() const {
    for (auto& r : cameras_)
        if (auto* o = resolve(r); o && o->activeInHierarchy_ && o->tag_ == "MainCamera") return r;
    return {};
}

namespace {
// Scenes are laid out for a 9:16 portrait screen. A wider screen keeps the vertical field of
// view and shows more to the sides; a narrower one keeps the 9:16 width in view and shows more
// above and below, so nothing laid out for the phone is cut off.
constexpr float kDesignAspect = 9.0f / 16.0f;

glm::mat4 projectionOf(const Camera& c, vec2 screen) {
    float aspect = screen.y > 0 && screen.x > 0 ? screen.x / screen.y : 1;
    float fov = glm::radians(c.fieldOfView);
    if (aspect < kDesignAspect) fov = 2 * std::atan(std::tan(fov / 2) * kDesignAspect / aspect);
    // left-handed: +z forward, +x right, which GL's clip space shows unflipped
    return glm::perspectiveLH_NO(fov, aspect, c.nearClip, c.farClip);
}
glm::mat4 viewOf(const SceneObject& cam) {
    return glm::inverse(glm::translate(glm::mat4(1), cam.position()) * glm::mat4_cast(cam.rotation()));
}
glm::mat4 viewProjection(const SceneObject& cam, const Camera& c, vec2 screen) {
    return projectionOf(c, screen) * viewOf(cam);
}
}  // namespace

bool World::cameraMatrices(glm::mat4& view, glm::mat4& projection) const {
    SceneObject* cam = resolve(mainCamera());
    if (!cam) return false;
    view = viewOf(*cam);
    projection = projectionOf(*cam->get<Camera>(), screen_);
    return true;
}

Ray World::screenRay(vec2 sp) const {
    Ray ray;
    SceneObject* cam = resolve(mainCamera());
    if (!cam) return ray;
    auto* c = cam->get<Camera>();
    glm::mat4 inv = glm::inverse(viewProjection(*cam, *c, screen_));
    float nx = screen_.x > 0 ? (sp.x / screen_.x) * 2 - 1 : 0;
    float ny = screen_.y > 0 ? 1 - (sp.y / screen_.y) * 2 : 0;
    glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1, 1);
    vec3 pa = vec3(a) / a.w, pb = vec3(b) / b.w;
    ray.origin = cam->position();
    ray.direction = glm::normalize(pb - pa);
    return ray;
}

vec2 World::worldToScreen(vec3 p) const {
    SceneObject* cam = resolve(mainCamera());
    if (!cam) return vec2(0);
    glm::vec4 clip = viewProjection(*cam, *cam->get<Camera>(), screen_) * glm::vec4(p, 1);
    if (clip.w <= 0) return vec2(-1);
    vec3 ndc = vec3(clip) / clip.w;
    return vec2((ndc.x + 1) * 0.5f * screen_.x, (1 - ndc.y) * 0.5f * screen_.y);
}

void World::updateVisibility() {
    SceneObject* cam = resolve(mainCamera());
    Frustum frustum{};
    if (cam) frustum = Frustum::of(viewProjection(*cam, *cam->get<Camera>(), screen_));
    for (size_t i = 0; i < watchers_.size(); ++i) {
        SceneObject* o = resolve(watchers_[i]);
        if (!o || o->rendererCount_ <= 0) continue;
        bool vis = false;
        if (cam && o->activeInHierarchy_) {
            glm::mat4 m = o->localToWorld();
            float scale = std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
            for (auto& c : o->components_) {
                if (!c->isRenderer_ || c->dead_ || !c->enabled) continue;
                auto* r = static_cast<Renderer*>(c.get());
                vec3 center = vec3(m * glm::vec4(r->boundsCenter, 1));
                float radius = 0.5f * glm::length(r->boundsSize) * scale;
                if (frustum.inside(center, radius)) {
                    vis = true;
                    break;
                }
            }
        }
        if (vis == o->visible_) continue;
        o->visible_ = vis;
        ObjectRef self = o->self_;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->dead_) continue;
            if (vis)
                c->onBecameVisible();
            else
                c->onBecameInvisible();
            o = resolve(self);
            if (!o) break;
        }
    }
}

RaycastHit World::raycast(const Ray& ray, float maxDistance) const {
    RaycastHit best;
    float bestT = maxDistance;
    for (auto& s : slots_) {
        SceneObject* o = s.obj.get();
        if (!o || !o->activeInHierarchy_ || o->colliderCount_ <= 0) continue;
        glm::mat4 m = o->localToWorld();
        glm::mat4 inv = glm::inverse(m);
        vec3 lo = vec3(inv * glm::vec4(ray.origin, 1));
        vec3 ld = vec3(inv * glm::vec4(ray.direction, 0));
        for (auto& c : o->components_) {
            if (c->dead_) continue;
            vec3 half, center;
            if (auto* bc = dynamic_cast<BoxCollider*>(c.get())) {
                half = bc->size * 0.5f;
                center = bc->center;
            } else if (auto* cc = dynamic_cast<CircleCollider*>(c.get())) {
                half = vec3(cc->radius);
                center = cc->center;
            } else {
                continue;
            }
            // slab test in the object's local frame; t is in world units since ld is unnormalised
            float tmin = 0, tmax = 1e30f;
            bool miss = false;
            for (int a = 0; a < 3; ++a) {
                float o0 = lo[a] - center[a];
                if (std::abs(ld[a]) < 1e-9f) {
                    if (o0 < -half[a] || o0 > half[a]) {
                        miss = true;
                        break;
                    }
                    continue;
                }
                float t1 = (-half[a] - o0) / ld[a], t2 = (half[a] - o0) / ld[a];
                if (t1 > t2) std::swap(t1, t2);
                tmin = std::max(tmin, t1);
                tmax = std::min(tmax, t2);
                if (tmin > tmax) {
                    miss = true;
                    break;
                }
            }
            if (miss) continue;
            if (tmin <= bestT) {
                bestT = tmin;
                best.hit = true;
                best.object = o->self_;
                best.distance = tmin;
                best.point = ray.origin + ray.direction * tmin;
            }
        }
    }
    return best;
}

}  // namespace pp
