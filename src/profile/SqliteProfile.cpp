// Index of this file (search for "[SECTION]"):
//   file steps and SQLite's answers
//   opening
//   failures and their remedy
//   loading
//   repair
//   the lock and the connection
//   writing
//   the data folder

#include "profile/SqliteProfile.h"

#include "profile/ProfileKeys.h"
#include "profile/StoredNumber.h"
#include "profile/WatchedFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>
#include <utility>

namespace pp {

namespace fs = std::filesystem;

// ----- [SECTION] file steps and SQLite's answers

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS profile(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM profile";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO profile(key, value) VALUES(?1, ?2)";
// The write probe at open: one row of its own, so the key table holds only the game's keys.
constexpr const char* kCreateProbe = "CREATE TABLE IF NOT EXISTS opened(id INTEGER PRIMARY KEY, at INTEGER)";
constexpr const char* kProbe = "REPLACE INTO opened(id, at) VALUES(1, strftime('%s', 'now'))";

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's words for the failure, and the system's when it gave a reason.
std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(": ") + msg;
        int sys = pp::watched::lastErrno();
        if (sys == 0) sys = sqlite3_system_errno(db);
        if (sys != 0 && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB)
            text += std::string(" (") + std::strerror(sys) + ")";
    }
    return text;
}

// Failures after which the connection is not trusted: closed and opened again.
bool needsReopen(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
           primary == SQLITE_PROTOCOL || primary == SQLITE_CANTOPEN;
}

bool isLockFailure(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_PROTOCOL ||
           rc == SQLITE_IOERR_LOCK || rc == SQLITE_IOERR_UNLOCK || rc == SQLITE_IOERR_RDLOCK ||
           rc == SQLITE_IOERR_SHMLOCK || rc == SQLITE_IOERR_CHECKRESERVEDLOCK;
}

void fileStep() {
    if (SqliteProfile::onFileStep) SqliteProfile::onFileStep();
}

// Makes the folder's entries (a rename, a new file) durable.
void syncFolder(const fs::path& file) {
    fileStep();
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

void stepRename(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fileStep();
    fs::rename(from, to, ec);
}

void stepRemove(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(p, ec)) return;
    fileStep();
    fs::remove(p, ec);
}

int openFile(const fs::path& file, sqlite3** db, int flags) {
    return sqlite3_open_v2(file.c_str(), db, flags, pp::watched::vfsName());
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// A stored text as a log line shows it: short, printable.
std::string shown(std::string_view text) {
    std::string out = "\"";
    for (char c : text.substr(0, 24)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 24) out += "...";
    return out + "\"";
}

}  // namespace

// ----- [SECTION] opening

std::unique_ptr<ProfileStore> SqliteProfile::open(const fs::path& file) {
    std::unique_ptr<SqliteProfile> store(new SqliteProfile(file));
    store->start();
    return store;
}

SqliteProfile::SqliteProfile(fs::path file) : file_(std::move(file)) {}

SqliteProfile::~SqliteProfile() {
    // Nothing may escape a destructor: a last store that fails even to be tried says why and lets go.
    try {
        if (!flush())
            std::fprintf(stderr, "profile: %d changed key(s) could not be stored in %s (%s) and are lost; %s\n",
                         unsavedCount(), file_.string().c_str(), lastError_.c_str(), remedy().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "profile: the last changes could not be stored: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "profile: the last changes could not be stored\n");
    }
    closeDb();
    if (lockFd_ >= 0) ::close(lockFd_);  // the lock goes with it
}

void SqliteProfile::start() {
    openFiles();
    reportAdjusted();
}

void SqliteProfile::openFiles() {
    const std::string name = file_.string();
    std::error_code ec;
    fs::path parent = file_.parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        failCode_ = 0;
        failErrno_ = ec.value();
        lastError_ = ec.message();
        warnOnce("profile: cannot create folder " + parent.string() + " (" + ec.message() + "); " + remedy() +
                 "; progress is kept in memory and stored once the file can be written");
        return;
    }

    if (!holdLock()) {
        runShared();
        return;
    }
    finishRepair();

    std::string error;
    watched::clearErrno();
    Outcome outcome = tryOpen(error);
    if (outcome == Outcome::Ok) return;

    if (outcome == Outcome::Corrupt) {
        repair(error);
        return;
    }

    // Unavailable for writing: keep what can be read, run on memory.
    if (cache_.values().empty()) loadReadOnly();
    lastError_ = error;
    warnOnce("profile: cannot open " + name + " for writing (" + error + "); " + remedy() +
             "; progress is kept in memory and stored once the file can be written");
}

