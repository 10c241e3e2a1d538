/*
 * A component passes its members by name and reference to a visitor's call operator, and overload
 * resolution sends each to the virtual `field` for its type. A visitor may therefore read or
 * overwrite the members in place.
 */
#pragma once
// Each component lists its fields once; the same list serves cloning (reference remapping),
// the console's dump and an inspector.
#include <string>
#include <vector>

#include "scene/ObjectRef.h"
#include "scene/Types.h"

namespace pp {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // A new field type needs an overload here and an empty override in RefVisitor, or visitors
    // derived from that stay abstract.
    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, float& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, vec2& v) = 0;
    virtual void field(const char* name, vec3& v) = 0;
    virtual void field(const char* name, Color& v) = 0;
    virtual void field(const char* name, ObjectRef& v) = 0;
    virtual void field(const char* name, std::vector<ObjectRef>& v) = 0;
    virtual void field(const char* name, std::vector<std::string>& v) = 0;
    virtual void field(const char* name, std::vector<int>& v) = 0;
    virtual void field(const char* name, std::vector<float>& v) = 0;

    // Returning the visitor lets calls chain: `v("text", text)("size", size)` visits text, then
    // size. T must match an overload exactly, so a double or const member won't compile.
    template <class T>
    FieldVisitor& operator()(const char* name, T& v) {
        field(name, v);
        return *this;
    }
};

// Visits only references; the base for remapping and reference walks.
class RefVisitor : public FieldVisitor {
public:
    void field(const char*, bool&) override {}
    void field(const char*, int&) override {}
    void field(const char*, float&) override {}
    void field(const char*, std::string&) override {}
    void field(const char*, vec2&) override {}
    void field(const char*, vec3&) override {}
    void field(const char*, Color&) override {}
    void field(const char*, std::vector<std::string>&) override {}
    void field(const char*, std::vector<int>&) override {}
    void field(const char*, std::vector<float>&) override {}
    // Elements go one by one to the single-reference overload, the only one a subclass must
    // supply; all share the list's name, and an empty list makes no call.
    void field(const char* name, std::vector<ObjectRef>& v) override {
        for (auto& r : v) field(name, r);
    }
    using FieldVisitor::field;
};

}  // namespace pp
