// The profile store of the browser build: the page's local storage under one item, a JSON
// object read whole at open and written whole on every change or batch of changes (one write,
// so a change lands entirely or not at all). The in-memory copy serves every read.
//
// Nothing stored is ever written over blindly:
// - every write reads the item first; when another tab wrote it since, its values are taken and
//   this store's unstored changes go on top of them;
// - a read that is refused is not "no profile": the game goes on in memory, says once that its
//   progress cannot be read, and writes the item only once it reads as absent;
// - one broken value (bad JSON in one member, a lone surrogate) loses that value only; the
//   stored text is then kept under a side item as it was.
//
// Storage that refuses a write (full, disabled, a private window that allows none) never stops
// the game: the change stays in memory, is retried with the next change and by flush(), and is
// counted by unsavedCount(); the first refusal of a run is reported once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/PageStorage.h"
#include "profile/ProfileStore.h"

namespace pp {

class LocalStorageProfile final : public ProfileStore {
public:
    // `storage` under `item` (the game's profile: kItem); the storage outlives the store.
    static std::unique_ptr<LocalStorageProfile> open(PageStorage& storage, std::string item = kItem);
    static constexpr const char* kItem = "pawparade.profile";

    int getInt(std::string_view key) override { return cache_.getInt(key); }
    void setInt(std::string_view key, int value) override;
    std::string getString(std::string_view key) override { return cache_.getString(key); }
    void setString(std::string_view key, std::string_view value) override;
    bool flush() override;
    int unsavedCount() const override { return static_cast<int>(pending_.size()); }

    // Reads the item afresh (another tab changed it): its values replace the ones in memory, and
    // changes not stored yet stay on top.
    void reread();
    // True while the stored profile could not be read: nothing is written over it.
    bool unreadable() const { return unreadable_; }

    // Told once per run when storage first refuses a change or a read (the page shows it).
    static void setNotice(std::function<void(const std::string&)> notice);

private:
    LocalStorageProfile(PageStorage& storage, std::string item) : storage_(storage), item_(std::move(item)) {}
    void storeBatch() override;
    void load();
    void takeStored(const std::string& text);
    bool writeAll();
    void changed(std::string_view key);
    void tell(const std::string& message);

    PageStorage& storage_;
    std::string item_;
    MemoryProfile cache_;
    std::map<std::string, MemoryProfile::Value, std::less<>> pending_;  // changed since the last stored write
    std::optional<std::string> lastText_;  // the item as last read or written (none: absent)
    bool unreadable_ = false;
    bool warned_ = false;
};

}  // namespace pp
