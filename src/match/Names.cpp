#include "match/Names.h"

#include "base/Log.h"
#include "match/Controll.h"

namespace pp {

std::vector<std::string>& Names::entries() {
    static std::vector<std::string> list;
    return list;
}

void Names::setNameList(const std::string& list) {
    // split at every comma, entries kept exactly as written (no trimming); an entry that is
    // empty or only blanks would show as an empty row, so it is left out
    std::vector<std::string> out;
    auto keep = [&](std::string entry) {
        if (entry.find_first_not_of(" \t") != std::string::npos) out.push_back(std::move(entry));
    };
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) {
            keep(list.substr(start));
            break;
        }
        keep(list.substr(start, comma - start));
        start = comma + 1;
    }
    entries() = std::move(out);
}

const std::vector<std::string>& Names::nameList() { return entries(); }

void Names::onCreate() {
    int k = world().random().range(0, 4);
    std::string name;
    const auto& list = entries();
    if (k != 0 && !list.empty()) {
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
