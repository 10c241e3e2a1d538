#pragma once
// A file layer over SQLite's default one that notes every lock release the system refused. SQLite
// goes on after such a failure as if the lock were released, and the connection then waits seconds
// at each later transaction; the store reads the count after each save and opens its file anew.
struct sqlite3_vfs;

namespace pp::watched {

// The layer's name for sqlite3_open_v2, registered on first use (not as the default). Each file it
// opens goes through the default layer of that moment, so a layer installed later still applies.
const char* vfsName();
// Lock releases refused so far in this process.
long failedUnlocks();
// The system's error number behind the last file operation that failed (0: none since the clear).
int lastErrno();
void clearErrno();

}  // namespace pp::watched
