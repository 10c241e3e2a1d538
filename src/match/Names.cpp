#include "match/Names.h"

#include "base/Log.h"
#include "match/Controll.h"

namespace pp {

std::vector<std::string>& Names::entries() {
    static std::vector<std::string> list{""};
    return list;
}

void Names::setNameList(const std::string& list) {
    // split at every comma, entries kept exactly: no trimming, empty ones stay
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) {
            out.push_back(list.substr(start));
            break;
        }
        out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    entries() = std::move(out);
}

const std::vector<std::string>& Names::nameList() { return entries(); }

void Names::onCreate() {
    int k = world().random().range(0, 4);
    std::string name;
    if (k != 0) {
        const auto& list = entries();
        name = list[size_t(world().random().range(0, int(list.size()) - 1))];
    } else {
        name = "Player" + std::to_string(world().random().range(kPlayerMin, kPlayerMax));
    }
    if (auto* leader = gameObject().get<Controll>())
        leader->names = name;
    else
        logError("Names on \"" + gameObject().name() + "\" has no Controll");
    world().destroyComponent(this);
}

}  // namespace pp
