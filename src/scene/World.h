#pragma once
// The scene runtime: object slots and handles, lookups, messages, clones, deferred destroys,
// time, scene loading, physics bodies, the main camera's visibility tests and pointer rays.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scene/Component.h"
#include "scene/Random.h"
#include "scene/SceneObject.h"

namespace pp {

namespace physics {
class PhysicsWorld;
}

class SceneBuilder;
class Camera;

struct Time {
    float deltaTime = 0;           // scaled frame time (the fixed step inside fixed-step hooks)
    float unscaledDeltaTime = 0;   // real frame time
    float timeScale = 1;           // 0 holds scaled time and physics; per-frame steps still run
    float fixedDeltaTime = 0.02f;  // 50 Hz on scaled time
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;
    long frameCount = 0;
};

// The primary pointer and the on-screen joystick, sampled once at the start of a frame.
struct Input {
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;  // is down
    bool pointerUp = false;    // went up this frame
    vec2 pointer{0};           // screen pixels, origin top-left
    float horizontal = 0;      // joystick axes, -1..1
    float vertical = 0;
    std::string typedText;   // text typed into the focused input field this frame
    vec2 keyAxes{0};         // direction keys held (WASD, arrows), each -1..1; they win over the stick
    int erased = 0;          // Backspace presses this frame: each removes one character
    bool submitted = false;  // Enter pressed this frame: ends editing
    bool cancelled = false;  // Escape pressed this frame: ends editing
    bool pauseKey = false;   // P pressed this frame: pauses (or resumes) a match, as Escape does
    bool focused = true;     // the game's window has the keyboard
    bool visible = true;     // the game can be seen (not minimised, not a hidden tab)

