// The page's local storage behind PageStorage. A JavaScript string may hold a lone surrogate,
// which has no UTF-8: each is read as U+FFFD, so a text keeps the rest of its letters.
#include <emscripten.h>

#include <cstdlib>

#include "profile/PageStorage.h"

namespace pp {

namespace {

// The item's text (*state 1), null when absent (0), or why it cannot be read (2); the caller frees it.
EM_JS(char*, storageRead, (const char* item, int* state), {
    function wellFormed(v) {
        if (v.isWellFormed && v.isWellFormed()) return v;
        var out = [];
        for (var i = 0; i < v.length; ++i) {
            var c = v.charCodeAt(i);
            var d = i + 1 < v.length ? v.charCodeAt(i + 1) : 0;
            if (c >= 0xD800 && c <= 0xDBFF && d >= 0xDC00 && d <= 0xDFFF) {
                out.push(v.substr(i, 2));
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                out.push(String.fromCharCode(0xFFFD));
            } else {
                out.push(v.charAt(i));
            }
        }
        return out.join("");
    }
    try {
        var v = window.localStorage.getItem(UTF8ToString(item));
        HEAP32[state >> 2] = v == null ? 0 : 1;
        return v == null ? 0 : allocateUTF8(wellFormed(v));
    } catch (e) {
        HEAP32[state >> 2] = 2;
        return allocateUTF8((e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e)));
    }
});

// Null when stored, else why not (the caller frees it).
EM_JS(char*, storageWrite, (const char* item, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 0;
    } catch (e) {
        return allocateUTF8((e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e)));
    }
});

std::string taken(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

class LocalStorage : public PageStorage {
public:
    Reading read(const std::string& item) override {
        int state = 0;
        std::string text = taken(storageRead(item.c_str(), &state));
        return {state == 1 ? Found::Item : state == 2 ? Found::Refused : Found::Absent, text};
    }
    std::string write(const std::string& item, const std::string& text) override {
        return taken(storageWrite(item.c_str(), text.c_str()));
    }
};

}  // namespace

PageStorage& pageStorage() {
    static LocalStorage storage;
    return storage;
}

}  // namespace pp
