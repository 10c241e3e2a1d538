// The main camera, its matrices, screen rays and points, visibility callbacks and ray casts
// against the objects' colliders.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/CircleCollider.h"
#include "scene/Frustum.h"
#include "scene/Renderer.h"
#include "scene/World.h"

namespace pp {

// ---------------------------------------------------------------- camera and visibility

ObjectRef World::mainCamera() const {
    // The first active object tagged MainCamera in list order wins, so a second one has no effect
    // while the first stays active. Destroyed cameras may still lie in the list until it is swept,
    // which is why each entry is resolved first. With no match the empty reference comes back, and
    // callers take their no-camera path when it resolves to null.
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
    // A screen without a size counts as square, which avoids a division by zero and leaves the
    // field of view as set.
    float aspect = screen.y > 0 && screen.x > 0 ? screen.x / screen.y : 1;
    float fov = glm::radians(c.fieldOfView);
    // Dividing by the aspect cancels its later use for the width. With a field of view of 60
    // degrees and an aspect of 0.5, the half tangent grows from 0.577 to 0.650, giving about 66
    // degrees, and 0.650 * 0.5 equals the 0.577 * 0.5625 of the design screen.
    if (aspect < kDesignAspect) fov = 2 * std::atan(std::tan(fov / 2) * kDesignAspect / aspect);
    // left-handed: +z forward, +x right, which GL's clip space shows unflipped
    return glm::perspectiveLH_NO(fov, aspect, c.nearClip, c.farClip);
}
glm::mat4 viewOf(const SceneObject& cam) {
    // Only position and rotation enter the view, so a scaled camera object does not stretch the
    // picture.
    return glm::inverse(glm::translate(glm::mat4(1), cam.position()) * glm::mat4_cast(cam.rotation()));
}
}  // namespace

// One matrix is remembered and rebuilt when the pose, lens or screen differs. The key holds
// values, not the camera's identity, so whatever else comes to affect the matrix must join it. The
// returned reference points into the memo, and a later call with other inputs overwrites what it
// shows.
const glm::mat4& World::viewProjection(const SceneObject& cam, const Camera& c) const {
    ViewMemo& m = viewMemo_;
    const vec3 p = cam.position(), lens(c.fieldOfView, c.nearClip, c.farClip);
    const quat r = cam.rotation();
    if (!m.valid || !sameBits(m.position, p) || !sameBits(m.rotation, r) || !sameBits(m.lens, lens) ||
        !sameBits(m.screen, screen_))
        m = ViewMemo{p, r, lens, screen_, projectionOf(c, screen_) * viewOf(cam), true};
    return m.matrix;
}

// Without a main camera this returns false and leaves both outputs untouched.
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
    glm::mat4 inv = glm::inverse(viewProjection(*cam, *c));
    float nx = screen_.x > 0 ? (sp.x / screen_.x) * 2 - 1 : 0;
    // Pixels count downwards from the top while clip space counts upwards, hence the flip. On a
    // 1080 x 1920 screen the pixel (270, 480) becomes (-0.5, 0.5).
    float ny = screen_.y > 0 ? 1 - (sp.y / screen_.y) * 2 : 0;
    // Depths -1 and 1 are the near and far planes of the projection used here; another depth
    // convention would need other values.
    glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1, 1);
    vec3 pa = vec3(a) / a.w, pb = vec3(b) / b.w;
    // Starting at the camera rather than on the near plane keeps the same line, and makes hit
    // distances count from the camera.
    ray.origin = cam->position();
    ray.direction = glm::normalize(pb - pa);
    return ray;
}

vec2 World::worldToScreen(vec3 p) const {
    SceneObject* cam = resolve(mainCamera());
    if (!cam) return vec2(0);
    glm::vec4 clip = viewProjection(*cam, *cam->get<Camera>()) * glm::vec4(p, 1);
    // A point level with or behind the camera has no picture position, and dividing by a negative
    // w would mirror it onto the screen.
    if (clip.w <= 0) return vec2(-1);
    vec3 ndc = vec3(clip) / clip.w;
    return vec2((ndc.x + 1) * 0.5f * screen_.x, (1 - ndc.y) * 0.5f * screen_.y);
}

