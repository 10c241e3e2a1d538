/*
 * Takes one template object through cloning, messaging, frame stepping and destruction, with a
 * component that counts its own callbacks as the probe.
 */
#include <gtest/gtest.h>

#include "scene/CircleCollider.h"
#include "scene/Rigidbody.h"
#include "SceneTestUtil.h"

using namespace pp;

namespace {
struct Counter : ComponentOf<Counter> {
    static constexpr const char* kName = "Counter";
    int created = 0, started = 0, updates = 0, got = 0;
    ObjectRef body;
    static void messages(MessageTable& t) { t.on("Add", &Counter::add); }
    void add(int n) { got += n; }
    void fields(FieldVisitor& v) override { v("body", body)("got", got); }
    void onCreate() override { ++created; }
    void onStart() override { ++started; }
    void onUpdate() override { ++updates; }
};
}  // namespace

TEST(SceneSmoke, CloneFindMessage) {
    test::WorldFixture f;
    ObjectRef templ;
    {
        SceneBuilder b(f.world);
        auto t = b.object("Pet");
        t.child("Body");
        t.add<Counter>([&](Counter& c) { c.body = f.obj(t.ref()).findChild("Body"); });
        templ = t;
    }
    EXPECT_EQ(f.obj(templ).get<Counter>()->created, 1);
    ObjectRef c = f.world.clone(templ, vec3(1, 0, 2), quat(1, 0, 0, 0));
    auto* cc = f.obj(c).get<Counter>();
    EXPECT_EQ(cc->created, 2);  // copied value, plus its own creation
    // The template's reference points at its own "Body" child, so a plain copy would still lead
    // there; the clone's reference has to lead to the clone's child.
    EXPECT_EQ(cc->body, f.obj(c).findChild("Body"));
    f.world.send(c, "Add", 3);
    EXPECT_EQ(cc->got, 3);
    f.step(2);
    EXPECT_EQ(cc->updates, 2);
    f.world.destroy(c);
    // Destruction is deferred: the reference stays valid after the call and dies only once a frame
    // has been stepped.
    EXPECT_TRUE(c.exists());
    f.step();
    EXPECT_FALSE(c.exists());
}
