#include "profile/LocalStorageProfile.h"

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "profile/StoredObject.h"

namespace pp {

namespace {

std::function<void(const std::string&)>& noticeSlot() {
    static std::function<void(const std::string&)> n;
    return n;
}

}  // namespace

void LocalStorageProfile::setNotice(std::function<void(const std::string&)> notice) {
    noticeSlot() = std::move(notice);
}

std::unique_ptr<LocalStorageProfile> LocalStorageProfile::open(PageStorage& storage, std::string item) {
    std::unique_ptr<LocalStorageProfile> p(new LocalStorageProfile(storage, std::move(item)));
    p->load();
    return p;
}

void LocalStorageProfile::tell(const std::string& message) {
    logError("profile: " + message);
    if (noticeSlot()) noticeSlot()(message);
}

void LocalStorageProfile::load() {
    PageStorage::Reading r = storage_.read(item_);
    if (r.found == PageStorage::Found::Refused) {
        unreadable_ = true;
        tell("Progress cannot be read: this browser refuses to read it (" + r.text +
             "). The game goes on, and what is stored is left as it is.");
        return;
    }
    if (r.found == PageStorage::Found::Item) takeStored(r.text);
}

// The stored text's values become the ones in memory; what cannot be read of it is told and
// the text kept as it was under a side item, so nothing stored is ever destroyed.
void LocalStorageProfile::takeStored(const std::string& text) {
    lastText_ = text;
    StoredObject stored = readStoredObject(text);
    cache_ = MemoryProfile();
    for (auto& [key, value] : stored.values) {
        if (const int* i = std::get_if<int>(&value))
            cache_.setInt(key, *i);
        else
            cache_.setString(key, std::get<std::string>(value));
    }
    if (stored.adjusted > 0)
        logError("profile: " + std::to_string(stored.adjusted) +
                 " stored value(s) were not 32-bit integers and were read as the nearest one");
    if (stored.object && stored.lost == 0) return;
    std::string aside = item_ + ".unreadable";
    storage_.write(aside, text);
    if (!stored.object)
        logError("profile: the stored profile could not be read; it was kept as \"" + aside +
                 "\" and the game starts on a fresh one");
    else
        logError("profile: " + std::to_string(stored.lost) + " stored value(s) could not be read and read as absent; " +
                 "the stored text was kept as \"" + aside + "\"");
}

void LocalStorageProfile::reread() {
    PageStorage::Reading r = storage_.read(item_);
    if (r.found != PageStorage::Found::Item || (lastText_ && *lastText_ == r.text)) return;
    takeStored(r.text);
    for (auto& [key, value] : pending_) {
        if (const int* i = std::get_if<int>(&value))
            cache_.setInt(key, *i);
        else
            cache_.setString(key, std::get<std::string>(value));
    }
}

bool LocalStorageProfile::writeAll() {
    PageStorage::Reading now = storage_.read(item_);
    if (now.found == PageStorage::Found::Refused) return false;  // never written blind
    if (unreadable_) {
        if (now.found == PageStorage::Found::Item) return false;  // the progress this run could not read stays
        unreadable_ = false;                                      // there was none after all
    }
    if (now.found == PageStorage::Found::Item && (!lastText_ || *lastText_ != now.text)) reread();
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : cache_.values()) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = *i;
        else
            doc[key] = std::get<std::string>(value);
    }
    // invalid UTF-8 in a typed text is stored replaced, never refused
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string why = storage_.write(item_, text);
    if (why.empty()) {
        lastText_ = text;
        pending_.clear();
        warned_ = false;  // a later refusal is news again
        return true;
    }
    if (!warned_) {
        warned_ = true;
        tell("Progress cannot be saved: this browser refuses to store it (" + why +
             "). The game goes on; keep this tab open to keep your progress.");
    }
    return false;
}

void LocalStorageProfile::changed(std::string_view key) {
    auto it = cache_.values().find(key);
    pending_[std::string(key)] = it->second;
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