void World::updateVisibility() {
    SceneObject* cam = resolve(mainCamera());
    Frustum frustum{};
    // The frustum is taken once, so a callback that moves the camera does not change the test for
    // the remaining objects. Without a camera everything watched counts as out of view.
    if (cam) frustum = Frustum::of(viewProjection(*cam, *cam->get<Camera>()));
    for (size_t i = 0; i < watchers_.size(); ++i) {
        SceneObject* o = resolve(watchers_[i]);
        if (!o || o->rendererCount_ <= 0) continue;
        bool vis = false;
        if (cam && o->activeInHierarchy_) {
            glm::mat4 m = o->localToWorld();
            // The largest axis scale keeps the sphere around the bounds under uneven scaling.
            // Bounds of (2, 2, 1) have a half diagonal of 1.5, so a scale of (1, 3, 2) gives a
            // radius of 4.5.
            float scale = std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
            for (auto& c : o->components_) {
                if (!(c->kinds_ & kKindRenderer) || c->dead_ || !c->enabled) continue;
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
        // Stored before the callbacks run, so they fire on a change and not on every frame.
        o->visible_ = vis;
        callEach(o->self_, [vis](Component& c) {
            if (vis)
                c.onBecameVisible();
            else
                c.onBecameInvisible();
            return true;
        });
    }
}

// Tests the colliders themselves, not the physics bodies, so height counts and objects without a
// body can be hit. Triggers are not filtered out.
RaycastHit World::raycast(const Ray& ray, float maxDistance) const {
    RaycastHit best;
    float bestT = maxDistance;
    for (auto& s : slots_) {
        SceneObject* o = s.obj.get();
        if (!o || !o->activeInHierarchy_ || o->colliderCount_ <= 0) continue;
        glm::mat4 m = o->localToWorld();
        glm::mat4 inv = glm::inverse(m);
        vec3 lo = vec3(inv * glm::vec4(ray.origin, 1));
        // The zero w keeps the object's position out of the direction. For an object at the origin
        // scaled by 2, a ray from z = -10 along +z becomes start -5 and step 0.5; a box with half
        // size 0.5 is then met at t = 9, the world distance to its face at z = -1.
        vec3 ld = vec3(inv * glm::vec4(ray.direction, 0));
        for (auto& c : o->components_) {
            if (c->dead_) continue;
            vec3 half, center;
            if (c->kinds_ & kKindBox) {
                auto* bc = static_cast<BoxCollider*>(c.get());
                half = bc->size * 0.5f;
                center = bc->center;
            } else if (c->kinds_ & kKindCircle) {
                auto* cc = static_cast<CircleCollider*>(c.get());
                // A circle is tested as the cube that encloses it.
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
                // A ray parallel to this pair of faces never crosses them, so it is enough that
                // its start lies between them.
                if (std::abs(ld[a]) < 1e-9f) {
                    if (o0 < -half[a] || o0 > half[a]) {
                        miss = true;
                        break;
                    }
                    continue;
                }
                float t1 = (-half[a] - o0) / ld[a], t2 = (half[a] - o0) / ld[a];
                if (t1 > t2) std::swap(t1, t2);
                // Since tmin starts at 0, a ray that begins inside a box hits at distance 0, and a
                // box wholly behind it ends with tmax below tmin and is missed.
                tmin = std::max(tmin, t1);
                tmax = std::min(tmax, t2);
                if (tmin > tmax) {
                    miss = true;
                    break;
                }
            }
            if (miss) continue;
            // The limit shrinks to the nearest hit so far. A hit exactly at maxDistance counts,
            // and of two equal hits the later one tested wins.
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