namespace {

// integrity_check answers "ok" for a healthy file. (quick_check would pass keys out of order, and
// a write would then add a second row for a key.) Returns the step's code, the verdict with a row.
int integrityCheck(sqlite3* db, std::string& verdict) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    return rc;
}

}  // namespace

SqliteProfile::Outcome SqliteProfile::failOpen(sqlite3* db, int code, std::string& error) {
    error = describe(db, code);
    noteFailure(db, code);
    Outcome outcome = isCorruption(code) ? Outcome::Corrupt : Outcome::Unavailable;
    if (outcome == Outcome::Corrupt) cache_ = MemoryProfile();
    sqlite3_close_v2(db);
    return outcome;
}

// The rows of a checked file, and whether it takes writes; Ok leaves the file open for them.
SqliteProfile::Outcome SqliteProfile::loadWritable(sqlite3* db, std::string& error) {
    int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A read-only file: load what it holds, then report it as unavailable.
        if ((rc & 0xff) == SQLITE_READONLY) loadRows(db, error);
        return failOpen(db, rc, error);
    }
    cache_ = MemoryProfile();
    if (!loadRows(db, error)) {
        bool corrupt = isCorruption(sqlite3_extended_errcode(db));
        sqlite3_close_v2(db);
        if (!corrupt) return Outcome::Unavailable;
        cache_ = MemoryProfile();
        return Outcome::Corrupt;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "the file is read-only";
        failCode_ = SQLITE_READONLY;
        failErrno_ = 0;
        sqlite3_close_v2(db);
        return Outcome::Unavailable;
    }
    // A side file left read-only by an earlier run, or a full disk, shows only when something is
    // written: find out now rather than with the first change of the game.
    if (!probeWrite(db, error)) {
        sqlite3_close_v2(db);
        return Outcome::Unavailable;
    }
    return Outcome::Ok;
}

SqliteProfile::Outcome SqliteProfile::prepareStatements(sqlite3* db, std::string& error) {
    int rc;
    if ((rc = sqlite3_prepare_v2(db, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db, "COMMIT", -1, &commit_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db, "ROLLBACK", -1, &rollback_, nullptr)) != SQLITE_OK) {
        error = describe(db, rc);
        db_ = db;
        closeDb();
        return Outcome::Unavailable;
    }
    db_ = db;
    return Outcome::Ok;
}

SqliteProfile::Outcome SqliteProfile::tryOpen(std::string& error) {
    closeDb();
    const std::string name = file_.string();
    sqlite3* db = nullptr;
    int rc = openFile(file_, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) return failOpen(db, rc, error);
    sqlite3_extended_result_codes(db, 1);
    // A lock another process holds is waited for only briefly: the change stays queued and is
    // tried again with the next one, so a save never holds the frame up for long.
    sqlite3_busy_timeout(db, 20);

    // Read first, so that a file we may not write to still yields its values.
    if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failOpen(db, rc, error);
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failOpen(db, rc, error);

    std::string verdict;
    rc = integrityCheck(db, verdict);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failOpen(db, rc, error);
    if (rc == SQLITE_ROW && verdict != "ok") {
        // Damaged but readable: every row that can be read is kept, the last of a key winning
        // as it does at every load, so the game shows what it showed before.
        error = "integrity check: " + verdict;
        cache_ = MemoryProfile();
        std::string unread;
        loadRows(db, unread);
        sqlite3_close_v2(db);
        return Outcome::Corrupt;
    }
    Outcome loaded = loadWritable(db, error);
    if (loaded != Outcome::Ok) return loaded;
    return prepareStatements(db, error);
}

