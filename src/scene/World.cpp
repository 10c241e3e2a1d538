// The world's objects: creating, cloning and destroying them, their indexes by name and tag,
// lookups, messages and scene loads. The frame, physics and the camera have files of their own.
//
// Index of this file (search for "[SECTION]"):
//   objects
//   lookups
//   messages
//   scenes

#include "scene/World.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/Camera.h"
#include "scene/Collider.h"
#include "scene/Renderer.h"
#include "scene/Rigidbody.h"
#include "scene/SceneBuilder.h"

// Stops a debug build where the fault is; the sanitizers print the stack with files and lines.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));  // NOLINT(bugprone-reserved-identifier)

namespace pp {

namespace {
// Handles carry no world of their own, so this pointer decides what each `ObjectRef` resolves to.
World* g_current = nullptr;

// Live worlds by the low bits of their id; the high bits count worlds made, so a handle of a
// world that is gone never reaches the one that took its place in the table.
constexpr uint32_t kWorldSlots = 256;
World* g_worlds[kWorldSlots] = {};
uint32_t g_worldsMade = 0;

uint32_t registerWorld(World* w) {
    for (uint32_t i = 0; i < kWorldSlots; ++i)
        if (!g_worlds[i]) {
            g_worlds[i] = w;
            return (++g_worldsMade << 8) | i;
        }
    throw std::runtime_error("more than 256 worlds at once");
}

// Where in the program a call came from: the function when the executable names it, and the
// address `addr2line -f -e EXECUTABLE ADDRESS` turns into a file and a line.
std::string callSite(const void* at) {
    char where[512];
#ifndef __EMSCRIPTEN__
    Dl_info info{};
    if (dladdr(at, &info) && info.dli_fname) {
        auto offset = reinterpret_cast<uintptr_t>(at) - reinterpret_cast<uintptr_t>(info.dli_fbase);
        std::snprintf(where, sizeof where, "%s%s%s+0x%zx", info.dli_sname ? info.dli_sname : "",
                      info.dli_sname ? " in " : "", info.dli_fname, size_t(offset));
        return where;
    }
#endif
    std::snprintf(where, sizeof where, "%p", at);
    return where;
}

// The caller's place in the code (a page's WebAssembly has no return addresses to read).
#ifdef __EMSCRIPTEN__
#define PP_CALL_SITE() static_cast<const void*>(nullptr)
#else
#define PP_CALL_SITE() __builtin_return_address(0)
#endif

// What a handle that resolved to nothing was.
std::string whatWasMissing(ObjectRef r) {
    if (r.isNone()) return "an empty handle";
    World* own = World::withId(r.world);
    if (!own) return "a handle of a world that is gone";
    std::string name = own->lastName(r);
    std::string what = name.empty() ? "an object" : "\"" + name + "\"";
    return own == (World::hasCurrent() ? &World::current() : nullptr) ? what + ", destroyed"
                                                                      : what + " of another world, destroyed";
}

// A function-local static is built on first use, so a scene may register from another file's
// static initialiser whatever the order of initialisation.
std::map<std::string, SceneBuildFn>& sceneRegistry() {
    static std::map<std::string, SceneBuildFn> r;
    return r;
}

}  // namespace

World* World::withId(uint32_t id) {
    World* w = g_worlds[id % kWorldSlots];
    return w && w->id_ == id ? w : nullptr;
}

SceneObject* ObjectRef::get() const {
    if (!gen) return nullptr;
    World* w = g_worlds[world % kWorldSlots];
    return w ? w->resolve(*this) : nullptr;  // resolve checks the whole id
}

SceneObject* ObjectRef::operator->() const {
    if (auto* o = get()) return o;
    const void* at = PP_CALL_SITE();
    std::string what = whatWasMissing(*this);
#ifndef NDEBUG
    std::fprintf(stderr, "a missing object was used: %s, at %s\n", what.c_str(), callSite(at).c_str());
    if (__sanitizer_print_stack_trace) __sanitizer_print_stack_trace();
    std::abort();
#else
    static std::mutex mutex;
    static std::unordered_set<const void*> reported;  // call sites told of already
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (reported.insert(at).second)
            logError("a missing object was used: " + what + ", at " + callSite(at) + "; the step goes on");
    }
    World* w = World::withId(world);
    return (w ? w : g_current)->inertObject();
#endif
}

