// The runtime's contracts that every game component relies on.
#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/CircleCollider.h"
#include "scene/MeshRenderer.h"
#include "scene/Rigidbody.h"

using namespace pp;
using test::LogCapture;
using test::WorldFixture;

namespace {

// Records hooks, messages and physics callbacks in one shared journal.
struct Probe : ComponentOf<Probe> {
    static constexpr const char* kName = "Probe";
    std::string label;
    // Borrowed from the test. Probes that point at the same vector record their order relative to
    // each other, and a null pointer turns recording off.
    std::vector<std::string>* journal = nullptr;
    int value = 0;
    ObjectRef body;
    std::vector<ObjectRef> parts;
    ObjectRef outside;
    // The handler's signature fixes the accepted argument: Add takes an int, so sending it a
    // string has to be refused rather than converted.
    static void messages(MessageTable& t) {
        t.on("Add", &Probe::Add);
        t.on("Ping", &Probe::Ping);
    }
    // The journal pointer is not visited here, yet the clone test expects a cloned probe to write
    // to the same vector, so a clone must carry over members that this list leaves out.
    void fields(FieldVisitor& v) override {
        v("label", label)("value", value)("body", body)("parts", parts)("outside", outside);
    }
    // Entries have the form label:event, for example "pet:create". The tests compare these strings
    // exactly, so changing the format breaks their expectations.
    void note(const std::string& s) {
        if (journal) journal->push_back(label + ":" + s);
    }
    void Add(int n) {
        value += n;
        note("Add" + std::to_string(n));
    }
    void Ping() { note("Ping"); }
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onFixedStep() override { note("fixed"); }
    void onBecameVisible() override { note("visible"); }
    void onBecameInvisible() override { note("invisible"); }
    // The other side may already be gone when the callback runs, so its handle is checked before
    // the name is read, and "?" stands in for a lost object.
    void onTriggerEnter(const Contact& c) override { note("enter:" + (c.other.exists() ? c.other->name() : "?")); }
    void onTriggerStay(const Contact& c) override { note("stay:" + (c.other.exists() ? c.other->name() : "?")); }
    void onContactBegin(const Contact& c) override { note("contact:" + (c.other.exists() ? c.other->name() : "?")); }
};

// Only accepts "Ping".
struct Listener : ComponentOf<Listener> {
    static constexpr const char* kName = "Listener";
    int pings = 0;
    static void messages(MessageTable& t) { t.on("Ping", &Listener::Ping); }
    void Ping() { ++pings; }
};

// The single-instance rule of a kept service object, as the ads bridge uses it.
struct KeptService : ComponentOf<KeptService> {
    static constexpr const char* kName = "KeptService";
    int remembered = 0;
    void fields(FieldVisitor& v) override { v("remembered", remembered); }
    // Works as a vote at start: the object gives up its own name, looks for another "ADS", and
    // either yields to it or takes the name. In the first scene nothing is found, so the object
    // becomes "ADS"; after the second load the newcomer finds the kept one and destroys itself.
    void onStart() override {
        SceneObject& o = gameObject();
        // Must come before the lookup. An object built under the name "ADS" could otherwise find
        // itself and be destroyed as its own duplicate.
        o.setName("qwe");
        ObjectRef other = world().find("ADS");
        if (other.exists())
            world().destroy(object());
        else
            o.setName("ADS");
        // Runs on both paths, also for a duplicate just marked for destruction. Keeping must not
        // cancel that destroy; the scene load test counts the objects to prove it.
        world().keep(object());
    }
};

// Counts whole entries, not prefixes. The cast to int lets the result be compared with plain
// integer literals without a signedness mismatch.
int count(const std::vector<std::string>& j, const std::string& s) { return int(std::count(j.begin(), j.end(), s)); }

}  // namespace