bool SqliteProfile::probeWrite(sqlite3* db, std::string& error) {
    int rc = sqlite3_exec(db, kCreateProbe, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kProbe, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = describe(db, rc);
    noteFailure(db, rc);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// ----- [SECTION] failures and their remedy

void SqliteProfile::noteFailure(sqlite3* db, int rc) {
    failCode_ = rc;
    failErrno_ = watched::lastErrno();
    if (failErrno_ == 0 && db) failErrno_ = sqlite3_system_errno(db);
}

// A write the system refused for room (no space, a quota, a size limit): the connection is fine and
// the next change tries again at once.
bool SqliteProfile::noRoom() const {
    return (failCode_ & 0xff) == SQLITE_FULL || failErrno_ == ENOSPC || failErrno_ == EFBIG || failErrno_ == EDQUOT;
}

// What the player can do about the last failure, as a clause of a log line: the failure's kind
// (no room, a lock, the disk itself, permissions) comes first.
std::string SqliteProfile::remedy() const {
    fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    int primary = failCode_ & 0xff;
    if (noRoom()) return "free some space on the disk that holds " + dir.string();
    if (primary == SQLITE_BUSY && readOnly_)
        return "close the other copy of the game first to keep this copy's progress";
    if (isLockFailure(failCode_))
        return "a lock on " + file_.string() +
               " failed; close any other copy of the game that uses it (the file is "
               "opened again by itself)";
    if (failErrno_ == ENOTDIR || failErrno_ == EEXIST)
        return "move away what stands where the folder " + dir.string() + " should be";
    std::error_code ec;
    for (const fs::path& p : {file_, withSuffix(file_, "-wal"), withSuffix(file_, "-shm")})
        if (fs::exists(p, ec) && access(p.c_str(), W_OK) != 0)
            return "fix the permissions of " + p.string() + " (it is read-only)";
    if (fs::exists(dir, ec) && access(dir.c_str(), W_OK) != 0)
        return "fix the permissions of the folder " + dir.string() + " (it is read-only)";
    if (failErrno_ == EACCES || failErrno_ == EPERM || primary == SQLITE_READONLY || primary == SQLITE_PERM)
        return "fix the permissions of " + dir.string();
    if (primary == SQLITE_IOERR || failErrno_ == EIO)
        return "the disk that holds " + dir.string() +
               " reported an I/O error; check it (the file is opened again "
               "by itself)";
    return "free some space or fix the permissions of " + dir.string();
}

// ----- [SECTION] loading

// Numbers go to the cache as ints held to the 32-bit range, everything else as strings, except a
// number stored as text under one of the game's integer keys. Every value read as something
// other than what the file holds is noted for one log line.
void SqliteProfile::loadValue(std::string key, sqlite3_stmt* row) {
    auto note = [&](const std::string& stored, int read) {
        if (adjustedCount_++ < 5) adjusted_.push_back(key + "=" + stored + " as " + std::to_string(read));
    };
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            long long v = sqlite3_column_int64(row, 1);
            int read = clampToInt(v);
            if (read != v) note(std::to_string(v), read);
            cache_.setInt(key, read);
            return;
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(row, 1);
            int read = clampToInt(d);
            if (double(read) != d) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%g", d);
                note(buf, read);
            }
            cache_.setInt(key, read);
            return;
        }
        case SQLITE_NULL:
            return;
        default:
            break;
    }
    const char* v = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    std::string text = v ? std::string(v, static_cast<size_t>(sqlite3_column_bytes(row, 1))) : std::string();
    if (std::optional<int> read = numberInText(key, text)) {
        note(shown(text), *read);
        cache_.setInt(key, *read);
        return;
    }
    cache_.setString(key, text);
}