    // A press something covering the game takes (the video, "See how"'s replay): nothing under it
    // sees the pointer this frame.
    void consumePress() { pointerDown = pointerHeld = false; }
};

// What the frame asks of the window, the other way from `Input`: read once the frame has run.
struct Output {
    bool editing = false;     // a field is being edited (a phone's keyboard stays up)
    std::string editingText;  // and its text
};

struct Ray {
    vec3 origin{0};
    vec3 direction{0, 0, 1};
};

struct RaycastHit {
    ObjectRef object;
    float distance = 0;
    vec3 point{0};
    bool hit = false;
};

using SceneBuildFn = std::function<void(SceneBuilder&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that handles resolve against (the latest constructed unless made current).
    static World& current();
    static bool hasCurrent();
    void makeCurrent();
    uint32_t id() const { return id_; }  // what its handles carry; never the id of another world
    // The live world with that id, or nullptr.
    static World* withId(uint32_t id);
    // The name the handle's object had, alive or destroyed since ("" when the slot never held it).
    std::string lastName(ObjectRef r) const;

    // ----- objects
    ObjectRef create(std::string name, ObjectRef parent = {});
    SceneObject* resolve(ObjectRef r) const;
    // Deep copy of an object with children, components and field values; references inside the
    // copied hierarchy point at the copy's own parts. Creation hooks have run when it returns.
    ObjectRef clone(ObjectRef templ, vec3 position, quat rotation, ObjectRef parent = {});
    ObjectRef clone(ObjectRef templ);  // at the template's own place
    // Takes effect at the end of the frame (or of the frame in which the delay runs out).
    void destroy(ObjectRef obj, float delaySeconds = 0);
    void destroyComponent(Component* c, float delaySeconds = 0);
    void keep(ObjectRef obj);  // survives scene loads (applies to the root of its hierarchy)

    // ----- lookups
    ObjectRef find(std::string_view name) const;                       // an active object with exactly this name
    std::vector<ObjectRef> findWithTag(std::string_view tag) const;    // active ones, creation order
    std::vector<ObjectRef> findAllNamed(std::string_view name) const;  // active ones, creation order
    void findAllNamed(std::string_view name, std::vector<ObjectRef>& out) const;  // appended to out
    void findWithTag(std::string_view tag, std::vector<ObjectRef>& out) const;    // appended to out
    size_t objectCount() const { return liveObjects_; }
    template <class T>
    T* findComponent(std::string_view objectName) const {
        auto* o = resolve(find(objectName));
        return o ? o->get<T>() : nullptr;
    }

    // ----- messages
    // Synchronous delivery to every component of target that accepts the name. A message nobody
    // accepts (or a missing target) writes one error line; the sender goes on.
    bool send(ObjectRef target, std::string_view message, MsgArg arg = {});

    // ----- frame
    // Runs one frame of dt real seconds. The order is written at its definition.
    void frame(float dt);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Output& output() { return output_; }
    const Output& output() const { return output_; }
    Random& random() { return random_; }
    // Scaled time not yet taken by a fixed step: where the next physics step falls (a replay of a
    // scene starts from the phase the scene started at).
    float fixedPhase() const { return fixedAccumulator_; }
    void setFixedPhase(float t) { fixedAccumulator_ = t; }
    vec2 screenSize() const { return screen_; }
    void setScreenSize(vec2 s) { screen_ = s; }
    float masterVolume = 1;  // the global audio volume

    // ----- scenes
    static void registerScene(const std::string& name, SceneBuildFn build);
    static bool sceneExists(const std::string& name);
    // The registered scenes as they are now, and putting such a set back (ScopedSceneRegistry).
    using SceneRegistry = std::map<std::string, SceneBuildFn>;
    static SceneRegistry sceneRegistrySnapshot();
    static void restoreSceneRegistry(SceneRegistry saved);
    void loadScene(const std::string& name);     // at the end of the frame
    void loadSceneNow(const std::string& name);  // between frames (start-up, tests)
    const std::string& sceneName() const { return sceneName_; }
    int sceneLoadCount() const { return sceneLoads_; }
    // False until the scene loaded last has run a frame of its own (first-enable hooks, a
    // per-frame step, its destroys): a frame loop draws nothing before, so that a page shows
    // its settled state from its first drawn frame.
    bool sceneSettled() const { return time_.frameCount > loadedAtFrame_; }

    // ----- camera, rays, physics
    ObjectRef mainCamera() const;  // the active camera object tagged "MainCamera"
    Ray screenRay(vec2 screenPoint) const;
    vec2 worldToScreen(vec3 p) const;
    // The main camera's matrices (left-handed: +z forward); false without a main camera.
    // Drawing uses the same ones as the pointer rays, so a press lands where a thing is drawn.
    bool cameraMatrices(glm::mat4& view, glm::mat4& projection) const;
    // Every live object, in slot order (drawing gathers from here).
    template <class F>
    void forEachObject(F&& f) const {
        for (auto& s : slots_)
            if (s.obj) f(*s.obj);
    }
    // Nearest collider of any object hit in 3D (buttons are panels in front of the camera).
    RaycastHit raycast(const Ray& ray, float maxDistance) const;
    // Planar ray on the ground (x, z) through the physics world; height is ignored.
    RaycastHit raycastPlanar(vec3 origin, vec3 direction, float maxDistance, bool hitTriggers = true) const;
    // Whether the object's body overlaps a static or kinematic body's shape: a static trigger
    // gets no events from what stands in it, so it asks.
    bool overlapsStanding(ObjectRef obj) const;
    physics::PhysicsWorld& physics() { return *physics_; }
    void setLayerCollision(int a, int b, bool collide);
    static constexpr int kLayerUI = 5;  // flat interface objects: kept out of the physics world
    // Bodies live on the ground plane; an object parked farther than this above or below it
    // (999 up, 999 down) leaves the simulation until it comes back.
    static constexpr float kPlaneReach = 25.0f;
    // A dynamic body moved by code less than this far between two steps is swept there by
    // velocity; farther moves teleport it.
    static constexpr float kSweepReach = 1.5f;
    static constexpr size_t kSweepAfter = 256;  // dead components gathered before the lists are swept

    // An inert stand-in handed out when code dereferences a missing handle.
    SceneObject* inertObject();

    // internal, used by SceneObject and the builder
    void onRenamed(SceneObject& o, const std::string& oldName);
    void onRetagged(SceneObject& o, const std::string& oldTag);
    void onActiveChanged(SceneObject& o);
    void onComponentAdded(SceneObject& o, Component& c);
    void rebuildBody(SceneObject& o);
    void beginBuild() { ++building_; }
    void endBuild();

private:
    friend class SceneObject;
    struct Slot {
        std::unique_ptr<SceneObject> obj;
        uint32_t gen = 1;
        std::string lastName;  // of the object the generation before this one held
    };
    struct Delayed {
        ObjectRef obj;
        float left;
        Component* component = nullptr;  // set: only this component goes (it lives while obj does)
    };

    SceneObject* newObject(std::string name);
    void indexAdd(std::unordered_map<std::string, std::vector<uint32_t>>& idx, const std::string& key, uint32_t slot,
                  int32_t& pos);
    void indexRemove(std::unordered_map<std::string, std::vector<uint32_t>>& idx, const std::string& key, int32_t& pos);
    // Appends the active objects under key, in creation order.
    void appendActive(const std::unordered_map<std::string, std::vector<uint32_t>>& idx, std::string_view key,
                      std::vector<ObjectRef>& out) const;
    void runCreate(Component& c);
    void wakeComponents(SceneObject& o);
    void destroyNow(SceneObject& o);
    void endOfFrame();
    void measureStrides();
    void fixedStep();
    void syncBodiesBefore();
    void syncBodiesAfter();
    void deliverPhysicsEvents();
    void updateVisibility();
    const glm::mat4& viewProjection(const SceneObject& cam, const Camera& c) const;
    void compactLists();
    void destroyBody(SceneObject& o);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveObjects_ = 0;
    uint64_t nextSeq_ = 1;
    std::unordered_map<std::string, std::vector<uint32_t>> byName_;
    std::unordered_map<std::string, std::vector<uint32_t>> byTag_;

    // Per-frame hook lists in creation order, each with a byte a component saying whether its
    // object is active: parked pools cost one byte a frame, not a visit to their objects.
    struct HookList {
        std::vector<Component*> items;
        std::vector<uint8_t> live;
        void add(Component* c, int32_t& index, bool active) {
            index = int32_t(items.size());
            items.push_back(c);
            live.push_back(active);
        }
        void compact(int which);
        size_t pastParked(size_t i) const;
    };
    HookList updateList_, lateList_, fixedList_;
    std::vector<Component*> startQueue_;
    template <class F>
    void runHooks(HookList& list, F&& call);
    template <class F>
    SceneObject* callEach(ObjectRef self, F&& call, bool whileActive = false);
    std::vector<Component*> pendingCreate_;  // creation hooks waiting for a build to finish
    std::vector<std::unique_ptr<Component>> graveyard_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Delayed> delayed_;
    std::vector<ObjectRef> watchers_;  // objects with a component that listens for visibility
    std::vector<ObjectRef> bodies_;
    std::vector<ObjectRef> cameras_;
    // bodies whose strides are measured, flagged live while their objects are active (a parked
    // pool's bodies are passed over without a look at their objects)
    HookList walkers_;
    bool listsDirty_ = false;
    int building_ = 0;

    Time time_;
    Input input_;
    Output output_;
    Random random_;
    vec2 screen_{720, 1280};
    float fixedAccumulator_ = 0;
    // The main camera's view-projection with what it was worked out from: every arrow, screen
    // point and the visibility test of a frame ask for it.
    struct ViewMemo {
        vec3 position{0};
        quat rotation{1, 0, 0, 0};
        vec3 lens{0};  // field of view, near and far clip
        vec2 screen{0};
        glm::mat4 matrix{1};
        bool valid = false;
    };
    mutable ViewMemo viewMemo_;

    std::unique_ptr<physics::PhysicsWorld> physics_;
    std::string sceneName_;
    std::string pendingScene_;
    int sceneLoads_ = 0;
    long loadedAtFrame_ = -1;
    ObjectRef inert_;
    uint32_t id_ = 0;
};

// Inline: every handle dereference in the game goes through here.
inline SceneObject* World::resolve(ObjectRef r) const {
    if (r.gen == 0 || r.world != id_ || r.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[r.slot];
    return (s.gen == r.gen && s.obj) ? s.obj.get() : nullptr;
}

// Calls `call(component)` for each live component of `self`'s object in turn, finding the object
// again after each call that ran a callback (`call` returns true): a callback may add components
// (they are visited too) or destroy the object, which ends the walk, as its turning inactive does
// `whileActive`. Returns the object, or nullptr once it is gone.
template <class F>
SceneObject* World::callEach(ObjectRef self, F&& call, bool whileActive) {
    SceneObject* o = resolve(self);
    for (size_t i = 0; o && i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->dead_ || !call(*c)) continue;
        o = resolve(self);
        if (o && whileActive && !o->activeInHierarchy_) break;
    }
    return o;
}

// Shorthand used throughout the game code.
inline World& world() { return World::current(); }

}  // namespace pp
