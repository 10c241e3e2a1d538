/*
 * Builds a small scene with a press counter and a one-time timer, whose components act in their
 * per-frame onUpdate().
 */
#include "app/TestScene.h"

#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/SceneBuilder.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "services/analytics/Analytics.h"

namespace pp::app {

void SandboxButton::onUpdate() {
    World& w = world();
    // Set for one frame per press, so holding the pointer does not count again.
    if (!w.input().pointerDown) return;
    RaycastHit hit = w.raycast(w.screenRay(w.input().pointer), 1000);
    // A ray that strikes another object does not count.
    if (!hit.hit || hit.object != object()) return;
    ++presses;
    // The label is optional; presses are counted and reported without one.
    if (auto* t = gameObject().get<TextMesh>()) t->text = std::to_string(presses);
    analytics::report("sandbox_press", {{"count", presses}});
}

void SandboxTimer::onUpdate() {
    if (done) return;
    timer += world().time().deltaTime;
    // With 0.2 s frames and the default 0.5 s delay, the third frame passes at 0.6.
    if (timer < delay) return;
    // Set before the object is created, so it is attempted only once.
    done = true;
    world().create("t_ready");
}

void registerSandboxScene() {
    World::registerScene(kSandboxScene, [](SceneBuilder& b) {
        b.object("Main Camera").tag("MainCamera").at({0, 0, -10}).add<Camera>();
        b.object("b_test")
            .tag("Button")
            .layer(World::kLayerUI)
            .at({0, 1, 0})
            .add<BoxCollider>([](BoxCollider& c) {
                c.size = {3, 1, 0.2f};
            })
            .add<TextMesh>([](TextMesh& t) { t.text = std::to_string(0); })
            .add<SandboxButton>();
        b.object("Ground").at({0, -2, 5}).scale({10, 1, 10}).add<SpriteRenderer>([](SpriteRenderer& s) {
            s.sprite = "ground";
            s.color = {0.4f, 0.7f, 0.3f, 1};
        });
        // Places pet0, pet1 and pet2 at x = -2, 0 and 2.
        for (int i = 0; i < 3; ++i)
            b.object(std::string("pet").append(std::to_string(i)))
                .tag("Pet")
                .at({-2.0f + 2.0f * float(i), -1, 3})
                .add<SpriteRenderer>([](SpriteRenderer& s) { s.sprite = "pet"; });
        b.object("_Sandbox").add<SandboxTimer>();
    });
}

}  // namespace pp::app