TEST(SceneLookup, EveryActiveObjectOfOneNameInCreationOrder) {
    WorldFixture f;
    ObjectRef templ;
    {
        SceneBuilder b(f.world);
        // Being inactive keeps the template itself out of the name lookups below, even though it
        // shares its name with its clones.
        templ = b.object("pickup").inactive().ref();
        b.object("pickups");
    }
    ObjectRef a = f.world.clone(templ, vec3(1, 0, 0), quat(1, 0, 0, 0));
    ObjectRef b = f.world.clone(templ, vec3(2, 0, 0), quat(1, 0, 0, 0));
    // Copies of an inactive template have to be switched on before a lookup by name can return
    // them.
    a->setActive(true);
    b->setActive(true);
    EXPECT_EQ(f.world.findAllNamed("pickup"), (std::vector<ObjectRef>{a, b}));  // clones keep the name
    // The trailing space makes this a different name, and the similar "pickups" object must not
    // match it either.
    EXPECT_TRUE(f.world.findAllNamed("pickups ").empty());
    f.world.destroy(a);
    // A destroy takes effect at the end of the frame, so this step has to pass before the slot of
    // a can be free for the next clone.
    f.step();
    ObjectRef c = f.world.clone(templ, vec3(3, 0, 0), quat(1, 0, 0, 0));  // may take a's slot
    c->setActive(true);
    // With a destroyed and b renamed, only c may remain under the old name. An index entry left
    // over from either would show up in the next comparison.
    b->setName("taken");
    EXPECT_EQ(f.world.findAllNamed("pickup"), (std::vector<ObjectRef>{c}));
}

TEST(SceneLookup, ExactActiveNamesAndTags) {
    WorldFixture f;
    {
        SceneBuilder b(f.world);
        b.object("extraTime").tag("Sign");
        b.object("ExtraTime").tag("Sign");
        b.object("hidden").inactive();
        b.object("parent").inactive().child("inner");
    }
    struct Case {
        const char* name;
        bool found;
    };
    for (Case c : {Case{"extraTime", true},
                   {"ExtraTime", true},
                   {"EXTRATIME", false},
                   {"extraTime ", false},
                   {"hidden", false},
                   {"inner", false},
                   {"", false}}) {
        ObjectRef r = f.world.find(c.name);
        EXPECT_EQ(r.exists(), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(r->name(), c.name);
        }
    }
    EXPECT_EQ(f.world.findWithTag("Sign").size(), 2u);
    EXPECT_EQ(f.world.findWithTag("Sign")[0]->name(), "extraTime");  // creation order

    // the index follows renames, activation and destroys
    ObjectRef e = f.world.find("extraTime");
    e->setName("renamed");
    EXPECT_FALSE(f.world.find("extraTime").exists());
    EXPECT_EQ(f.world.find("renamed"), e);
    f.world.find("ExtraTime")->setActive(false);
    EXPECT_FALSE(f.world.find("ExtraTime").exists());
    EXPECT_EQ(f.world.findWithTag("Sign").size(), 1u);
    f.world.destroy(e);
    EXPECT_TRUE(f.world.find("renamed").exists());  // until the end of the frame
    f.step();
    EXPECT_FALSE(f.world.find("renamed").exists());
    EXPECT_FALSE(e.exists());
    EXPECT_EQ(e.get(), nullptr);
}

TEST(SceneLookup, ChildrenByNameAndActivationThroughParents) {
    WorldFixture f;
    ObjectRef box;
    {
        SceneBuilder b(f.world);
        // With a lambda, child hands back the parent's builder, so both effects become siblings
        // under the box. Without one, as in the clone test, the chain continues from the new
        // child.
        box = b.object("box").child("boostIco", [](ObjectBuilder&) {}).child("shieldEffect", [](ObjectBuilder&) {});
    }
    EXPECT_EQ(box->findChild("shieldEffect")->name(), "shieldEffect");
    EXPECT_FALSE(box->findChild("Cube").exists());
    box->setActive(false);
    // Switching off the parent changes only the effective state of the child. Its own flag stays
    // set, which is why reactivating the box is enough to bring the child back into lookups.
    EXPECT_FALSE(box->findChild("boostIco")->activeInHierarchy());
    EXPECT_TRUE(box->findChild("boostIco")->activeSelf());
    box->setActive(true);
    EXPECT_TRUE(f.world.find("boostIco").exists());
}

