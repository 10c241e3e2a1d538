/*
 * Builds scene objects through chained calls. A SceneBuilder brackets the work, opening the build
 * in its constructor and closing it in its destructor, and hands out ObjectBuilders. Each of those
 * holds only a world reference and an object handle, and applies every setting to the object at
 * once, so nothing is left to commit at the end of a chain.
 */
#pragma once
// Scene content reads like a scene file: each object with its name, tag, place, components and
// settings. Creation hooks of everything built run when the build ends, after all objects exist.
#include <functional>
#include <string>

#include "scene/World.h"

namespace pp {

class SceneBuilder;

class ObjectBuilder {
public:
    ObjectBuilder(World& w, ObjectRef r) : world_(w), ref_(r) {}

    ObjectBuilder& tag(const std::string& t) {
        obj().setTag(t);
        return *this;
    }
    ObjectBuilder& layer(int l) {
        obj().setLayer(l);
        return *this;
    }
    ObjectBuilder& at(vec3 p) {
        obj().setLocalPosition(p);
        return *this;
    }
    ObjectBuilder& rot(vec3 eulerDeg) {
        obj().setLocalEulerAngles(eulerDeg);
        return *this;
    }
    ObjectBuilder& scale(vec3 s) {
        obj().setLocalScale(s);
        return *this;
    }
    ObjectBuilder& scale(float s) { return scale(vec3(s)); }
    ObjectBuilder& inactive() {
        obj().setActive(false);
        return *this;
    }
    ObjectBuilder& kept() {
        world_.keep(ref_);
        return *this;
    }
    template <class T>
    ObjectBuilder& add(const std::function<void(T&)>& settings = {}) {
        // The component is attached before its settings run, so they can already reach its object
        // and world.
        T& c = obj().add<T>();
        if (settings) settings(c);
        return *this;
    }
    template <class T, class F>
    ObjectBuilder& add(F&& settings) {
        T& c = obj().add<T>();
        settings(c);
        return *this;
    }
    // A child object, built in place; `build` configures it.
    template <class F>
    ObjectBuilder& child(const std::string& name, F&& build) {
        ObjectBuilder b(world_, world_.create(name, ref_));
        build(b);
        return *this;
    }
    // Returns the child's builder, so calls chained after it configure the child; the overload
    // taking `build` returns to this object.
    ObjectBuilder child(const std::string& name) { return ObjectBuilder(world_, world_.create(name, ref_)); }

    ObjectRef ref() const { return ref_; }
    operator ObjectRef() const { return ref_; }
    // Resolves the handle on every call and dereferences the result unchecked, so the object must
    // still exist.
    SceneObject& obj() const { return *world_.resolve(ref_); }

private:
    World& world_;
    ObjectRef ref_;
};

class SceneBuilder {
public:
    explicit SceneBuilder(World& w) : world_(w) { world_.beginBuild(); }
    ~SceneBuilder() { world_.endBuild(); }
    // A copy would end the same build a second time when destroyed.
    SceneBuilder(const SceneBuilder&) = delete;

    ObjectBuilder object(const std::string& name, ObjectRef parent = {}) {
        return ObjectBuilder(world_, world_.create(name, parent));
    }
    World& world() { return world_; }

private:
    World& world_;
};

}  // namespace pp
