// A page's local storage for native tests: items in a map that can refuse reads, refuse
// writes, or fill up (a capacity in characters over all items, as a browser's quota counts).
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "profile/PageStorage.h"

namespace pp::test {

class MapStorage : public PageStorage {
public:
    std::map<std::string, std::string> items;
    bool refuseReads = false;
    bool refuseWrites = false;
    size_t capacity = size_t(-1);

    Reading read(const std::string& item) override {
        if (refuseReads) return {Found::Refused, "SecurityError: The operation is insecure."};
        auto it = items.find(item);
        if (it == items.end()) return {Found::Absent, ""};
        return {Found::Item, it->second};
    }

    std::string write(const std::string& item, const std::string& text) override {
        if (refuseWrites) return "SecurityError: The operation is insecure.";
        size_t used = text.size();
        for (const auto& [name, value] : items)
            if (name != item) used += value.size();
        if (used > capacity) return "QuotaExceededError: The quota has been exceeded.";
        items[item] = text;
        return "";
    }
};

}  // namespace pp::test