TEST(SceneMessages, SynchronousToEveryAcceptingComponent) {
    WorldFixture f;
    LogCapture log;
    std::vector<std::string> j;
    ObjectRef o;
    {
        SceneBuilder b(f.world);
        o = b.object("target")
                .add<Probe>([&](Probe& p) {
                    p.label = "a";
                    p.journal = &j;
                })
                .add<Listener>()
                .add<Probe>([&](Probe& p) {
                    p.label = "b";
                    p.journal = &j;
                });
    }
    // Drops the notes made while the objects were built, so the next comparison sees deliveries
    // only.
    j.clear();
    EXPECT_TRUE(f.world.send(o, "Ping"));
    j.push_back("after");  // the sender continues only after delivery
    EXPECT_EQ(j, (std::vector<std::string>{"a:Ping", "b:Ping", "after"}));
    EXPECT_EQ(o->get<Listener>()->pings, 1);

    EXPECT_TRUE(o->send("Add", 3));
    // Looks at the second probe on purpose: delivery that stopped at the first accepting component
    // would leave its value at 0.
    EXPECT_EQ(o->getAll<Probe>()[1]->value, 3);

    struct Bad {
        const char* msg;
        MsgArg arg;
        const char* logged;
    };
    // Each case pairs a failing send with text expected in the log: a name that no component
    // registered, and a registered name with an argument of the wrong type.
    for (auto& c : {Bad{"Nobody", {}, "no receiver"}, Bad{"Add", std::string("x"), "wrong argument"}}) {
        int before = int(log.lines.size());
        f.world.send(o, c.msg, c.arg);
        // The assertion has to stop the test here, since the next line reads the last log entry.
        // That entry must exist and must be a new one, not left from an earlier case.
        ASSERT_GT(int(log.lines.size()), before) << c.msg;
        EXPECT_NE(log.lines.back().find(c.logged), std::string::npos) << log.lines.back();
    }
    EXPECT_FALSE(f.world.send(ObjectRef{}, "Ping"));  // a missing target is logged too
    EXPECT_EQ(log.count("missing object"), 1);
}

TEST(SceneClone, CopiesHierarchyAndRemapsInnerReferences) {
    WorldFixture f;
    std::vector<std::string> j;
    ObjectRef templ, outside;
    {
        SceneBuilder b(f.world);
        outside = b.object("elsewhere");
        auto t = b.object("Pet").tag("PetTag").at({5, 0, 5});
        t.child("Body").child("Backpack");
        ObjectRef body = t.obj().findChild("Body");
        ObjectRef pack = body->findChild("Backpack");
        // The probe holds a direct reference to a descendant, a list that reaches a grandchild,
        // and one reference outside the hierarchy, so one clone covers both remapped and untouched
        // handles.
        t.add<Probe>([&](Probe& p) {
            p.label = "pet";
            p.journal = &j;
            p.value = 7;
            p.body = body;
            p.parts = {body, pack};
            p.outside = outside;
        });
        templ = t;
    }
    j.clear();
    ObjectRef c = f.world.clone(templ, vec3(1, 0, 2), eulerDegrees({0, 90, 0}));
    // The single entry also shows that no start hook has run yet; starting waits for a step.
    EXPECT_EQ(j, (std::vector<std::string>{"pet:create"}));  // creation ran inside the call
    SceneObject& co = *c.get();
    EXPECT_EQ(co.name(), "Pet");
    EXPECT_EQ(co.tag(), "PetTag");
    EXPECT_NEAR(co.position().x, 1, 1e-5);
    EXPECT_NEAR(co.eulerAngles().y, 90, 1e-3);
    auto* p = co.get<Probe>();
    EXPECT_EQ(p->value, 7);
    EXPECT_EQ(p->body, co.findChild("Body"));
    // Guards against a shallow copy, in which the clone would go on driving the body of its
    // template.
    EXPECT_NE(p->body, templ->get<Probe>()->body);
    EXPECT_EQ(p->parts[1], co.findChild("Body")->findChild("Backpack"));
    EXPECT_EQ(p->outside, outside);  // references outside the copy stay
    // The clone is indexed by tag within the same frame, with no step in between, next to its
    // active template.
    EXPECT_EQ(f.world.findWithTag("PetTag").size(), 2u);
}

TEST(SceneDestroy, HandlesGoStaleAndDelaysCountScaledTime) {
    WorldFixture f;
    ObjectRef a = f.world.create("a");
    ObjectRef child = f.world.create("child", a);
    f.world.destroy(a);
    f.step();
    EXPECT_FALSE(a.exists());
    EXPECT_FALSE(child.exists());  // the subtree goes with it
    ObjectRef b = f.world.create("b");
    EXPECT_FALSE(a.exists());  // a reused slot never revives an old handle
    // Even if b occupies the slot that a had, the two handles must compare unequal.
    EXPECT_NE(a, b);

    ObjectRef d = f.world.create("delayed");
    f.world.destroy(d, 1.0f);
    // Leaves about 0.1 s of the one-second delay. The two held seconds must not use it up, and the
    // final 0.2 s at normal speed then carries the total to 1.1 s.
    f.stepSeconds(0.9f);
    EXPECT_TRUE(d.exists());
    f.world.time().timeScale = 0;
    f.stepSeconds(2);
    EXPECT_TRUE(d.exists());  // held time does not count
    f.world.time().timeScale = 1;
    f.stepSeconds(0.2f);
    EXPECT_FALSE(d.exists());
}

