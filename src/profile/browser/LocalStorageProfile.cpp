#include "profile/browser/LocalStorageProfile.h"

#include <emscripten.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace pp {

namespace {

// The item's text, or null when absent or when storage cannot be read at all (the caller frees it).
EM_JS(char*, storageRead, (const char* item), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(item));
        return v == null ? 0 : allocateUTF8(v);
    } catch (e) {
        return 0;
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

std::function<void(const std::string&)>& noticeSlot() {
    static std::function<void(const std::string&)> n;
    return n;
}

}  // namespace

void LocalStorageProfile::setNotice(std::function<void(const std::string&)> notice) {
    noticeSlot() = std::move(notice);
}

std::unique_ptr<LocalStorageProfile> LocalStorageProfile::open(std::string item) {
    std::unique_ptr<LocalStorageProfile> p(new LocalStorageProfile(std::move(item)));
    p->load();
    return p;
}

void LocalStorageProfile::load() {
    char* raw = storageRead(item_.c_str());
    if (!raw) return;
    std::string text(raw);
    std::free(raw);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        // kept as it was under a side item, so nothing stored is ever destroyed
        std::string aside = item_ + ".unreadable";
        if (char* why = storageWrite(aside.c_str(), text.c_str())) std::free(why);
        logError("profile: the stored profile could not be read; it was kept as \"" + aside +
                 "\" and the game starts on a fresh one");
        return;
    }
    int adjusted = 0;
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            cache_.setString(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            long long n = value.is_number_unsigned()
                              ? (long long)std::min<unsigned long long>(value.get<unsigned long long>(), 1ull << 40)
                              : value.get<long long>();
            long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
            if (n < lo || n > hi) ++adjusted;
            cache_.setInt(key, int(n < lo ? lo : n > hi ? hi : n));
        } else {
            ++adjusted;  // anything else reads as absent
        }
    }
    if (adjusted > 0)
        logError("profile: " + std::to_string(adjusted) +
                 " stored value(s) were out of range or of no known type and are read as the nearest value");
}

bool LocalStorageProfile::writeAll() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : cache_.values()) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = *i;
        else
            doc[key] = std::get<std::string>(value);
    }
    // invalid UTF-8 in a typed text is stored replaced, never refused
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    char* why = storageWrite(item_.c_str(), text.c_str());
    if (!why) {
        pending_.clear();
        warned_ = false;  // a later refusal is news again
        return true;
    }
    std::string reason(why);
    std::free(why);
    if (!warned_) {
        warned_ = true;
        std::string message = "Progress cannot be saved: this browser refuses to store it (" + reason +
                              "). The game goes on; keep this tab open to keep your progress.";
        logError("profile: " + message);
        if (noticeSlot()) noticeSlot()(message);
    }
    return false;
}

void LocalStorageProfile::changed(std::string_view key) {
    pending_.emplace(key);
    if (!inBatch()) writeAll();  // a batch's changes go in one write when it ends
}

void LocalStorageProfile::storeBatch() {
    if (!pending_.empty()) writeAll();
}

void LocalStorageProfile::setInt(std::string_view key, int value) {
    cache_.setInt(key, value);
    changed(key);
}

void LocalStorageProfile::setString(std::string_view key, std::string_view value) {
    cache_.setString(key, value);
    changed(key);
}

bool LocalStorageProfile::flush() {
    if (inBatch()) return false;  // half a batch is never stored
    return pending_.empty() || writeAll();
}

}  // namespace pp
