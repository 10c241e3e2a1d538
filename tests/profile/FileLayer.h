// A file system layer over SQLite's own, made the default in a child process, for the faults a
// disk or a kill brings: it stops the process at the K-th change it makes to a file (a write, a
// truncation, a sync, or a rename or removal the store makes itself), as a kill would: what came
// before is on disk, the rest never happens. It can also refuse one release of a shared-memory
// lock, as a failing fcntl does, or one write, as a failing disk does, and it adds up the time
// SQLite asks to sleep.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <csignal>

#include "profile/SqliteProfile.h"

namespace pp::test::killer {

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // right behind this struct
};

inline sqlite3_vfs* root = nullptr;
inline sqlite3_vfs vfs;
inline sqlite3_io_methods io;
inline long changes = 0;
inline long killAt = 0;        // 0: never
inline long unlocks = 0;       // shared-memory lock releases so far
inline long refuseUnlock = 0;  // the release to refuse (0: none)
inline long long sleptUs = 0;  // what SQLite asked to sleep, in microseconds
inline long writes = 0;        // writes so far
inline long refuseWrite = 0;   // the write to fail as a failing disk does (EIO; 0: none)

inline void change() {
    if (++changes == killAt) raise(SIGKILL);
}

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

inline int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = root->xOpen(root, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &io : nullptr;
    return rc;
}

// Makes the layer SQLite's default for this process (a child's), and counts the store's own
// renames, removals and folder syncs as changes too.
inline void install() {
    root = sqlite3_vfs_find(nullptr);
    vfs = *root;
    vfs.zName = "killer";
    vfs.szOsFile = int(sizeof(File)) + root->szOsFile;
    vfs.xOpen = open;
    vfs.xSleep = [](sqlite3_vfs*, int us) {
        sleptUs += us;
        return root->xSleep(root, us);
    };
    io = {};
    io.iVersion = 3;
    io.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), b, n, at);
    };
    io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        change();
        if (++writes == refuseWrite) {
            errno = EIO;
            return SQLITE_IOERR_WRITE;
        }
        return real(f)->pMethods->xWrite(real(f), b, n, at);
    };
    io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        change();
        return real(f)->pMethods->xTruncate(real(f), size);
    };
    io.xSync = [](sqlite3_file* f, int flags) {
        change();
        return real(f)->pMethods->xSync(real(f), flags);
    };
    io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
    io.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    io.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    io.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    io.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
    io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    };
    io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        if ((flags & SQLITE_SHM_UNLOCK) && ++unlocks == refuseUnlock) {
            errno = EIO;  // the release never happened: the lock stays where it was
            return SQLITE_IOERR_SHMLOCK;
        }
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    io.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    io.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
    io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return real(f)->pMethods->xFetch(real(f), at, n, out);
    };
    io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), at, p);
    };
    sqlite3_vfs_register(&vfs, 1);
    SqliteProfile::onFileStep = change;
}

}  // namespace pp::test::killer
