// The profile store: persistent signed 32-bit integers and strings under
// case-sensitive keys. A missing integer reads 0, a missing string "". Keys are never deleted
// and there is no save step: a write is visible at once and persists as soon as the disk allows.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace pp {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    // 0 when absent or when the key holds a string.
    virtual int getInt(std::string_view key) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    // "" when absent or when the key holds an integer.
    virtual std::string getString(std::string_view key) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    // Tries once more to store every change still waiting for the disk; true when none is left.
    virtual bool flush() { return true; }
    // Keys whose latest value is not stored where the next run will find it. A store that is
    // meant to live only in memory has none.
    virtual int unsavedCount() const { return 0; }

    // Writes the player sees as one change (gold and what it paid for) go in a batch: they read
    // back at once as always, and reach storage together in one durable step, so that a kill
    // leaves all of them stored or none. Batches nest; the outermost end stores.
    void beginBatch() { ++batchDepth_; }
    void endBatch() {
        if (batchDepth_ > 0 && --batchDepth_ == 0) storeBatch();
    }
    bool inBatch() const { return batchDepth_ > 0; }

    // True the first time this store is asked about `what`: a stored value the game reads as
    // something else is logged once, not at every read.
    bool firstNotice(const std::string& what) { return noticed_.insert(what).second; }

protected:
    // The outermost batch has ended: store every change made since it began, all or none. A store
    // that lives in memory has nothing to do.
    virtual void storeBatch() {}

private:
    int batchDepth_ = 0;
    std::set<std::string, std::less<>> noticed_;
};

// One batch for the scope it lives in.
class ProfileBatch {
public:
    explicit ProfileBatch(ProfileStore& store) : store_(store) { store_.beginBatch(); }
    ~ProfileBatch() { store_.endBatch(); }
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

private:
    ProfileStore& store_;
};

// The store the game uses now: a MemoryProfile until one is installed. The reference stays valid
// until the next installProfile call.
ProfileStore& profile();
// Replaces the active store; nullptr installs a fresh MemoryProfile.
void installProfile(std::unique_ptr<ProfileStore> store);
// As installProfile, handing back the store that was active (for a run that must leave it alone).
std::unique_ptr<ProfileStore> swapProfile(std::unique_ptr<ProfileStore> store);

// A store that lives only as long as the process: for tests and as the fallback.
// A key holds one type: writing an int over a string key replaces it, and vice versa.
class MemoryProfile : public ProfileStore {
public:
    using Value = std::variant<int, std::string>;

    int getInt(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    std::string getString(std::string_view key) override;
    void setString(std::string_view key, std::string_view value) override;

    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace pp