std::string World::lastName(ObjectRef r) const {
    if (r.world != id_ || r.slot >= slots_.size()) return "";
    const Slot& s = slots_[r.slot];
    if (s.gen == r.gen) return s.obj ? s.obj->name() : "";
    return s.gen == r.gen + 1 ? s.lastName : "";  // older generations are not kept
}

// Made on first need and made again if its handle has gone stale. Being inactive hides it from the
// lookups, and `kept_` makes `loadSceneNow` pass over it.
SceneObject* World::inertObject() {
    if (!resolve(inert_)) {
        inert_ = create("(missing)");
        resolve(inert_)->setActive(false);
        resolve(inert_)->kept_ = true;
    }
    return resolve(inert_);
}

World::World() : physics_(std::make_unique<physics::PhysicsWorld>()) {
    id_ = registerWorld(this);
    g_current = this;
    slots_.reserve(4096);
    slots_.emplace_back();  // slot 0 is never used, so {0, 0} is "none"
}

World::~World() {
    g_worlds[id_ % kWorldSlots] = nullptr;
    if (g_current == this) g_current = nullptr;
}

World& World::current() { return *g_current; }
bool World::hasCurrent() { return g_current != nullptr; }
void World::makeCurrent() { g_current = this; }

// ---------------------------------------------------------------- [SECTION] objects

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
    o->self_ = ObjectRef{slot, s.gen, id_};
    o->seq_ = nextSeq_++;
    o->name_ = std::move(name);
    indexAdd(byName_, o->name_, slot, o->nameSlotPos_);
    indexAdd(byTag_, o->tag_, slot, o->tagSlotPos_);
    ++liveObjects_;
    return o;
}

ObjectRef World::create(std::string name, ObjectRef parent) {
    SceneObject* o = newObject(std::move(name));
    // A missing parent is no error: the object simply stays a root.
    if (resolve(parent)) o->setParent(parent, false);
    return o->self_;
}

void World::indexAdd(std::unordered_map<std::string, std::vector<uint32_t>>& idx, const std::string& key, uint32_t slot,
                     int32_t& pos) {
    auto& bucket = idx[key];
    // The object remembers its place in the bucket, which lets `indexRemove` take it out without a
    // search.
    pos = int32_t(bucket.size());
    bucket.push_back(slot);
}

void World::indexRemove(std::unordered_map<std::string, std::vector<uint32_t>>& idx, const std::string& key,
                        int32_t& pos) {
    // Removes in constant time by moving the last entry into the gap. From [4, 7, 9] with `pos` 0
    // the bucket becomes [9, 7], and the object in slot 9 is told its place is now 0. Buckets
    // therefore lose creation order, and every slot in them must still hold its object.
    auto it = idx.find(key);
    if (it == idx.end() || pos < 0) return;
    auto& bucket = it->second;
    uint32_t moved = bucket.back();
    bucket[size_t(pos)] = moved;
    bucket.pop_back();
    if (size_t(pos) < bucket.size()) {
        SceneObject* m = slots_[moved].obj.get();
        // One routine serves both indexes, so the map's address tells which of the moved object's
        // two positions to mend.
        if (&idx == &byName_)
            m->nameSlotPos_ = pos;
        else
            m->tagSlotPos_ = pos;
    }
    // Names made up at run time would otherwise leave empty buckets behind for good.
    if (bucket.empty()) idx.erase(it);
    pos = -1;
}

void World::onRenamed(SceneObject& o, const std::string& oldName) {
    // The object already carries its new name here, so the old bucket can be found only through
    // `oldName`.
    indexRemove(byName_, oldName, o.nameSlotPos_);
    indexAdd(byName_, o.name_, o.self_.slot, o.nameSlotPos_);
}

void World::onRetagged(SceneObject& o, const std::string& oldTag) {
    indexRemove(byTag_, oldTag, o.tagSlotPos_);
    indexAdd(byTag_, o.tag_, o.self_.slot, o.tagSlotPos_);
}

