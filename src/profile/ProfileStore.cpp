#include "profile/ProfileStore.h"

namespace pp {

namespace {
std::unique_ptr<ProfileStore>& activeStore() {
    static std::unique_ptr<ProfileStore> store = std::make_unique<MemoryProfile>();
    return store;
}
}  // namespace

ProfileStore& profile() { return *activeStore(); }

void installProfile(std::unique_ptr<ProfileStore> store) {
    // The old store is destroyed here, so no ProfileBatch may still be open on it.
    activeStore() = store ? std::move(store) : std::make_unique<MemoryProfile>();
}

std::unique_ptr<ProfileStore> swapProfile(std::unique_ptr<ProfileStore> store) {
    std::unique_ptr<ProfileStore> old = std::move(activeStore());
    activeStore() = store ? std::move(store) : std::make_unique<MemoryProfile>();
    return old;
}

int MemoryProfile::getInt(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

void MemoryProfile::setInt(std::string_view key, int value) {
    // The map's std::less<> lets find take the string_view; only a new key builds a std::string.
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

std::string MemoryProfile::getString(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void MemoryProfile::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
}

}  // namespace pp
