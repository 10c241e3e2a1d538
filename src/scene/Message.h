#pragma once
// Named messages: a name and at most one argument, delivered synchronously to every component
// of one object that accepts the name. Names are interned once; dispatch looks up an id.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scene/ObjectRef.h"
#include "scene/Types.h"

namespace pp {

class Component;

using MsgArg = std::variant<std::monostate, int, float, std::string, vec3, Color, ObjectRef>;
using MessageId = int;

MessageId messageId(std::string_view name);
const std::string& messageName(MessageId id);
std::string describe(const MsgArg& arg);

// Per component class: the messages it accepts, declared in one place.
class MessageTable {
public:
    using Call = std::function<bool(Component&, const MsgArg&)>;  // false: argument of the wrong kind

    template <class C>
    void on(std::string_view name, void (C::*fn)()) {
        add(name, [fn](Component& c, const MsgArg&) {
            (static_cast<C&>(c).*fn)();
            return true;
        });
    }
    template <class C>
    void on(std::string_view name, void (C::*fn)(int)) {
        add(name, [fn](Component& c, const MsgArg& a) {
            if (auto* i = std::get_if<int>(&a)) return (static_cast<C&>(c).*fn)(*i), true;
            if (auto* f = std::get_if<float>(&a)) return (static_cast<C&>(c).*fn)(int(*f)), true;
            return false;
        });
    }
    template <class C>
    void on(std::string_view name, void (C::*fn)(float)) {
        add(name, [fn](Component& c, const MsgArg& a) {
            if (auto* f = std::get_if<float>(&a)) return (static_cast<C&>(c).*fn)(*f), true;
            if (auto* i = std::get_if<int>(&a)) return (static_cast<C&>(c).*fn)(float(*i)), true;
            return false;
        });
    }
    template <class C, class T>
    void on(std::string_view name, void (C::*fn)(T)) requires(!std::is_same_v<T, int> && !std::is_same_v<T, float>) {
        using V = std::decay_t<T>;
        add(name, [fn](Component& c, const MsgArg& a) {
            if (auto* v = std::get_if<V>(&a)) return (static_cast<C&>(c).*fn)(*v), true;
            return false;
        });
    }

    const Call* find(MessageId id) const {
        for (auto& [k, call] : calls_)
            if (k == id) return &call;
        return nullptr;
    }

private:
    void add(std::string_view name, Call call) { calls_.emplace_back(messageId(name), std::move(call)); }
    std::vector<std::pair<MessageId, Call>> calls_;
};

}  // namespace pp
