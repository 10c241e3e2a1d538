// The profile store of the browser build: the page's local storage under one item, read whole
// at open and written whole on every change or batch of changes (one setItem, so a change
// lands entirely or not at all). The in-memory copy serves every read.
//
// Storage that refuses a write (full, disabled, or a private window that allows none) never
// stops the game: the change stays in memory, is retried with the next change and by flush(),
// and is counted by unsavedCount(); the first refusal of a run is reported once.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "profile/ProfileStore.h"

namespace pp {

class LocalStorageProfile final : public ProfileStore {
public:
    // The page's storage under `item` (the game's profile: kItem).
    static std::unique_ptr<LocalStorageProfile> open(std::string item = kItem);
    static constexpr const char* kItem = "pawparade.profile";

    int getInt(std::string_view key) override { return cache_.getInt(key); }
    void setInt(std::string_view key, int value) override;
    std::string getString(std::string_view key) override { return cache_.getString(key); }
    void setString(std::string_view key, std::string_view value) override;
    bool flush() override;
    int unsavedCount() const override { return static_cast<int>(pending_.size()); }

    // Told once per run when storage first refuses a change (the page shows it to the player).
    static void setNotice(std::function<void(const std::string&)> notice);

protected:
    void storeBatch() override;

private:
    explicit LocalStorageProfile(std::string item) : item_(std::move(item)) {}
    void load();
    bool writeAll();
    void changed(std::string_view key);

    std::string item_;
    MemoryProfile cache_;
    std::set<std::string, std::less<>> pending_;  // keys changed since the last stored write
    bool warned_ = false;
};

}  // namespace pp
