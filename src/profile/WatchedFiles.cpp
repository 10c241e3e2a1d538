#include "profile/WatchedFiles.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>

namespace pp::watched {

namespace {

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default layer's file, right behind this struct
    bool refusedUnlock;  // a lock release failed: the locks are not what SQLite believes
};

std::atomic<long> refused{0};
std::atomic<int> lastError{0};
sqlite3_vfs layer;
sqlite3_io_methods io;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// The system's error number is read at once, before SQLite's own clean-up calls can change it.
int kept(int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && errno != 0) lastError = errno;
    return rc;
}

int noted(int rc) {
    if (rc != SQLITE_OK) ++refused;
    return kept(rc);
}

void fillMethods() {
    io = {};
    io.iVersion = 3;
    io.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), b, n, at);
    };
    io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return kept(real(f)->pMethods->xWrite(real(f), b, n, at));
    };
    io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return kept(real(f)->pMethods->xTruncate(real(f), size));
    };
    io.xSync = [](sqlite3_file* f, int flags) { return kept(real(f)->pMethods->xSync(real(f), flags)); };
    io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
    io.xLock = [](sqlite3_file* f, int l) { return kept(real(f)->pMethods->xLock(real(f), l)); };
    io.xUnlock = [](sqlite3_file* f, int l) { return noted(real(f)->pMethods->xUnlock(real(f), l)); };
    io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    io.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    io.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
    io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return kept(real(f)->pMethods->xShmMap(real(f), page, size, extend, out));
    };
    // After a refused release every later lock on the file fails at once: SQLite would otherwise
    // retry its read lock for seconds. The store then closes the file and opens it anew.
    io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        auto* file = reinterpret_cast<File*>(f);
        if (file->refusedUnlock && !(flags & SQLITE_SHM_UNLOCK)) return SQLITE_IOERR_SHMLOCK;
        int rc = real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        if (!(flags & SQLITE_SHM_UNLOCK)) return kept(rc);
        if (rc != SQLITE_OK) file->refusedUnlock = true;
        return noted(rc);
    };
    io.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    io.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
    io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return real(f)->pMethods->xFetch(real(f), at, n, out);
    };
    io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), at, p);
    };
}

// Opens through the default layer of this moment; a file without methods (a failed open) stays so.
int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_vfs* root = sqlite3_vfs_find(nullptr);
    if (!root || root == &layer) return SQLITE_CANTOPEN;
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    file->refusedUnlock = false;
    int rc = root->xOpen(root, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &io : nullptr;
    return rc;
}

// Everything but opening files goes to the default layer of the moment as well.
sqlite3_vfs* now() { return sqlite3_vfs_find(nullptr); }

void fillLayer() {
    sqlite3_vfs* root = sqlite3_vfs_find(nullptr);
    layer = {};
    layer.iVersion = 2;
    // Room for the largest file of any layer that may come to sit below this one.
    layer.szOsFile = int(sizeof(File)) + root->szOsFile + 512;
    layer.mxPathname = root->mxPathname;
    layer.zName = "pawparade-watched";
    layer.pAppData = root;
    layer.xOpen = open;
    layer.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) { return now()->xDelete(now(), name, syncDir); };
    layer.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return now()->xAccess(now(), name, flags, out);
    };
    layer.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
        return now()->xFullPathname(now(), name, n, out);
    };
    layer.xDlOpen = [](sqlite3_vfs*, const char* name) { return now()->xDlOpen(now(), name); };
    layer.xDlError = [](sqlite3_vfs*, int n, char* out) { now()->xDlError(now(), n, out); };
    layer.xDlSym = [](sqlite3_vfs*, void* h, const char* sym) { return now()->xDlSym(now(), h, sym); };
    layer.xDlClose = [](sqlite3_vfs*, void* h) { now()->xDlClose(now(), h); };
    layer.xRandomness = [](sqlite3_vfs*, int n, char* out) { return now()->xRandomness(now(), n, out); };
    layer.xSleep = [](sqlite3_vfs*, int us) { return now()->xSleep(now(), us); };
    layer.xCurrentTime = [](sqlite3_vfs*, double* t) { return now()->xCurrentTime(now(), t); };
    layer.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return now()->xGetLastError(now(), n, out); };
    layer.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
        sqlite3_vfs* v = now();
        if (v->iVersion >= 2 && v->xCurrentTimeInt64) return v->xCurrentTimeInt64(v, t);
        double d = 0;
        int rc = v->xCurrentTime(v, &d);
        *t = sqlite3_int64(d * 86400000.0);
        return rc;
    };
}

}  // namespace

const char* vfsName() {
    static const bool registered = [] {
        sqlite3_initialize();
        fillMethods();
        fillLayer();
        return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
    }();
    return registered ? layer.zName : nullptr;
}

long failedUnlocks() { return refused.load(); }

int lastErrno() { return lastError.load(); }

void clearErrno() { lastError = 0; }

}  // namespace pp::watched