void SqliteProfile::reportAdjusted() {
    if (adjustedCount_ == 0) return;
    std::string line = "profile: " + std::to_string(adjustedCount_) + " stored value(s) in " + file_.string() +
                       " were not 32-bit integers and were read as the nearest one:";
    for (size_t i = 0; i < adjusted_.size(); ++i) line += (i ? ", " : " ") + adjusted_[i];
    if (adjustedCount_ > static_cast<int>(adjusted_.size()))
        line += " and " + std::to_string(adjustedCount_ - static_cast<int>(adjusted_.size())) + " more";
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Adds every row of the table to the cache (loadValue says how each value is read).
bool SqliteProfile::loadRows(sqlite3* db, std::string& error) {
    adjusted_.clear();
    adjustedCount_ = 0;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        error = describe(db, rc);
        return false;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!k) continue;
        loadValue(std::string(k, static_cast<size_t>(sqlite3_column_bytes(select, 0))), select);
    }
    if (rc != SQLITE_DONE) error = describe(db, rc);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

// For a file that cannot be written: read it read-only (or as immutable when its folder does
// not allow the WAL side files) so the stored progress is still shown this run.
void SqliteProfile::loadReadOnly() {
    const std::string name = file_.string();
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        std::string uri = name;
        int flags = SQLITE_OPEN_READONLY | (attempt == 0 ? 0 : SQLITE_OPEN_URI);
        if (attempt == 1) {
            // Percent-encode the characters that have a meaning in a URI path.
            std::string encoded = "file:";
            for (char c : name) {
                if (c == '%' || c == '?' || c == '#') {
                    char buf[4];
                    std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
                    encoded += buf;
                } else {
                    encoded += c;
                }
            }
            uri = encoded + "?immutable=1";
        }
        if (sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) == SQLITE_OK) {
            std::string error;
            MemoryProfile saved = cache_;
            bool ok = loadRows(db, error);
            sqlite3_close_v2(db);
            if (ok) return;
            cache_ = std::move(saved);
        } else {
            sqlite3_close_v2(db);
        }
    }
}

// ----- [SECTION] repair

bool SqliteProfile::moveAside(std::string& asideName, std::string& error) {
    closeDb();
    std::error_code ec;
    fs::path base = withSuffix(file_, ".corrupt-" + timestamp());
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(withSuffix(aside, "-wal"), ec); ++n)
        aside = withSuffix(base, "-" + std::to_string(n));
    stepRename(file_, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The side files belong to the old file: keep the journal with it, drop the shared-memory index.
    // (A kill between the two renames leaves the journal where finishRepair finds it.)
    std::error_code ignored;
    if (fs::exists(withSuffix(file_, "-wal"), ignored))
        stepRename(withSuffix(file_, "-wal"), withSuffix(aside, "-wal"), ignored);
    stepRemove(withSuffix(file_, "-shm"));
    syncFolder(file_);
    asideName = aside.string();
    return true;
}

// The file failed its check: it goes aside, and what could still be read of it (the values shown
// this run) becomes the new store, built whole before it takes the store's name.
void SqliteProfile::repair(const std::string& openError) {
    const std::string name = file_.string();
    std::string aside, moveError;
    if (!moveAside(aside, moveError)) {
        lastError_ = openError;
        warnOnce("profile: " + name + " is unreadable (" + openError + ") and cannot be moved aside (" + moveError +
                 "); fix the permissions of the folder " + file_.parent_path().string() +
                 "; progress is kept in memory and stored once the file can be written");
        return;
    }
    MemoryProfile carried = std::move(cache_);
    cache_ = MemoryProfile();
    std::string buildError;
    bool built = buildStore(carried, fs::path(aside).filename().string(), buildError);
    if (carried.values().empty())
        std::fprintf(stderr, "profile: %s is unreadable (%s); moved it aside to %s and started a fresh profile\n",
                     name.c_str(), openError.c_str(), aside.c_str());
    else
        std::fprintf(stderr,
                     "profile: %s is damaged (%s); moved it aside to %s and carried its %zu readable value(s) "
                     "into a fresh profile\n",
                     name.c_str(), openError.c_str(), aside.c_str(), carried.values().size());
    std::string error;
    Outcome outcome = tryOpen(error);
    if (outcome == Outcome::Ok && built) return;
    // The salvage could not be built (or opened): its values wait in memory like any change.
    for (const auto& [key, value] : carried.values()) {
        if (const int* i = std::get_if<int>(&value))
            cache_.setInt(key, *i);
        else
            cache_.setString(key, std::get<std::string>(value));
        pending_.insert_or_assign(key, value);
    }
    if (outcome == Outcome::Ok) {
        flush();
        return;
    }
    // A fresh file that cannot be opened is plain unavailability (the old one is safe aside).
    lastError_ = error;
    warnOnce("profile: cannot open " + name + " (" + error + "); " + remedy() +
             "; progress is kept in memory and stored once the file can be written");
}

