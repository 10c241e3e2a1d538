/*
 * Turns message names into integer ids and back, and formats arguments as text. Ids count up from
 * 0 in order of first use, and entries are never removed, so an id stays valid while the program
 * runs.
 */
#include "scene/Message.h"

#include <cstdio>
#include <unordered_map>

namespace pp {

namespace {
struct Names {
    std::unordered_map<std::string, MessageId> ids;
    std::vector<std::string> names;
};
Names& names() {
    static Names n;
    return n;
}
}  // namespace

MessageId messageId(std::string_view name) {
    auto& n = names();
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    // Taken before the append, so the id is the name's index: with two names stored, the third
    // gets 2.
    MessageId id = MessageId(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

// An id outside the table throws std::out_of_range; interning a new name may invalidate the
// returned reference.
const std::string& messageName(MessageId id) { return names().names.at(size_t(id)); }

std::string describe(const MsgArg& a) {
    char buf[96];
    // Case numbers follow the order of alternatives in MsgArg, so reordering the variant means
    // renumbering here.
    switch (a.index()) {
        case 0:
            return "none";
        case 1:
            return "int " + std::to_string(std::get<int>(a));
        case 2:
            std::snprintf(buf, sizeof buf, "float %g", double(std::get<float>(a)));
            return buf;
        case 3:
            return "string \"" + std::get<std::string>(a) + "\"";
        case 4: {
            auto v = std::get<vec3>(a);
            std::snprintf(buf, sizeof buf, "vector (%g, %g, %g)", double(v.x), double(v.y), double(v.z));
            return buf;
        }
        case 5: {
            auto c = std::get<Color>(a);
            std::snprintf(buf, sizeof buf, "colour (%g, %g, %g, %g)", double(c.r), double(c.g), double(c.b),
                          double(c.a));
            return buf;
        }
        default:
            return "object";
    }
}

}  // namespace pp
