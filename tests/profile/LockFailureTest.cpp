// One lock release the system refuses (an EIO from fcntl on profile.db-shm) costs no save and
// holds no frame up: the store notes it, opens its file anew for the next save, and says what
// failed. The layer below refuses the release and adds up every sleep SQLite asks for while it
// waits on locks, so the test needs no clock.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FileLayer.h"
#include "StoreRows.h"
#include "TempFolder.h"
#include "profile/SqliteProfile.h"

namespace fs = std::filesystem;
using pp::SqliteProfile;
using pp::test::inChild;
using pp::test::readAll;
using pp::test::TempDir;

TEST(ProfileLockFailure, ARefusedShmUnlockLosesNoSaveAndHoldsNoFrame) {
    TempDir tmp;
    fs::path file = tmp.path() / "profile.db";
    fs::path err = tmp.path() / "err.txt";
    fs::path slept = tmp.path() / "slept";
    for (long refuse = 1; refuse <= 4; ++refuse) {  // the first few releases after a save, one at a time
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
        int rc = inChild(err, [&] {
            namespace k = pp::test::killer;
            k::install();
            auto s = SqliteProfile::open(file);
            s->setInt("gold", 100000);
            k::refuseUnlock = k::unlocks + refuse;
            k::sleptUs = 0;
            for (int i = 1; i <= 20; ++i) {
                s->setInt("gold", 100000 + i);
                s->setInt(std::string("save") + std::to_string(i), i);
            }
            bool stored = s->flush();
            std::ofstream(slept) << k::sleptUs << " " << (k::unlocks >= k::refuseUnlock);
            if (!stored) return 3;
            // the file opened anew: the game still reads this run's values, not the file's older ones
            return s->getInt("gold") == 100020 && s->getInt("save20") == 20 ? 0 : 4;
        });
        std::string said = readAll(err);
        ASSERT_EQ(rc, 0) << "refused release " << refuse << "\n" << said;
        long long us = -1;
        int refused = 0;
        std::ifstream(slept) >> us >> refused;
        EXPECT_TRUE(refused) << "the release was never asked for";
        // what the saves after the failure waited for locks, all told (a frame's budget is 50 ms)
        EXPECT_LT(us, 50000) << "refused release " << refuse << "\n" << said;
        auto rows = pp::test::storeRows(file);
        EXPECT_EQ(rows["gold"], "100020") << said;
        EXPECT_EQ(rows["save20"], "20") << said;
        EXPECT_EQ(said.find("free some space"), std::string::npos) << said;
        if (!said.empty()) {
            EXPECT_NE(said.find("lock"), std::string::npos) << said;
        }
    }
}

// A disk that fails a write (EIO) is named for what it is, not taken for a full one, and the
// change waits in memory and is stored once the file opens again.
TEST(ProfileLockFailure, AnIoErrorIsNamedAsOneAndTheChangeIsKept) {
    TempDir tmp;
    fs::path file = tmp.path() / "profile.db";
    fs::path err = tmp.path() / "err.txt";
    int rc = inChild(err, [&] {
        namespace k = pp::test::killer;
        k::install();
        auto s = SqliteProfile::open(file);
        s->setInt("gold", 1);
        k::refuseWrite = k::writes + 1;
        s->setInt("gold", 2);
        if (s->unsavedCount() != 1) return 5;
        return s->flush() && s->getInt("gold") == 2 ? 0 : 6;
    });
    std::string said = readAll(err);
    ASSERT_EQ(rc, 0) << said;
    EXPECT_EQ(pp::test::storeRows(file)["gold"], "2");
    EXPECT_NE(said.find("(Input/output error)"), std::string::npos) << said;
    EXPECT_NE(said.find("reported an I/O error"), std::string::npos) << said;
    EXPECT_EQ(said.find("free some space"), std::string::npos) << said;
}