void World::onActiveChanged(SceneObject& o) {
    HookList* lists[4] = {&updateList_, &lateList_, &fixedList_, &walkers_};
    for (auto& c : o.components_)
        for (int k = 0; k < 4; ++k)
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
    c.kinds_ = c.kinds();
    if (c.kinds_ & kKindRenderer) ++o.rendererCount_;
    // only objects with a component that listens are tested against the camera each frame
    if ((h & kHookVisibility) && !o.watched_) {
        o.watched_ = true;
        watchers_.push_back(o.self_);
    }
    if (c.kinds_ & kKindCamera) cameras_.push_back(o.self_);
    if (c.kinds_ & kKindRigidbody) walkers_.add(&c, c.hookIndex_[3], o.activeInHierarchy_);
    if (c.kinds_ & (kKindCollider | kKindRigidbody)) {
        if (c.kinds_ & kKindCollider) ++o.colliderCount_;
        if (!building_) rebuildBody(o);
    }
    if (building_)
        pendingCreate_.push_back(&c);
    else if (o.activeInHierarchy_)
        runCreate(c);
}

void World::runCreate(Component& c) {
    if (c.created_ || c.dead_) return;
    // Set before the hook runs, so that a hook which switches its own object off and on does not
    // enter itself again.
    c.created_ = true;
    c.onCreate();
    if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::wakeComponents(SceneObject& o) {
    if (building_) return;
    // Walked by index with the size read anew each time, because a creation hook may add
    // components and move the vector's storage.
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
    // Builds nest, as when a scene build clones a template: only the outermost end makes bodies
    // and runs hooks.
    if (--building_ > 0) return;
    // Every object of the build exists before any creation hook runs.
    std::vector<Component*> pending;
    // Swapped out first, so that a creation hook which starts a build of its own fills a fresh
    // list and not the one being walked.
    pending.swap(pendingCreate_);
    std::vector<SceneObject*> withBodies;
    for (Component* c : pending) {
        SceneObject* o = resolve(c->owner_);
        // An object comes up once for each of its pending components; one that already has a body
        // is passed over. Bodies come in a pass of their own, so that creation hooks can already
        // query physics.
        if (o && o->colliderCount_ > 0 && o->bodyIndex_ < 0) {
            rebuildBody(*o);
        }
    }
    for (Component* c : pending) {
        SceneObject* o = resolve(c->owner_);
        // Components of inactive objects are dropped from the list with `created_` still false,
        // which is how `wakeComponents` finds them later.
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
    // Holds back bodies and creation hooks until the copy is whole. Objects are copied first and
    // components second, because a component may refer to a part that comes later in the
    // hierarchy.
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
        // The links are written directly, without `setParent`, so the active state has to be
        // worked out here as well, parent before child.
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
    // The parent comes first, so that the position and rotation are set on an object already in
    // its final hierarchy.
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
            // A reference to anything outside the template is not in the map and keeps pointing at
            // the same object as the original's.
            if (it != map->end()) ref = it->second;
        }
        using RefVisitor::field;
    } remap;
    remap.map = &map;
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (c->dead_) continue;
            auto copyC = c->cloneComponent();
            // Remapped before attaching, so that no hook sees a reference to the template's parts.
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
    // A delayed destroy does not set `destroyQueued_`, so an immediate one can still overtake it.
    if (delaySeconds > 0) {
        delayed_.push_back({obj, delaySeconds});
        return;
    }
    // Several calls in one frame leave a single queue entry.
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
    destroyQueue_.push_back(obj);
}

void World::destroyComponent(Component* c, float delaySeconds) {
    if (!c || c->dead_) return;
    if (delaySeconds > 0) {
        // The owner's handle goes along so that the entry can be dropped once the owner is gone,
        // without touching the component pointer.
        delayed_.push_back({c->owner_, delaySeconds, c});
        return;
    }
    componentDestroyQueue_.push_back(c);
}

// Climbs to the root because `loadSceneNow` looks at the flag on roots only: a mark on a child
// would not save it.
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
    s.lastName = o.name_;
    s.obj.reset();
    ++s.gen;
    if (s.gen == 0) s.gen = 1;
    freeSlots_.push_back(slot);
    --liveObjects_;
}

// ---------------------------------------------------------------- [SECTION] lookups

ObjectRef World::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return {};
    // With several active objects of one name the first in the bucket wins, which after removals
    // need not be the oldest.
    for (uint32_t slot : it->second) {
        SceneObject* o = slots_[slot].obj.get();
        if (o->activeInHierarchy_) return o->self_;
    }
    return {};
}

std::vector<ObjectRef> World::findWithTag(std::string_view tag) const {
    std::vector<ObjectRef> out;
    appendActive(byTag_, tag, out);
    return out;
}