namespace {

// The moved-aside files of `file`, newest last by the time and number in their names.
fs::path newestAside(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".corrupt-";
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::path best;
    std::pair<std::string, long> bestKey;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string n = entry.path().filename().string();
        if (n.rfind(prefix, 0) != 0) continue;
        std::string rest = n.substr(prefix.size());  // YYYYmmdd-HHMMSS, then -N when taken
        if (rest.size() < 15) continue;
        std::string stamp = rest.substr(0, 15), more = rest.substr(15);
        long number = 1;
        if (!more.empty()) {
            if (more[0] != '-' || more.size() < 2 || more.find_first_not_of("0123456789", 1) != std::string::npos)
                continue;  // a side file (-wal, -shm) or something else
            number = std::stol(more.substr(1));
        }
        std::pair<std::string, long> key{stamp, number};
        if (best.empty() || key > bestKey) {
            best = entry.path();
            bestKey = key;
        }
    }
    return best;
}

// One number a query answers; -1 when it cannot be asked.
long long askNumber(sqlite3* db, const char* sql, const std::string& arg = "") {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return -1;
    if (!arg.empty()) sqlite3_bind_text(st, 1, arg.data(), int(arg.size()), SQLITE_STATIC);
    long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

constexpr const char* kCreateCarried = "CREATE TABLE IF NOT EXISTS carried(aside TEXT PRIMARY KEY)";

}  // namespace

// True when the store holds no key and was not built from `aside`: what a repair stopped between
// moving the damaged file aside and putting its salvage in place leaves (or an older version's
// repair stopped after making the fresh file).
bool SqliteProfile::wantsCarry(const fs::path& aside) {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return true;
    sqlite3* db = nullptr;
    if (openFile(file_, &db, SQLITE_OPEN_READONLY) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    long long any = askNumber(db, "SELECT count(*) FROM (SELECT 1 FROM profile LIMIT 1)");
    // no key table at all is as empty as an empty one; a file that cannot be read is for the repair
    bool empty = any == 0 || (any == -1 && (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR);
    bool from = askNumber(db, "SELECT 1 FROM carried WHERE aside = ?1", aside.filename().string()) == 1;
    sqlite3_close_v2(db);
    return empty && !from;
}

// An earlier repair that did not finish: the newest moved-aside file's rows become the store.
void SqliteProfile::finishRepair() {
    fs::path aside = newestAside(file_);
    if (aside.empty() || !wantsCarry(aside)) return;
    std::error_code ec;
    // A repair stopped between its two renames left the old journal under the store's name.
    if (!fs::exists(file_, ec) && fs::exists(withSuffix(file_, "-wal"), ec) &&
        !fs::exists(withSuffix(aside, "-wal"), ec))
        stepRename(withSuffix(file_, "-wal"), withSuffix(aside, "-wal"), ec);
    MemoryProfile rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(aside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::swap(rows, cache_);
        std::string unread;
        loadRows(db, unread);
        std::swap(rows, cache_);
    }
    sqlite3_close_v2(db);
    // The empty store's side files go first: its journal must never meet the new file.
    for (const char* side : {"-wal", "-shm"}) stepRemove(withSuffix(file_, side));
    std::string error;
    if (!buildStore(rows, aside.filename().string(), error)) {
        std::fprintf(stderr, "profile: cannot finish the repair of %s from %s (%s)\n", file_.string().c_str(),
                     aside.string().c_str(), error.c_str());
        return;
    }
    std::fprintf(stderr,
                 "profile: an earlier repair of %s did not finish; carried the %zu readable value(s) of %s into it\n",
                 file_.string().c_str(), rows.values().size(), aside.string().c_str());
}

// Writes `rows` to a file of its own, synced and closed, then renames it over the store's name:
// a kill leaves either the old state or the whole new store. The store notes which moved-aside
// file it was built from.
bool SqliteProfile::buildStore(const MemoryProfile& rows, const std::string& asideName, std::string& error) {
    fs::path temp = withSuffix(file_, ".repair");
    for (const char* side : {"", "-journal", "-wal", "-shm"}) stepRemove(withSuffix(temp, side));
    sqlite3* db = nullptr;
    int rc = openFile(temp, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_stmt* insert = nullptr;
    auto exec = [&](const char* sql) {
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    };
    exec("PRAGMA journal_mode=DELETE");
    exec("PRAGMA synchronous=FULL");
    exec(kCreateTable);
    exec(kCreateCarried);
    exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kUpsert, -1, &insert, nullptr);
    for (const auto& [key, value] : rows.values()) {
        if (rc != SQLITE_OK) break;
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value))
            sqlite3_bind_int(insert, 2, *i);
        else
            sqlite3_bind_text(insert, 2, std::get<std::string>(value).data(), int(std::get<std::string>(value).size()),
                              SQLITE_STATIC);
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO carried(aside) VALUES(?1)", -1, &insert, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(insert, 1, asideName.data(), int(asideName.size()), SQLITE_STATIC);
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_finalize(insert);
    }
    exec("COMMIT");
    if (rc != SQLITE_OK) error = describe(db, rc);
    int closed = sqlite3_close_v2(db);
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        rc = closed;
        error = sqlite3_errstr(closed);
    }
    std::error_code ec;
    if (rc == SQLITE_OK) stepRename(temp, file_, ec);
    if (rc != SQLITE_OK || ec) {
        if (ec) error = ec.message();
        for (const char* side : {"", "-journal"}) stepRemove(withSuffix(temp, side));
        return false;
    }
    syncFolder(file_);
    return true;
}

