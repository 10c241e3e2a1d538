// Every row of a profile file, read with SQLite itself rather than through the store, so a test
// sees what the file holds.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

namespace pp::test {

inline std::map<std::string, std::string> storeRows(const std::filesystem::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM profile", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return rows;
}

}  // namespace pp::test
