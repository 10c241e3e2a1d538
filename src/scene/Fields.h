#pragma once
// Each component lists its fields once; the same list serves cloning (reference remapping),
// the console's dump and an inspector.
#include <string>
#include <type_traits>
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

    // A state enum is visited as the integer it stands for (dumps show the number).
    template <class T>
    FieldVisitor& operator()(const char* name, T& v) {
        if constexpr (std::is_enum_v<T>) {
            static_assert(std::is_same_v<std::underlying_type_t<T>, int>, "a field enum is an int");
            int i = static_cast<int>(v);
            field(name, i);
            v = static_cast<T>(i);
        } else {
            field(name, v);
        }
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