// ----- [SECTION] the lock and the connection

// The lock file beside the store names the process that writes it. Held with flock, it goes when
// the holder does, however it ends; a file left by a dead holder is simply taken over.
bool SqliteProfile::holdLock() {
    fs::path lock = withSuffix(file_, ".lock");
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;  // a folder that takes no lock takes no store either: reported at open
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        if (held) {
            char buf[32] = {};
            ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
            holder_ = n > 0 ? std::atoi(buf) : 0;
        }
        ::close(fd);
        return !held;
    }
    std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        // the lock holds all the same; only its note of the holder is missing
    }
    lockFd_ = fd;
    return true;
}

// Another copy of the game writes this store: show what it holds, store nothing over it.
void SqliteProfile::runShared() {
    readOnly_ = true;
    loadReadOnly();
    failCode_ = SQLITE_BUSY;
    failErrno_ = 0;
    lastError_ = "it is in use by another copy of the game" +
                 (holder_ > 0 ? " (pid " + std::to_string(holder_) + ")" : std::string());
    warnOnce("profile: " + file_.string() + " is in use by another copy of the game" +
             (holder_ > 0 ? " (pid " + std::to_string(holder_) + ")" : std::string()) +
             "; this copy shows the stored progress but stores none of its changes; close the other copy to keep them");
}

// The connection is not trusted after a lock or I/O failure: closed without its checkpoint (which
// would take the same locks), and the file opened anew for the next save.
void SqliteProfile::dropConnection() {
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDb();
}