TEST(SceneDestroy, ComponentRemovalWaitsForTheEndOfItsFrame) {
    WorldFixture f;
    ObjectRef o = f.world.create("o");
    auto& now = f.obj(o).add<Listener>();
    auto& later = f.obj(o).add<Probe>();
    f.world.destroyComponent(&now);
    EXPECT_NE(f.obj(o).get<Listener>(), nullptr);  // still there this frame
    // The single step below is far shorter than this delay, so it removes the listener and leaves
    // the probe. The further half second then passes the due time.
    f.world.destroyComponent(&later, 0.5f);
    f.step();
    EXPECT_EQ(f.obj(o).get<Listener>(), nullptr);
    EXPECT_NE(f.obj(o).get<Probe>(), nullptr);
    f.stepSeconds(0.5f);
    EXPECT_EQ(f.obj(o).get<Probe>(), nullptr);
    EXPECT_TRUE(o.exists());
    // a delayed removal of a component whose object went first is forgotten
    auto& gone = f.obj(o).add<Probe>();
    f.world.destroyComponent(&gone, 0.2f);
    f.world.destroy(o);
    // Runs past the 0.2 s due time. A removal still queued by then would act on a component whose
    // object was destroyed at the end of the first frame.
    f.stepSeconds(0.5f);
    EXPECT_FALSE(o.exists());
}

TEST(SceneTransform, CachedWorldPlacesFollowEveryMoveOfAnAncestor) {
    WorldFixture f;
    ObjectRef root = f.world.create("root");
    ObjectRef mid = f.world.create("mid", root);
    ObjectRef leaf = f.world.create("leaf", mid);
    // With the root unturned, the leaf sits at the root's place plus (1, 0, 2), the sum of both
    // local offsets.
    mid->setLocalPosition({1, 0, 0});
    leaf->setLocalPosition({0, 0, 2});
    // reads in between moves, or none, or only of the middle: the leaf is always right
    struct Step {
        vec3 rootAt;
        float rootYaw;
        bool readLeaf, readMid;
        vec3 leafAt;
    };
    // In the turned case a yaw of 90 maps (x, z) to (z, -x), so the offset (1, 0, 2) becomes (2,
    // 0, -1), and the root at x = 5 puts the leaf at (7, 0, -1).
    for (Step st : {Step{{0, 0, 0}, 0, true, false, {1, 0, 2}}, Step{{5, 0, 0}, 0, false, false, {6, 0, 2}},
                    Step{{5, 0, 0}, 90, false, true, {5 + 2, 0, -1}}, Step{{0, 0, 0}, 0, true, true, {1, 0, 2}},
                    Step{{0, 3, 0}, 0, false, false, {1, 3, 2}}}) {
        root->setPosition(st.rootAt);
        root->setEulerAngles({0, st.rootYaw, 0});
        // These optional reads refresh different levels of the chain. Reading only the middle must
        // not make the leaf below it look up to date.
        if (st.readMid) (void)mid->position();
        if (st.readLeaf) (void)leaf->position();
        vec3 at = leaf->position();
        EXPECT_NEAR(at.x, st.leafAt.x, 1e-4f);
        EXPECT_NEAR(at.y, st.leafAt.y, 1e-4f);
        EXPECT_NEAR(at.z, st.leafAt.z, 1e-4f);
    }
    // a new parent carries the leaf along from then on
    ObjectRef other = f.world.create("other");
    other->setPosition({10, 0, 0});
    // Passing false keeps the local values rather than the world place: the leaf's local x is 0,
    // so it lands at x = 10 instead of staying at 1.
    leaf->setParent(other, false);
    EXPECT_NEAR(leaf->position().x, 10, 1e-4f);
    other->setPosition({20, 0, 0});
    EXPECT_NEAR(leaf->position().x, 20, 1e-4f);
}

