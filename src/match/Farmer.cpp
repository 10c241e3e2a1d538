#include "match/Farmer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "match/MainSystem.h"
#include "match/Minion.h"
#include "scene/AudioSource.h"
#include "scene/InterfaceScale.h"
#include "services/analytics/Analytics.h"

namespace pp {

namespace {
// The sound on a named object itself (not its children); a missing one is logged.
AudioSource* namedSound(const char* name) {
    SceneObject* o = world().find(name).get();
    AudioSource* s = o ? o->get<AudioSource>() : nullptr;
    if (!s) logError(std::string("no sound on \"") + name + "\"");
    return s;
}
}  // namespace

void Farmer::onCreate() {
    if (speedRotate == 0) speedRotate = 8;
    Hero = world().find("Hero");
    timer = -1;
    startPos = gameObject().position();
    enabled = false;  // idle at the post until seen
    showAlert(false);
}

// A farmer that has seen the hero shows it, so a catch never comes unannounced: the mark
// faces the camera over its head from the start of the chase until it goes back to its post.
void Farmer::showAlert(bool chasing) {
    SceneObject* mark = alert.get();
    if (!mark) return;
    mark->setActive(chasing);
    if (SceneObject* cam = world().mainCamera().get(); cam && chasing) mark->setRotation(cam->rotation());
}

void Farmer::onBecameVisible() {
    bool starts = !enabled;
    enabled = true;
    if (!notTurnAtk && Hero.exists()) gameObject().lookAt(Hero->position());
    // every farmer calls out as it starts to chase (a quiet one only skips the sudden turn)
    if (starts || !notTurnAtk)
        if (auto* call = gameObject().get<AudioSource>()) call->play();
    showAlert(true);
    hideEdgeMark();
    timer = kInView;
    noActive = false;
}

void Farmer::onBecameInvisible() {
    if (noActive) return;
    timer = kReturnAfter;
    noActive = true;
}

void Farmer::onUpdate() {
    float dt = world().time().deltaTime;
    SceneObject& self = gameObject();
    timer -= dt;
    if (timer < 0) {
        self.setPosition(startPos);
        enabled = false;  // this step still finishes once
        showAlert(false);
        edgeCalled = false;  // the next chase calls again
    } else {
        showAlert(true);
    }
    if (Hero.exists()) turnTowards(Hero->position(), speedRotate, dt);
    self.translate(vec3(0, 0, kWalkSpeed * dt), true);
    if (enabled && noActive)
        showEdgeMark();
    else
        hideEdgeMark();
}

vec2 Farmer::edgePoint(vec2 dir, vec2 half, float topInset) {
    vec2 room = glm::max(half - vec2(kEdgeInset), vec2(0));
    float len = glm::length(dir);
    if (!(len > 1e-6f)) return vec2(0, -room.y);  // on top of the hero: the bottom edge
    vec2 d = dir / len;
    float up = std::max(half.y - topInset, 0.0f);
    float t = 1e9f;
    if (std::abs(d.x) > 1e-6f) t = std::min(t, room.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) t = std::min(t, (d.y > 0 ? up : room.y) / std::abs(d.y));
    return d * t;
}

void Farmer::hideEdgeMark() {
    if (SceneObject* m = edgeMark.get(); m && m->localPosition() != kHiddenLocal) m->setLocalPosition(kHiddenLocal);
}

// Off the screen and walking at the hero: the mark at the edge the farmer will come in by. It is
// placed in the camera's space through world space, so whatever holds it (a mirrored layout
// holds its insides as they are) it stands where the farmer is.
void Farmer::showEdgeMark() {
    SceneObject* mark = edgeMark.get();
    SceneObject* hero = Hero.get();
    SceneObject* cam = world().resolve(world().mainCamera());
    vec2 screen = world().screenSize();
    if (!mark || !hero || !cam || !(screen.x > 0) || !(screen.y > 0)) return hideEdgeMark();
    SceneObject& self = gameObject();
    vec3 toHero = hero->position() - self.position();
    if (glm::dot(vec2(self.forward().x, self.forward().z), vec2(toHero.x, toHero.z)) <= 0)
        return hideEdgeMark();  // walking away from it
    // the plane's extent from the camera's own corner ray, whatever its lens and the screen's shape
    constexpr float depth = 2;  // the interface plane
    vec3 corner = glm::inverse(cam->rotation()) * world().screenRay(screen).direction;
    if (!(corner.z > 1e-6f)) return hideEdgeMark();
    vec2 half(std::abs(corner.x) * depth / corner.z, std::abs(corner.y) * depth / corner.z);
    // under the clock's row, which is drawn larger on a screen turned on its side
    float topInset = kEdgeInset + 2 * half.y * kTopBand * interfaceScale(screen);
    vec2 at = edgePoint(vec2(-toHero.x, -toHero.z), half, topInset);
    mark->setPosition(cam->position() + cam->rotation() * vec3(at, depth));
    if (!edgeCalled) {
        edgeCalled = true;
        if (auto* call = self.get<AudioSource>()) call->play();
    }
}

void Farmer::turnTowards(vec3 p, float rate, float dt) {
    SceneObject& self = gameObject();
    vec3 d = p - self.position();
    vec3 flat(d.x, 0, d.z);
    float len = glm::length(flat);
    if (!(len > 1e-6f)) return;  // on top of the target: keep the facing
    quat want = glm::quatLookAtLH(flat / len, vec3(0, 1, 0));
    quat cur = self.rotation();
    float cosHalf = glm::dot(cur, want);
    if (cosHalf < 0) {
        want = -want;
        cosHalf = -cosHalf;
    }
    float angle = 2.0f * std::acos(std::min(1.0f, cosHalf));
    float maxStep = glm::radians(std::max(0.0f, dt * rate * 10.0f));
    if (angle <= maxStep) {
        self.setRotation(want);
        return;
    }
    self.setRotation(glm::normalize(glm::slerp(cur, want, maxStep / angle)));
}

void Farmer::vanishEffect(vec3 at) {
    ObjectRef ms = world().find("_MainSystem");
    world().send(ms, "SetPos", at + vec3(0, 0.5f, 0));
    world().send(ms, "ClonePart", 1);
}

void Farmer::onContactBegin(const Contact& c) {
    SceneObject* other = c.other.get();
    if (!other || !other->activeInHierarchy()) return;  // already taken out in this step
    if (sparedByGrace(*other)) return;
    if (other->compareTag("Minion"))
        catchPet(*other);
    else if (other->compareTag("MainMinion"))
        catchLeader(*other);
}

// The hero and its pets in their moment of grace after a pause are not caught.
bool Farmer::sparedByGrace(SceneObject& other) {
    auto* ms = world().findComponent<MainSystem>("_MainSystem");
    if (!ms || !ms->heroInGrace()) return false;
    if (other.name() == "Hero") return true;
    auto* m = other.compareTag("Minion") ? other.get<Minion>() : nullptr;
    return m && m->Hero == ms->Hero;
}

void Farmer::catchPet(SceneObject& pet) {
    auto* m = pet.get<Minion>();
    if (!m) {
        logError("pet \"" + pet.name() + "\" has no Minion");
        return;
    }
    vanishEffect(pet.position());
    m->minusPet();
    m->DestroyMinion();
}

void Farmer::catchLeader(SceneObject& leader) {
    ObjectRef ref = leader.ref();
    // Untagged at once, so a second contact before the end-of-frame removal (another farmer,
    // another collider) cannot end the match or count the catch twice.
    leader.setTag("Untagged");
    vanishEffect(leader.position());
    bool isHero = leader.name() == "Hero";
    if (isHero) {
        ObjectRef ms = world().find("_MainSystem");
        if (auto* m = world().findComponent<MainSystem>("_MainSystem")) m->caughtBy = startPos;  // for "See how"
        world().send(ms, "CaughtByFarmer");
        world().send(ms, "GameFinished");
        if (auto* s = namedSound("DefeatSound")) s->play();
        if (auto* s = namedSound("Music")) s->stop();
        if (auto* s = namedSound("EndLevel")) s->stop();
        analytics::report("gp_farmerKill");
    }
    world().destroy(ref);
}

}  // namespace pp
