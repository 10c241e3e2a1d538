// The profile store on disk: one SQLite table in WAL mode, one durable transaction per write or batch,
// and a full in-memory copy loaded at open so that reads never touch the disk.
//
// Bad storage never crashes the game and never destroys a stored value:
//  - an unreadable or corrupt file (one that fails SQLite's integrity check) is moved aside
//    (profile.db.corrupt-<timestamp>) with one log line on stderr, and the game continues on a
//    fresh file holding every value that could still be read from the old one;
//  - when the file cannot be opened for writing (read-only folder or side file, full disk, ...)
//    the store keeps whatever it could read and runs on memory, saying once on stderr why, where
//    and what to do; a write probe at open finds this before the first change is lost; the file
//    is tried again every few seconds while changes wait, by flush() and at exit;
//  - a write that fails later is kept in memory, reported once, and retried with the next write,
//    by flush() and at exit; the exit names how many changed keys never reached the disk;
//  - the repair of a damaged file builds the readable rows under a temporary name, syncs it and
//    renames it into place; a start that finds no store (or an empty one) beside a moved-aside file
//    it was not built from carries that file's rows over again, so a kill at any step loses nothing;
//  - one process writes a store at a time: a lock file beside it (profile.db.lock, with the
//    holder's pid) is held for the store's life; a second copy of the game shows the stored
//    progress, stores none of its changes and says so once; a dead holder's lock is taken over;
//  - after a lock or I/O error (or a lock release the system refused) the file is closed and
//    opened again, with the same backoff as on memory; a save never waits long for a lock;
//  - a stored number outside the signed 32-bit range (or a number stored as text under one of
//    the game's integer keys) is read as the nearest 32-bit integer, with one line on stderr.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "profile/DeviceStore.h"  // defaultDataDir
#include "profile/ProfileStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pp {

class SqliteProfile final : public ProfileStore {
public:
    // Opens (creating the file and its parent folder when missing) and loads the whole store.
    // Always returns a usable store.
    static std::unique_ptr<ProfileStore> open(const std::filesystem::path& file);

    ~SqliteProfile() override;
    SqliteProfile(const SqliteProfile&) = delete;
    SqliteProfile& operator=(const SqliteProfile&) = delete;

    int getInt(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    std::string getString(std::string_view key) override;
    void setString(std::string_view key, std::string_view value) override;
    bool flush() override;
    int unsavedCount() const override { return static_cast<int>(pending_.size()); }

    // True while the file is open for writing and every write so far has reached it.
    bool persistent() const;
    // True when another process holds the store: its changes are kept in memory only.
    bool shared() const { return readOnly_; }
    const std::filesystem::path& file() const { return file_; }

    // Called before each rename, removal and folder sync of a repair or a lock: a test stops the
    // process there as a kill would.
    static inline void (*onFileStep)() = nullptr;

protected:
    void storeBatch() override;

private:
    enum class Outcome { Ok, Corrupt, Unavailable };

    explicit SqliteProfile(std::filesystem::path file);
    void start();
    void openFiles();
    Outcome tryOpen(std::string& error);
    Outcome failOpen(sqlite3* db, int code, std::string& error);  // closes db
    Outcome loadWritable(sqlite3* db, std::string& error);
    Outcome prepareStatements(sqlite3* db, std::string& error);
    bool reopen();
    bool probeWrite(sqlite3* db, std::string& error);
    void noteFailure(sqlite3* db, int rc);
    std::string remedy() const;
    bool noRoom() const;
    void reportAdjusted();
    bool loadRows(sqlite3* db, std::string& error);
    void loadReadOnly();
    bool moveAside(std::string& asideName, std::string& error);
    void repair(const std::string& error);
    void finishRepair();
    bool wantsCarry(const std::filesystem::path& aside);
    bool buildStore(const MemoryProfile& rows, const std::string& asideName, std::string& error);
    bool holdLock();
    void runShared();
    void dropConnection();
    void closeDb();
    void persist(std::string_view key);
    bool flushPending(std::string& error);
    void warnOnce(const std::string& message);
    void loadValue(std::string key, sqlite3_stmt* row);

    std::filesystem::path file_;
    MemoryProfile cache_;
    std::map<std::string, MemoryProfile::Value, std::less<>> pending_;  // not yet on disk
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::chrono::steady_clock::time_point nextReopen_{};  // on memory: when to try the file again
    bool warned_ = false;                                 // the current run of failures was reported
    int failCode_ = 0;                                    // SQLite result code of the last failure
    int failErrno_ = 0;                                   // the system's error number behind it, when known
    std::string lastError_;                               // its text, for the report at exit
    std::vector<std::string> adjusted_;                   // stored values read as something else, for one log line
    int adjustedCount_ = 0;
    int lockFd_ = -1;        // the held lock file, for the store's life
    bool readOnly_ = false;  // another process holds the lock
    int holder_ = 0;         // its pid, when the lock file names one
};

}  // namespace pp