// A container at the origin gives its children their local places as world places; once it moves
// (read since or not) they follow it, and back at the origin they read their local places again.
TEST(SceneTransform, ChildrenOfAContainerAtTheOriginFollowItWhenItMoves) {
    WorldFixture f;
    ObjectRef box = f.world.create("box");
    ObjectRef pet = f.world.create("pet", box);
    pet->setLocalPosition({3, 0, 4});
    struct Step {
        vec3 boxAt;
        float boxYaw;
        bool readBox;
        vec3 petAt;
    };
    // The fourth case has the box at the origin but turned by 90, so (3, 0, 4) becomes (4, 0, -3).
    // Being at the origin alone is therefore not enough to use local places as world places.
    for (Step st : {Step{{0, 0, 0}, 0, true, {3, 0, 4}}, Step{{1, 0, 0}, 0, false, {4, 0, 4}},
                    Step{{1, 0, 0}, 0, true, {4, 0, 4}}, Step{{0, 0, 0}, 90, true, {4, 0, -3}},
                    Step{{0, 0, 0}, 0, true, {3, 0, 4}}, Step{{0, 0, 0}, 0, false, {3, 0, 4}}}) {
        box->setPosition(st.boxAt);
        box->setEulerAngles({0, st.boxYaw, 0});
        // With this read the box's matrix is already current when the pet asks for its place;
        // without it, the pet's own read has to notice the change above it.
        if (st.readBox) (void)box->localToWorld();
        vec3 at = pet->position();
        EXPECT_NEAR(at.x, st.petAt.x, 1e-4f) << st.boxAt.x << " " << st.boxYaw;
        EXPECT_NEAR(at.z, st.petAt.z, 1e-4f) << st.boxAt.x << " " << st.boxYaw;
    }
    pet->setPosition({-2, 0, 7});  // a world place written under the container at the origin
    // Compared exactly, without a tolerance: under an unmoved, unturned container the written
    // place must come back with no rounding from a matrix inverse.
    EXPECT_EQ(pet->localPosition(), vec3(-2, 0, 7));
    EXPECT_EQ(pet->position(), vec3(-2, 0, 7));
    box->setPosition({1, 0, 0});  // and the place read since follows the container's next move
    EXPECT_EQ(pet->position(), vec3(-1, 0, 7));
}

// World rotations are kept between reads: a turn of any ancestor (read in between or not, after
// a move or not) turns the leaf, and so does a new parent.
TEST(SceneTransform, CachedWorldRotationsFollowEveryTurnOfAnAncestor) {
    WorldFixture f;
    ObjectRef root = f.world.create("root");
    ObjectRef mid = f.world.create("mid", root);
    ObjectRef leaf = f.world.create("leaf", mid);
    leaf->setLocalEulerAngles({0, 10, 0});
    struct Step {
        float rootYaw, midYaw;
        bool readMid;
        float leafYaw;
    };
    // The expected yaw is root plus mid plus the leaf's own 10, so 90 and 45 give 145. The last
    // case sums to -20, which is read back as 340.
    for (Step st : {Step{0, 0, false, 10}, Step{90, 0, false, 100}, Step{90, 45, true, 145}, Step{0, 45, false, 55},
                    Step{0, 45, true, 55}, Step{-30, 0, false, 340}}) {
        // The yaw is borrowed as an arbitrary x coordinate. Reading the place after the move
        // refreshes cached places just before the turns, and this must not hide those turns from
        // the rotation read.
        root->setPosition({st.midYaw, 0, 0});  // a move first, with the leaf's place read after it
        (void)leaf->position();
        root->setEulerAngles({0, st.rootYaw, 0});
        mid->setLocalEulerAngles({0, st.midYaw, 0});
        if (st.readMid) (void)mid->rotation();
        EXPECT_NEAR(yawDegrees(leaf->rotation()), st.leafYaw, 1e-3f) << st.rootYaw << " " << st.midYaw;
        float a = glm::radians(st.leafYaw);
        // The facing vector must agree with the angle: yaw 0 looks along +z and yaw 90 along +x.
        EXPECT_NEAR(glm::length(leaf->forward() - vec3(std::sin(a), 0, std::cos(a))), 0, 1e-5f);
    }
    ObjectRef other = f.world.create("other");
    other->setEulerAngles({0, 20, 0});
    // The leaf keeps its local yaw of 10, so it faces 20 + 10 = 30 now and 50 after the new parent
    // turns to 40.
    leaf->setParent(other, false);
    EXPECT_NEAR(yawDegrees(leaf->rotation()), 30, 1e-3f);
    other->setEulerAngles({0, 40, 0});
    EXPECT_NEAR(yawDegrees(leaf->rotation()), 50, 1e-3f);
}

