// The profile store opened on a file of raw bytes, with and without its write-ahead log. Every
// key the game reads is read; then a change is stored, and a store that said it keeps its
// changes must give that change back after a reopen.
//
// Input: byte 0 bit 0 set means a `-wal` file follows; bytes 1-2 (little endian) are the length
// of the database file's bytes that follow; the rest is the `-wal` file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "profile/ProfileKeys.h"
#include "profile/SqliteProfile.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void readEveryKey(pp::ProfileStore& p) {
    using namespace pp::keys;
    for (std::string_view k : {gold, maxPet, numLvlPlayer, firstGame, firstStart, curSkin, showSkin, crowdBonus,
                               weeklyStart, newDay, weekDay, giftDay, instBtn, ratetik, rateus})
        p.getInt(k);
    for (int i = 0; i < 12; ++i) {
        p.getInt(composed(skill, i));
        p.getInt(composed(skin, i));
        p.getInt(composed(achi, i));
    }
    p.getString(Nickname);
    p.getInt(Nickname);
    p.getString(gold);
}

bool persistent(pp::ProfileStore& p) {
    auto* s = dynamic_cast<pp::SqliteProfile*>(&p);
    return s && s->persistent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pp;
    fuzz::quietLocalProcess();
    if (size < 3) return -1;
    bool wal = data[0] & 1;
    size_t dbSize = std::min<size_t>(size - 3, size_t(data[1]) | size_t(data[2]) << 8);
    const fs::path dir = fuzz::scratchDir() / "store";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "profile.db";
    write(file, data + 3, dbSize);
    if (wal) write(dir / "profile.db-wal", data + 3 + dbSize, size - 3 - dbSize);

    bool kept;
    {
        auto store = SqliteProfile::open(file);
        readEveryKey(*store);
        store->setInt(keys::gold, 4242);
        store->setString(keys::Nickname, "Zo\xC3\xAB");
        kept = store->flush() && persistent(*store);
    }
    auto again = SqliteProfile::open(file);
    readEveryKey(*again);
    if (kept && (again->getInt(keys::gold) != 4242 || again->getString(keys::Nickname) != "Zo\xC3\xAB")) std::abort();
    return 0;
}
