// A body moved by code each frame meets walls as a body does, however long it pushes into them.
#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "scene/BoxCollider.h"
#include "scene/CircleCollider.h"
#include "scene/Rigidbody.h"

namespace pp::test {
namespace {

// Walks its object along a fixed direction, as a leader does.
class Walker : public ComponentOf<Walker> {
public:
    static constexpr const char* kName = "Walker";
    vec3 velocity{0};
    void onUpdate() override {
        gameObject().setPosition(gameObject().position() + velocity * world().time().deltaTime);
    }
};

// Pressed into the corner of two walls, a body that nothing else touches rests there without
// moving at all: it must stay inside, not slip out once its object has run far enough ahead.
TEST(DrivenBody, StaysInsideACornerItKeepsWalkingInto) {
    for (vec3 heading : {vec3(1, 0, -1), vec3(1, 0, 0), vec3(0, 0, -1)}) {
        SCOPED_TRACE(heading.x * 10 + heading.z);
        WorldFixture f;
        ObjectRef walker;
        {
            SceneBuilder b(f.world);
            for (auto [at, size] :
                 {std::pair{vec3(0, 0, -10), vec3(22, 1.2f, 1)}, std::pair{vec3(10, 0, 0), vec3(1, 1.2f, 20)}})
                b.object("fence").at(at).add<BoxCollider>([size = size](BoxCollider& c) { c.size = size; });
            walker = b.object("leader")
                         .at({7, 0, -7})
                         .add<CircleCollider>([](CircleCollider& c) { c.radius = 0.6f; })
                         .add<Rigidbody>()
                         .add<Walker>([&](Walker& w) { w.velocity = glm::normalize(heading) * 5.2f; });
        }
        f.stepSeconds(5);
        vec3 p = f.obj(walker).position();
        EXPECT_LT(p.x, 9.5f - 0.5f);
        EXPECT_GT(p.z, -9.5f + 0.5f);
    }
}

}  // namespace
}  // namespace pp::test