// Objects under differently turned parents, given one world facing in turn, each take it: the
// work shared between such writes is told apart by the parent's turn.
TEST(SceneTransform, OneFacingWrittenUnderDifferentParentsIsTakenByEach) {
    WorldFixture f;
    ObjectRef a = f.world.create("a");
    ObjectRef b = f.world.create("b");
    b->setEulerAngles({0, 90, 0});
    // The child of b stands between the two children of a, so a result shared from the previous
    // write would be wrong for both the second and the third object.
    std::vector<ObjectRef> kids{f.world.create("a1", a), f.world.create("b1", b), f.world.create("a2", a)};
    // The repeated 130 writes the same facing again, and 200 then changes it while the parents
    // stay as they are, so an outdated shared result would show.
    for (float yaw : {130.0f, 130.0f, 200.0f}) {
        quat facing = eulerDegrees({0, yaw, 0});
        for (ObjectRef k : kids) k->setRotation(facing);
        for (ObjectRef k : kids) EXPECT_NEAR(yawDegrees(k->rotation()), yaw, 1e-3f) << k->name();
        // The parent's own turn is taken off: a world yaw of 130 under a parent at 90 is stored as
        // a local yaw of 40.
        EXPECT_NEAR(yawDegrees(kids[1]->localRotation()), yaw - 90, 1e-3f);
        EXPECT_EQ(kids[0]->localRotation(), kids[2]->localRotation());
    }
}

// A turn with no angle about some axes is built without their sines: it must come out to the last
// bit as the three angle-axis turns give it, or seeded matches would drift.
TEST(SceneTransform, EulerTurnsAboutOneAxisAreTheFullProductToTheBit) {
    auto full = [](vec3 d) {
        vec3 r = glm::radians(d);
        return glm::normalize(glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) *
                              glm::angleAxis(r.z, vec3(0, 0, 1)));
    };
    const vec3 cases[] = {{0, 0, 0},     {0, 0, 37.5f}, {0, 0, -123.25f}, {0, 211, 0}, {0, -0.0f, 14},
                          {-0.0f, 0, 0}, {12, 0, 0},    {0, 90, -90},     {3, 5, 7},   {0, 0, 1e-30f}};
    for (vec3 d : cases) {
        quat got = eulerDegrees(d), want = full(d);
        EXPECT_TRUE(sameBits(got, want)) << d.x << " " << d.y << " " << d.z;
    }
}

// Strides are measured for the bodies of active objects only, however long the runs of parked
// ones between them, and again for a body that comes back or whose pool is brought back.
TEST(SceneTime, StridesFollowTheActiveBodiesAmongParkedOnes) {
    WorldFixture f;
    ObjectRef pool = f.world.create("pool");
    std::vector<ObjectRef> pets;
    for (int i = 0; i < 90; ++i) {
        pets.push_back(f.world.create("pet", pool));
        f.obj(pets.back()).add<Rigidbody>();
        if (i != 3 && i != 85) f.obj(pets.back()).setActive(false);  // one after a run of 80 parked
    }
    ObjectRef gone = f.world.create("gone");
    f.obj(gone).add<Rigidbody>();
    auto walk = [&](int frames) {
        for (int k = 0; k < frames; ++k) {
            for (ObjectRef p : pets)
                if (f.obj(p).activeInHierarchy()) f.obj(p).setPosition(f.obj(p).position() + vec3(0.05f, 0, 0));
            f.step();
        }
    };
    auto blend = [&](int i) { return f.obj(pets[size_t(i)]).get<Rigidbody>()->stride.blend(); };
    f.world.destroy(gone);
    walk(30);
    EXPECT_EQ(blend(3), 1);
    EXPECT_EQ(blend(85), 1);
    EXPECT_EQ(blend(40), 0);
    f.obj(pets[40]).setActive(true);
    walk(30);
    EXPECT_EQ(blend(40), 1);
    f.obj(pool).setActive(false);
    f.stepSeconds(3);
    f.obj(pool).setActive(true);
    walk(1);
    EXPECT_EQ(blend(85), 0) << "back after a long while: met afresh";
    walk(30);
    EXPECT_EQ(blend(85), 1);
}