void SqliteProfile::closeDb() {
    for (sqlite3_stmt** s : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteProfile::persistent() const { return db_ != nullptr && pending_.empty(); }

int SqliteProfile::getInt(std::string_view key) { return cache_.getInt(key); }

std::string SqliteProfile::getString(std::string_view key) { return cache_.getString(key); }

// ----- [SECTION] writing

void SqliteProfile::setInt(std::string_view key, int value) {
    auto it = cache_.values().find(key);
    if (it != cache_.values().end() && it->second == MemoryProfile::Value(value)) return;
    cache_.setInt(key, value);
    persist(key);
}

void SqliteProfile::setString(std::string_view key, std::string_view value) {
    auto it = cache_.values().find(key);
    if (it != cache_.values().end()) {
        const std::string* s = std::get_if<std::string>(&it->second);
        if (s && *s == value) return;
    }
    cache_.setString(key, value);
    persist(key);
}

void SqliteProfile::persist(std::string_view key) {
    auto it = cache_.values().find(key);
    pending_.insert_or_assign(std::string(key), it->second);
    // A batch is stored when it ends; on memory, the file is tried again now and then rather
    // than with every change.
    if (inBatch() || readOnly_) return;
    if (db_ || std::chrono::steady_clock::now() >= nextReopen_) flush();
}

void SqliteProfile::storeBatch() {
    if (readOnly_) return;
    if (db_ || std::chrono::steady_clock::now() >= nextReopen_) flush();
}

bool SqliteProfile::flush() {
    if (pending_.empty()) return true;
    if (inBatch() || readOnly_) return false;  // half a batch is never stored; nor is a shared store written
    watched::clearErrno();
    if (!db_ && !reopen()) {
        nextReopen_ = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        return false;
    }
    size_t waiting = pending_.size();
    std::string error;
    long refusedBefore = watched::failedUnlocks();
    bool stored = flushPending(error);
    bool lockBroken = watched::failedUnlocks() != refusedBefore;
    if (stored) {
        if (warned_) {
            std::fprintf(stderr, "profile: %s can be written again; the %zu change(s) kept in memory are stored\n",
                         file_.string().c_str(), waiting);
            warned_ = false;  // a later failure is news again
        }
        if (lockBroken) {
            // stored, but the connection's locks are no longer what SQLite believes: the next save opens anew
            std::fprintf(stderr, "profile: the system refused to release a lock on %s-shm; opening the file again\n",
                         file_.string().c_str());
            dropConnection();
        }
        return true;
    }
    if (lockBroken && !isLockFailure(failCode_)) failCode_ = SQLITE_IOERR_SHMLOCK;
    lastError_ = error;
    warnOnce("profile: cannot write to " + file_.string() + " (" + error + "); " + remedy() +
             "; changes are kept in memory and written with the next change or at exit");
    if (lockBroken || (needsReopen(failCode_) && !noRoom())) {
        dropConnection();
        nextReopen_ = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }
    return false;
}

// A store running on memory tries its file again. What the file holds comes back, and every
// change of this run goes over it; on failure the store stays as it was.
bool SqliteProfile::reopen() {
    std::error_code ec;
    if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), ec);
    if (ec) return false;
    // a store that could not even make its folder at open holds no lock yet
    if (lockFd_ < 0 && !holdLock()) {
        readOnly_ = true;
        failCode_ = SQLITE_BUSY;
        lastError_ = "it is in use by another copy of the game";
        std::fprintf(stderr,
                     "profile: %s is in use by another copy of the game; this copy stores none of its changes\n",
                     file_.string().c_str());
        return false;
    }
    MemoryProfile kept = cache_;
    std::string error;
    if (tryOpen(error) != Outcome::Ok) {
        cache_ = std::move(kept);
        return false;
    }
    for (const auto& [key, value] : pending_) {
        if (const int* i = std::get_if<int>(&value))
            cache_.setInt(key, *i);
        else
            cache_.setString(key, std::get<std::string>(value));
    }
    return true;
}

// Writes every pending value in one durable transaction; on failure keeps them pending.
bool SqliteProfile::flushPending(std::string& error) {
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) {
        error = describe(db_, rc);
        noteFailure(db_, rc);
        return false;
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value))
            sqlite3_bind_int(upsert_, 2, *i);
        else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(commit_);
        sqlite3_reset(commit_);
    }
    if (rc != SQLITE_DONE) {
        error = describe(db_, rc);
        noteFailure(db_, rc);
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        return false;
    }
    pending_.clear();
    return true;
}

void SqliteProfile::warnOnce(const std::string& message) {
    if (warned_) return;
    warned_ = true;
    std::fprintf(stderr, "%s\n", message.c_str());
}

// ----- [SECTION] the data folder

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "pawparade";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) return fs::path(".pawparade");
    return fs::path(homeDir) / ".local" / "share" / "pawparade";
}

}  // namespace pp