std::vector<ObjectRef> World::findAllNamed(std::string_view name) const {
    std::vector<ObjectRef> out;
    appendActive(byName_, name, out);
    return out;
}

void World::findWithTag(std::string_view tag, std::vector<ObjectRef>& out) const { appendActive(byTag_, tag, out); }

void World::findAllNamed(std::string_view name, std::vector<ObjectRef>& out) const { appendActive(byName_, name, out); }

void World::appendActive(const std::unordered_map<std::string, std::vector<uint32_t>>& idx, std::string_view key,
                         std::vector<ObjectRef>& out) const {
    auto it = idx.find(std::string(key));
    if (it == idx.end()) return;
    // Only the part appended here is sorted; what the caller already had in `out` keeps its order.
    size_t from = out.size();
    for (uint32_t slot : it->second) {
        SceneObject* o = slots_[slot].obj.get();
        if (o->activeInHierarchy_) out.push_back(o->self_);
    }
    std::sort(out.begin() + long(from), out.end(),
              [this](ObjectRef a, ObjectRef b) { return slots_[a.slot].obj->seq_ < slots_[b.slot].obj->seq_; });
}

// ---------------------------------------------------------------- [SECTION] messages

bool World::send(ObjectRef target, std::string_view message, MsgArg arg) {
    SceneObject* o = resolve(target);
    if (!o) {
        logError("message \"" + std::string(message) + "\" sent to a missing object");
        return false;
    }
    MessageId id = messageId(message);
    bool accepted = false, matched = false;
    // Copied because a handler may rename or destroy the object before the error line needs its
    // name.
    const std::string name = o->name_;
    o = callEach(target, [&](Component& c) {
        auto* call = c.messageTable().find(id);
        if (!call) return false;
        // Set even when the argument turns out wrong, so that one mistake is not reported a second
        // time as a missing receiver.
        matched = true;
        if ((*call)(c, arg))
            accepted = true;
        else
            logError("message \"" + std::string(message) + "\" to \"" + name + "\" (" + c.className() +
                     ") has the wrong argument: " + describe(arg));
        return true;
    });
    // `o` is null when a handler destroyed the object during the walk.
    if (!matched && o) logError("message \"" + std::string(message) + "\" has no receiver on \"" + o->name_ + "\"");
    return accepted;
}

// ---------------------------------------------------------------- [SECTION] scenes

void World::registerScene(const std::string& name, SceneBuildFn build) { sceneRegistry()[name] = std::move(build); }
bool World::sceneExists(const std::string& name) { return sceneRegistry().count(name) > 0; }
World::SceneRegistry World::sceneRegistrySnapshot() { return sceneRegistry(); }
void World::restoreSceneRegistry(SceneRegistry saved) { sceneRegistry() = std::move(saved); }

void World::loadScene(const std::string& name) {
    if (!sceneExists(name)) {
        logError("no scene named \"" + name + "\"");
        return;
    }
    // Only noted here, so the running hooks keep their objects; a later call in the same frame
    // replaces the name.
    pendingScene_ = name;
}

void World::loadSceneNow(const std::string& name) {
    // Looked up before anything is destroyed, so an unknown name leaves the present scene
    // untouched.
    auto it = sceneRegistry().find(name);
    if (it == sceneRegistry().end()) {
        logError("no scene named \"" + name + "\"");
        return;
    }
    // everything but the kept hierarchies goes
    std::vector<SceneObject*> roots;
    for (auto& s : slots_)
        if (s.obj && !s.obj->kept_ && !resolve(s.obj->parent_)) roots.push_back(s.obj.get());
    // The roots were gathered beforehand, and no root lies in another's subtree, so each pointer
    // is still valid when its turn comes.
    for (auto* o : roots) destroyNow(*o);
    // Kept objects may have destroys waiting, so only the entries whose object has gone are
    // removed.
    destroyQueue_.erase(
        std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [this](ObjectRef r) { return !resolve(r); }),
        destroyQueue_.end());
    delayed_.erase(
        std::remove_if(delayed_.begin(), delayed_.end(), [this](const Delayed& d) { return !resolve(d.obj); }),
        delayed_.end());
    compactLists();
    sceneName_ = name;
    ++sceneLoads_;
    // Taken before the build: a scene loaded at frame 120 counts as settled once the count reaches
    // 121.
    loadedAtFrame_ = time_.frameCount;
    SceneBuilder b(*this);
    it->second(b);
}

}  // namespace pp