TEST(SceneTime, ScaleZeroHoldsScaledTimeAndFixedSteps) {
    WorldFixture f;
    std::vector<std::string> j;
    {
        SceneBuilder b(f.world);
        b.object("p").add<Probe>([&](Probe& p) {
            p.label = "p";
            p.journal = &j;
        });
    }
    // Sixty frames of 1/60 s make one second of scaled time, hence the 50 fixed steps expected
    // next.
    f.step(60);
    EXPECT_EQ(count(j, "p:fixed"), 50);  // 50 Hz on scaled time
    j.clear();
    f.world.time().timeScale = 0;
    // Later compared exactly, since a held clock must not drift even by a rounding error.
    double held = f.world.time().time;
    f.step(30);
    EXPECT_EQ(count(j, "p:fixed"), 0);
    EXPECT_EQ(count(j, "p:update"), 30);  // per-frame steps go on
    EXPECT_EQ(f.world.time().time, held);
    EXPECT_EQ(f.world.time().deltaTime, 0);
    EXPECT_NEAR(f.world.time().unscaledDeltaTime, 1.0f / 60, 1e-7);
}

TEST(SceneLoad, KeptObjectSurvivesAndCreationPrecedesStart) {
    WorldFixture f;
    std::vector<std::string> j;
    World::registerScene("test_one", [&](SceneBuilder& b) {
        b.object("ADS").add<KeptService>([](KeptService& k) { k.remembered = 0; });
        b.object("first");
    });
    World::registerScene("test_two", [&](SceneBuilder& b) {
        b.object("ADS").add<KeptService>();
        b.object("second").add<Probe>([&](Probe& p) {
            p.label = "s";
            p.journal = &j;
        });
        // a creation step can already see objects built after it
        b.object("late").add<Probe>([&](Probe& p) {
            p.label = "l";
            p.journal = &j;
        });
    });
    f.world.loadSceneNow("test_one");
    // The service has to start here: this is where it takes the name and is kept, before the
    // second scene replaces the first.
    f.step();
    ObjectRef ads = f.world.find("ADS");
    // Marks this instance, so the value 4 found after the load shows that the old object survived
    // rather than a fresh one replacing it.
    ads->get<KeptService>()->remembered = 4;
    f.world.loadScene("test_two");
    EXPECT_TRUE(f.world.find("first").exists());  // the load waits for the end of the frame
    f.step();
    EXPECT_FALSE(f.world.find("first").exists());
    // Both probes have been created and neither has started, so a start hook can rely on every
    // object of the scene having been through creation.
    EXPECT_EQ(j, (std::vector<std::string>{"s:create", "l:create"}));
    // Lets the second service start, find the kept one and be destroyed. If it stayed, the count
    // below would be 4.
    f.step(2);
    EXPECT_EQ(f.world.findWithTag("Untagged").size(), 3u);  // ADS, second, late
    ObjectRef now = f.world.find("ADS");
    EXPECT_EQ(now, ads);
    EXPECT_EQ(now->get<KeptService>()->remembered, 4);
    EXPECT_EQ(j[2], "s:start");
}

// A component's removal asked for before a scene load goes with its object: it never reaches a
// component of the new scene (one that took the old one's memory).
TEST(SceneLoad, RemovalAskedBeforeALoadGoesWithItsObject) {
    WorldFixture f;
    World::registerScene("test_fresh", [](SceneBuilder& b) { b.object("fresh").add<Listener>(); });
    ObjectRef old = f.world.create("old");
    f.world.destroyComponent(&f.obj(old).add<Listener>());
    // Loads between the removal request and the end of the frame, when that request would have
    // been carried out, so the request is still pending as its object disappears.
    f.world.loadSceneNow("test_fresh");
    f.step();
    ASSERT_TRUE(f.world.find("fresh").exists());
    EXPECT_NE(f.world.find("fresh")->get<Listener>(), nullptr);
}

