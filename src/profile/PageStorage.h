// A browser page's local storage as the page's profile store and analytics see it: named
// text items, read and written whole. A read or a write may be refused (storage disabled, a
// private window that allows none, a full store); a refusal says why.
#pragma once

#include <string>

namespace pp {

class PageStorage {
public:
    enum class Found { Item, Absent, Refused };
    struct Reading {
        Found found = Found::Absent;
        std::string text;  // the item's text, or why the read was refused
    };

    virtual ~PageStorage() = default;
    virtual Reading read(const std::string& item) = 0;
    // "" when stored, else why not (nothing of the item changes then).
    virtual std::string write(const std::string& item, const std::string& text) = 0;
};

// The page's own local storage (the browser build only).
PageStorage& pageStorage();

}  // namespace pp