TEST(ScenePhysics, TriggersContactsAndPlanarRays) {
    WorldFixture f;
    std::vector<std::string> j;
    ObjectRef mover;
    {
        SceneBuilder b(f.world);
        b.object("food")
            .tag("Food")
            .at({3, 0, 0})
            .add<CircleCollider>([](CircleCollider& c) {
                c.isTrigger = true;
                c.radius = 0.5f;
            })
            .add<Probe>([&](Probe& p) {
                p.label = "food";
                p.journal = &j;
            });
        b.object("wall")
            .tag("Wall")
            .at({10, 0, 0})
            .add<BoxCollider>([](BoxCollider& c) {
                c.size = {1, 1, 4};
            })
            .add<Probe>([&](Probe& p) {
                p.label = "wall";
                p.journal = &j;
            });
        mover = b.object("pet").at({0, 0, 0}).add<CircleCollider>().add<Rigidbody>([](Rigidbody& r) { r.mass = 0.1f; });
    }
    f.step();
    // The last argument decides whether triggers count. With false the ray passes the food at x =
    // 3 and stops at the wall's near face, 10 - 0.5 = 9.5. The pet's own circle around the
    // starting point must not be reported.
    auto ray = f.world.raycastPlanar({0, 0, 0}, {1, 0, 0}, 20, false);
    ASSERT_TRUE(ray.hit);
    EXPECT_EQ(ray.object->tag(), "Wall");
    EXPECT_NEAR(ray.distance, 9.5f, 1e-3);
    EXPECT_EQ(f.world.raycastPlanar({0, 0, 0}, {1, 0, 0}, 20, true).object->tag(), "Food");
    // The food's near edge lies at 3 - 0.5 = 2.5, just beyond a ray of length 2.
    EXPECT_FALSE(f.world.raycastPlanar({0, 0, 0}, {1, 0, 0}, 2, true).hit);

    mover->setPosition({3, 0, 0});  // a transform write teleports the body
    // Three frames at 60 Hz cover at least two fixed steps at 50 Hz, enough for one enter followed
    // by a stay. Enter must not repeat while the overlap lasts.
    f.step(3);
    EXPECT_EQ(count(j, "food:enter:pet"), 1);
    EXPECT_GE(count(j, "food:stay:pet"), 1);
    mover->setPosition({9.0f, 0, 0});  // overlapping the wall: contact begins
    f.step(3);
    EXPECT_EQ(count(j, "wall:contact:pet"), 1);
    // Resolving the overlap may push the pet back, but by no more than about one unit.
    EXPECT_GT(mover->position().x, 9.0f - 1e-4f - 1.0f);
    // deactivated objects leave the simulation
    j.clear();
    mover->setActive(false);
    // Moves the inactive pet onto the food, where an active body would have caused another enter.
    mover->setPosition({3, 0, 0});
    f.step(3);
    EXPECT_EQ(count(j, "food:enter:pet"), 0);
}

TEST(SceneCamera, VisibilityFollowsTheCameraAndPointerRaysHitPanels) {
    WorldFixture f;
    std::vector<std::string> j;
    ObjectRef cam, bed, button;
    {
        SceneBuilder b(f.world);
        cam = f.addMainCamera();
        bed = b.object("bed").at({0, 0, 5}).add<MeshRenderer>().add<Probe>([&](Probe& p) {
            p.label = "bed";
            p.journal = &j;
        });
        button = b.object("b_play")
                     .tag("Button")
                     .layer(World::kLayerUI)
                     .at({0, -1, -5})
                     .add<BoxCollider>([](BoxCollider& c) {
                         c.size = {2, 1, 0.1f};
                     });
    }
    f.step();
    EXPECT_EQ(count(j, "bed:visible"), 1);
    // Moves only the camera: the bed must lose and regain visibility without being touched itself.
    cam->setPosition({200, 0, -10});  // another page
    f.step();
    EXPECT_EQ(count(j, "bed:invisible"), 1);
    cam->setPosition({0, 0, -10});
    f.step();
    EXPECT_EQ(count(j, "bed:visible"), 2);

    // Projects the button to the screen and casts a ray back through that point, so the two
    // conversions must be inverses of each other for the hit to land.
    vec2 at = f.world.worldToScreen(button->position());
    auto hit = f.world.raycast(f.world.screenRay(at), 1000);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.object, button);
    // The button's front face is at z = -5 - 0.05, which is 4.95 ahead of the camera at z = -10.
    EXPECT_NEAR(hit.distance, 4.95f, 0.1f);
    EXPECT_FALSE(f.world.raycast(f.world.screenRay({5, 5}), 1000).hit);
}

TEST(SceneRandom, RangesIncludeBothEndsAndSeedsReplay) {
    // The second generator stays untouched during the long loop, so it can later be compared from
    // its first draw with another fresh one of the same seed.
    Random r(7), again(7);
    bool lo = false, hi = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(3, 5);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        lo |= v == 3;
        hi |= v == 5;
        float x = r.range(-0.5f, 0.5f);
        ASSERT_GE(x, -0.5f);
        ASSERT_LE(x, 0.5f);
    }
    EXPECT_TRUE(lo && hi);
    Random a(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), again.range(0, 1000));
    EXPECT_EQ(r.range(4, 4), 4);
    // A reversed range yields its first argument instead of failing or drawing from between the
    // two.
    EXPECT_EQ(r.range(9, 2), 9);
}
