#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "../app/ExecutableRun.h"
#include "MapStorage.h"
#include "ParamNames.h"
#include "StoreContract.h"
#include "StoreRows.h"
#include "TempFolder.h"
#include "profile/LocalStorageProfile.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "profile/SqliteProfile.h"

namespace fs = std::filesystem;
using pp::ProfileStore;
using pp::SqliteProfile;

using pp::test::inChild;
using pp::test::lineCount;
using pp::test::readAll;
using pp::test::TempDir;

namespace {}  // namespace

namespace {

// Every row of the store's file, read with SQLite itself rather than through the store.
std::map<std::string, std::string> rowsOf(const fs::path& file) { return pp::test::storeRows(file); }

void execSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << "\n" << sql;
    sqlite3_free(msg);
    sqlite3_close_v2(db);
}

}  // namespace

TEST(ProfileStore, MemoryContract) {
    pp::MemoryProfile m;
    pp::test::storeContract(m);
}

TEST(ProfileStore, SqliteContract) {
    TempDir dir;
    auto s = SqliteProfile::open(dir.path() / "profile.db");
    pp::test::storeContract(*s);
    pp::test::restartContract([&] { return SqliteProfile::open(dir.path() / "other.db"); });
}

TEST(ProfileStore, LocalStorageContract) {
    pp::test::MapStorage storage;
    pp::test::storeContract(*pp::LocalStorageProfile::open(storage));
    pp::test::MapStorage other;
    pp::test::restartContract([&] { return pp::LocalStorageProfile::open(other); });
}

TEST(ProfileStore, ActiveStoreIsMemoryUntilInstalled) {
    pp::profile().setInt("x", 3);
    EXPECT_EQ(pp::profile().getInt("x"), 3);
    auto fresh = std::make_unique<pp::MemoryProfile>();
    ProfileStore* raw = fresh.get();
    pp::installProfile(std::move(fresh));
    EXPECT_EQ(&pp::profile(), raw);
    EXPECT_EQ(pp::profile().getInt("x"), 0);
    pp::installProfile(nullptr);
}

TEST(ProfileStore, ValuesSurviveReopenAndParentIsCreated) {
    TempDir dir;
    fs::path file = dir.path() / "a" / "b" / "profile.db";
    {
        auto s = SqliteProfile::open(file);
        s->setInt("gold", 3950);
        s->setInt("min", INT_MIN);
        s->setInt("max", INT_MAX);
        s->setInt("ratetik", -20);
        s->setString("Nickname", "Player4711");
        s->setString("uni", "Ёжик, 'quoted'; DROP TABLE profile;--");
        s->setString("ints-as-text", "123");
        s->setInt("replaced", 1);
        s->setString("replaced", "now text");
        EXPECT_TRUE(static_cast<SqliteProfile&>(*s).persistent());
    }
    auto s = SqliteProfile::open(file);
    EXPECT_EQ(s->getInt("gold"), 3950);
    EXPECT_EQ(s->getInt("min"), INT_MIN);
    EXPECT_EQ(s->getInt("max"), INT_MAX);
    EXPECT_EQ(s->getInt("ratetik"), -20);
    EXPECT_EQ(s->getString("Nickname"), "Player4711");
    EXPECT_EQ(s->getString("uni"), "Ёжик, 'quoted'; DROP TABLE profile;--");
    EXPECT_EQ(s->getString("ints-as-text"), "123");
    EXPECT_EQ(s->getInt("ints-as-text"), 0);
    EXPECT_EQ(s->getString("replaced"), "now text");
    EXPECT_EQ(s->getInt("replaced"), 0);
}

TEST(ProfileStore, WriteSurvivesKilledProcess) {
    TempDir dir;
    fs::path file = dir.path() / "profile.db";
    int rc = inChild(dir.path() / "err.txt", [&] {
        auto s = SqliteProfile::open(file);
        s->setInt("gold", 1234);
        s->setString("Nickname", "Killed");
        raise(SIGKILL);  // no destructor, no close
        return 0;
    });
    ASSERT_EQ(rc, -SIGKILL);
    auto s = SqliteProfile::open(file);
    EXPECT_EQ(s->getInt("gold"), 1234);
    EXPECT_EQ(s->getString("Nickname"), "Killed");
}

TEST(ProfileStore, CorruptFileIsMovedAsideAndFreshStoreWorks) {
    TempDir dir;
    fs::path file = dir.path() / "profile.db";
    std::string garbage(8192, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7 + 3);
    { std::ofstream(file, std::ios::binary) << garbage; }

    testing::internal::CaptureStderr();
    {
        auto s = SqliteProfile::open(file);
        s->setInt("gold", 7);
        EXPECT_TRUE(static_cast<SqliteProfile&>(*s).persistent());
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("moved it aside"), std::string::npos) << err;

    int asides = 0;
    for (auto& e : fs::directory_iterator(dir.path())) {
        if (e.path().filename().string().rfind("profile.db.corrupt-", 0) == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos) {
            ++asides;
            EXPECT_EQ(readAll(e.path()), garbage);  // the old bytes are kept untouched
        }
    }
    EXPECT_EQ(asides, 1);
    EXPECT_EQ(SqliteProfile::open(file)->getInt("gold"), 7);
}

// Keys flipped in place: the file reads fine and passes a quick check, but its rows are out of
// key order, so a write would add a second row for a key and the stale one would win at the next
// load. The store catches it at open, keeps what the game showed and says so once.
TEST(ProfileStore, KeysOutOfOrderAreCaughtAtOpenAndTheShownValuesCarriedOver) {
    TempDir dir;
    fs::path file = dir.path() / "profile.db";
    {
        auto s = SqliteProfile::open(file);
        s->setString("Nickname", "Player1");
        s->setInt("skill1", 3);
        s->setInt("weekDay", 2);
        s->setInt("zold", 6150);
    }
    std::string bytes = readAll(file);
    ASSERT_EQ(bytes.find("zold"), bytes.rfind("zold"));
    bytes.replace(bytes.find("zold"), 4, "gold");  // now a "gold" row sits where "zold" belongs
    { std::ofstream(file, std::ios::binary) << bytes; }

    testing::internal::CaptureStderr();
    {
        auto s = SqliteProfile::open(file);
        EXPECT_EQ(s->getInt("gold"), 6150);  // what the player sees
        EXPECT_EQ(s->getInt("skill1"), 3);
        EXPECT_EQ(s->getString("Nickname"), "Player1");
        s->setInt("gold", 4242);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("moved it aside"), std::string::npos) << err;
    EXPECT_NE(err.find("carried its 4 readable value(s)"), std::string::npos) << err;

    testing::internal::CaptureStderr();
    auto s = SqliteProfile::open(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s->getInt("gold"), 4242);
    EXPECT_EQ(s->getInt("weekDay"), 2);
    EXPECT_EQ(rowsOf(file).size(), 4u);
}

// A store on memory because its folder could not be made stores what waits by itself, with a
// later change, once the folder can be made; no flush and no exit needed.
TEST(ProfileStore, OnMemoryStoresItsChangesOnceTheFolderCanBeMade) {
    TempDir dir;
    fs::path blocker = dir.path() / "data";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    testing::internal::CaptureStderr();
    auto s = SqliteProfile::open(blocker / "profile.db");
    s->setInt("gold", 777);
    s->setString("Nickname", "Waiting");
    ASSERT_FALSE(static_cast<SqliteProfile&>(*s).persistent());
    fs::remove(blocker);
    // the file is tried again every few seconds while changes wait
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; !static_cast<SqliteProfile&>(*s).persistent() && std::chrono::steady_clock::now() < until; ++i) {
        s->setInt("tick", i);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(static_cast<SqliteProfile&>(*s).persistent()) << err;
    auto rows = rowsOf(blocker / "profile.db");  // read beside the open store
    EXPECT_EQ(rows["gold"], "777");
    EXPECT_EQ(rows["Nickname"], "Waiting");
    EXPECT_NE(err.find("can be written again"), std::string::npos) << err;
}

TEST(ProfileStore, UnopenableLocationRunsOnMemoryWithOneMessage) {
    TempDir dir;
    { std::ofstream(dir.path() / "notafolder") << "x"; }
    testing::internal::CaptureStderr();
    auto s = SqliteProfile::open(dir.path() / "notafolder" / "profile.db");
    s->setInt("gold", 1);
    s->setInt("gold", 2);
    s->setString("Nickname", "n");
    EXPECT_EQ(s->getInt("gold"), 2);
    EXPECT_EQ(s->getString("Nickname"), "n");
    EXPECT_FALSE(static_cast<SqliteProfile&>(*s).persistent());
    EXPECT_EQ(s->unsavedCount(), 2);  // "gold" and "Nickname", however often written
    EXPECT_FALSE(s->flush());
    s.reset();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 2) << err;  // once at open, once for the loss
    EXPECT_NE(err.find("move away what stands where the folder " + (dir.path() / "notafolder").string()),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("2 changed key(s) could not be stored"), std::string::npos) << err;
}

// Runs as an unprivileged user when the tests run as root (root ignores folder permissions).
TEST(ProfileStore, ReadOnlyFolderKeepsStoredValuesAndRunsOnMemory) {
    TempDir dir;
    fs::path data = dir.path() / "data";
    fs::path file = data / "profile.db";
    { SqliteProfile::open(file)->setInt("gold", 77); }
    fs::path emptyRo = dir.path() / "empty";
    fs::create_directory(emptyRo);
    for (const fs::path& p : {data, emptyRo})
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    for (const fs::path& target : {file, emptyRo / "profile.db"}) {
        fs::path errFile = dir.path() / "err.txt";
        int rc = inChild(errFile, [&]() -> int {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 90;
            auto s = SqliteProfile::open(target);
            if (target == file && s->getInt("gold") != 77) return 10;  // stored progress still shown
            for (int i = 0; i < 5; ++i) s->setInt("gold", 100 + i);
            if (s->getInt("gold") != 104) return 11;
            if (static_cast<SqliteProfile&>(*s).persistent()) return 12;
            if (s->unsavedCount() != 1) return 13;
            return 0;  // the store goes here and reports the lost key
        });
        std::string err = readAll(errFile);
        EXPECT_EQ(rc, 0) << target << "\n" << err;
        EXPECT_EQ(lineCount(err), 2) << target << "\n" << err;
        EXPECT_NE(err.find("fix the permissions of"), std::string::npos) << err;
        EXPECT_NE(err.find("1 changed key(s) could not be stored"), std::string::npos) << err;
    }
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(SqliteProfile::open(file)->getInt("gold"), 77);  // nothing was lost
}

// A full disk, here a file-size limit on the process: writes past it fail as on a full disk,
// reliably and without privileges. Only for child processes (the limit is process-wide).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FullDisk() { lift(); }
    void lift() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    struct rlimit old_ {};
};

// How the disk comes back after writes failed: the changes are kept and stored then, or named as
// lost when the store goes.
enum class Back { NextWrite, Flush, AtExit, Never, FullAtOpen, FullAtOpenThenFlush };

struct DiskCase {
    const char* name;
    Back back;
    const char* said;  // the second line on stderr
};

void PrintTo(const DiskCase& c, std::ostream* os) { pp::test::printFields(os, c.name, c.said); }

class ProfileFullDisk : public ::testing::TestWithParam<DiskCase> {};

TEST_P(ProfileFullDisk, KeepsChangesAndStoresThemOrNamesTheLoss) {
    const DiskCase& c = GetParam();
    TempDir dir;
    fs::path file = dir.path() / "profile.db";
    fs::path errFile = dir.path() / "err.txt";
    const std::string big(64 * 1024, 'x');
    int rc = inChild(errFile, [&]() -> int {
        std::optional<FullDisk> full;
        bool atOpen = c.back == Back::FullAtOpen || c.back == Back::FullAtOpenThenFlush;
        if (atOpen) full.emplace(2048);  // not even the first page fits
        auto s = SqliteProfile::open(file);
        s->setInt("start", 1);
        if (!full) full.emplace(32 * 1024);  // the journal cannot grow past this; log lines still fit
        for (int i = 0; i < 20; ++i) s->setString("big" + std::to_string(i), big);
        if (s->flush()) return 20;
        if (s->unsavedCount() != (atOpen ? 21 : 20)) return 21;
        if (s->getString("big19") != big) return 22;  // the game reads its own changes
        switch (c.back) {
            case Back::NextWrite:
                full->lift();
                s->setInt("after", 2);
                if (s->unsavedCount() != 0) return 23;
                break;
            case Back::Flush:
            case Back::FullAtOpenThenFlush:
                full->lift();
                if (!s->flush() || s->unsavedCount() != 0) return 24;
                break;
            case Back::AtExit:
                full->lift();
                break;
            case Back::Never:
            case Back::FullAtOpen:
                break;
        }
        s.reset();
        return 0;
    });
    std::string err = readAll(errFile);
    ASSERT_EQ(rc, 0) << err;
    EXPECT_EQ(lineCount(err), 2) << err;
    EXPECT_NE(err.find("free some space on the disk that holds " + dir.path().string()), std::string::npos) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;

    auto s = SqliteProfile::open(file);
    bool stored = c.back != Back::Never && c.back != Back::FullAtOpen;
    EXPECT_EQ(s->getInt("start"), c.back == Back::FullAtOpen ? 0 : 1);
    EXPECT_EQ(s->getString("big0").size(), stored ? big.size() : 0u);
    EXPECT_EQ(s->getString("big19").size(), stored ? big.size() : 0u);
    EXPECT_EQ(s->getInt("after"), c.back == Back::NextWrite ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    ProfileStore, ProfileFullDisk,
    ::testing::Values(DiskCase{"NextWrite", Back::NextWrite, "the 21 change(s) kept in memory are stored"},
                      DiskCase{"Flush", Back::Flush, "the 20 change(s) kept in memory are stored"},
                      DiskCase{"AtExit", Back::AtExit, "the 20 change(s) kept in memory are stored"},
                      DiskCase{"Never", Back::Never, "20 changed key(s) could not be stored"},
                      DiskCase{"FullAtOpen", Back::FullAtOpen, "21 changed key(s) could not be stored"},
                      DiskCase{"FullAtOpenThenFlush", Back::FullAtOpenThenFlush,
                               "the 21 change(s) kept in memory are stored"}),
    [](const ::testing::TestParamInfo<DiskCase>& i) { return std::string(i.param.name); });

// A run killed mid-game leaves profile.db-wal and -shm behind; here the -shm then lost its write
// permission. The store finds out at open, before the game changes anything, keeps showing the
// stored progress, and loses nothing once the permission is back. Runs unprivileged (root would
// write the file anyway).
TEST(ProfileStore, ReadOnlySideFileIsFoundAtOpen) {
    TempDir dir;
    fs::path file = dir.path() / "profile.db";
    fs::path shm = dir.path() / "profile.db-shm";
    fs::path errFile = dir.path() / "err.txt";
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
    }
    int rc = inChild(errFile, [&]() -> int {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 90;
        pid_t earlier = fork();
        if (earlier == 0) {
            auto s = SqliteProfile::open(file);
            s->setInt("gold", 5);
            raise(SIGKILL);
        }
        waitpid(earlier, nullptr, 0);
        if (!fs::exists(shm)) return 30;
        if (chmod(shm.c_str(), 0444) != 0) return 31;

        auto s = SqliteProfile::open(file);
        std::fprintf(stderr, "-- opened\n");
        if (s->getInt("gold") != 5) return 32;
        s->setInt("gold", 9);
        if (s->getInt("gold") != 9) return 33;
        if (s->flush() || s->unsavedCount() != 1) return 34;
        s.reset();

        if (chmod(shm.c_str(), 0644) != 0) return 35;
        auto again = SqliteProfile::open(file);
        if (again->getInt("gold") != 5) return 36;  // the lost change never half-reached the file
        again->setInt("gold", 10);
        if (!again->flush()) return 37;
        return 0;
    });
    std::string err = readAll(errFile);
    ASSERT_EQ(rc, 0) << err;
    size_t opened = err.find("-- opened");
    ASSERT_NE(opened, std::string::npos) << err;
    std::string atOpen = err.substr(0, opened);
    EXPECT_EQ(lineCount(atOpen), 1) << err;
    EXPECT_NE(atOpen.find("fix the permissions of " + shm.string() + " (it is read-only)"), std::string::npos) << err;
    EXPECT_NE(err.find("1 changed key(s) could not be stored in " + file.string()), std::string::npos) << err;
    EXPECT_EQ(lineCount(err), 3) << err;  // at open, the marker, the loss; the repaired run says nothing
    EXPECT_EQ(SqliteProfile::open(file)->getInt("gold"), 10);
}

TEST(ProfileKeys, ComposedAndDatedKeys) {
    using namespace pp::keys;
    struct Row {
        std::string_view prefix;
        int n;
        const char* key;
    };
    for (const Row& r :
         {Row{skin, 0, "skin0"}, Row{skin, 7, "skin7"}, Row{skin, 12, "skin12"}, Row{skill, 1, "skill1"},
          Row{skill, 4, "skill4"}, Row{achi, 9, "achi9"}, Row{"b_day", 2, "b_day2"}, Row{skin, 100, "skin100"}})
        EXPECT_EQ(composed(r.prefix, r.n), r.key);
    EXPECT_EQ(composed(skill, 4), skill4);
    EXPECT_EQ(dated("12.03.2025", rewardedSuffix), "12.03.2025_r");
    EXPECT_EQ(dated("3/12/2025", fullscreenSuffix), "3/12/2025_f");
    EXPECT_EQ(Nickname, "Nickname");
    EXPECT_EQ(maxPet, "maxPet");
    EXPECT_EQ(numLvlPlayer, "numLvlPlayer");
}

// The key texts are the stored format: a player's file from an earlier version holds exactly
// these. Every key is written through the store with the names the game uses and read back from
// the file by its text, so a renamed or misspelt key fails here.
TEST(ProfileKeys, StoredTextOfEveryKey) {
    using namespace pp::keys;
    struct Row {
        std::string key;   // as the game forms it
        const char* text;  // as the file holds it
        bool integer;
    };
    const Row rows[] = {
        {std::string(gold), "gold", true},
        {std::string(maxPet), "maxPet", true},
        {std::string(numLvlPlayer), "numLvlPlayer", true},
        {std::string(firstGame), "firstGame", true},
        {std::string(firstStart), "firstStart", true},
        {std::string(Nickname), "Nickname", false},
        {std::string(curSkin), "curSkin", true},
        {std::string(showSkin), "showSkin", true},
        {std::string(crowdBonus), "crowdBonus", true},
        {std::string(weeklyStart), "weeklyStart", true},
        {std::string(newDay), "newDay", true},
        {std::string(weekDay), "weekDay", true},
        {std::string(giftDay), "giftDay", true},
        {std::string(instBtn), "instBtn", true},
        {std::string(ratetik), "ratetik", true},
        {std::string(rateus), "rateus", true},
        {std::string(skill1), "skill1", true},
        {std::string(skill2), "skill2", true},
        {std::string(skill3), "skill3", true},
        {std::string(skill4), "skill4", true},
        {std::string(skin0), "skin0", true},
        {composed(skin, 7), "skin7", true},
        {composed(skin, 12), "skin12", true},
        {composed(skill, 1), "skill1", true},
        {composed(achi, 3), "achi3", true},
        {composed(achi, 9), "achi9", true},
        {dated("24.12.2026", rewardedSuffix), "24.12.2026_r", true},
        {dated("12/24/2026", fullscreenSuffix), "12/24/2026_f", true},
    };
    TempDir dir;
    fs::path file = dir.path() / "profile.db";
    std::map<std::string, std::string> expected;
    {
        auto s = SqliteProfile::open(file);
        int n = 0;
        for (const Row& r : rows) {
            ++n;
            std::string value = r.text == std::string("skill1") ? "1" : std::to_string(n);  // skill1 twice
            if (r.integer)
                s->setInt(r.key, std::stoi(value));
            else
                s->setString(r.key, "Player" + value);
            expected[r.text] = r.integer ? value : "Player" + value;
            EXPECT_EQ(isIntegerKey(r.key), r.integer) << r.text;
        }
    }
    EXPECT_EQ(rowsOf(file), expected);
}

// Numbers that no 32-bit integer holds, or numbers stored as text under the game's integer keys,
// load as the nearest 32-bit integer with one line that names them; a text the game did not
// store as a number stays text.
TEST(ProfileStore, StoredValuesOutOfRangeAreClampedAtLoad) {
    struct Row {
        const char* key;
        const char* sql;  // the stored value as an SQL literal
        int asInt;
        const char* asString;
    };
    const Row rows[] = {
        {"gold", "1000000000000", INT_MAX, ""},        // 1e12 would wrap to -727379968
        {"maxPet", "-1000000000000", INT_MIN, ""},     //
        {"ratetik", "1e300", INT_MAX, ""},             // a real
        {"newDay", "-2.5e10", INT_MIN, ""},            //
        {"weekDay", "3.0", 3, ""},                     // a whole real: nothing to say
        {"skin7", "'99999999999'", INT_MAX, ""},       // text in an integer key
        {"achi3", "'42'", 42, ""},                     //
        {"24.12.2026_r", "'7.9'", 7, ""},              //
        {"giftDay", "'abc'", 0, "abc"},                // no number: kept as it is
        {"Nickname", "'123'", 0, "123"},               // the one text key
        {"other", "'99999999999'", 0, "99999999999"},  // not a key of the game
        {"firstGame", "2147483647", INT_MAX, ""},      // the edges fit
        {"curSkin", "-2147483648", INT_MIN, ""},
    };
    TempDir dir;
    fs::path file = dir.path() / "profile.db";
    { SqliteProfile::open(file)->setInt("seed", 1); }
    std::string sql;
    for (const Row& r : rows)
        sql += std::string("INSERT OR REPLACE INTO profile(key, value) VALUES('") + r.key + "', " + r.sql + ");";
    execSql(file, sql);

    testing::internal::CaptureStderr();
    auto s = SqliteProfile::open(file);
    std::string err = testing::internal::GetCapturedStderr();
    for (const Row& r : rows) {
        EXPECT_EQ(s->getInt(r.key), r.asInt) << r.key;
        EXPECT_EQ(s->getString(r.key), r.asString) << r.key;
    }
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("7 stored value(s)"), std::string::npos) << err;
    EXPECT_NE(err.find("gold=1000000000000 as 2147483647"), std::string::npos) << err;
    EXPECT_NE(err.find("and 2 more"), std::string::npos) << err;
    EXPECT_EQ(rowsOf(file).at("gold"), "1000000000000");  // the file keeps what it held until a write
}

// The real executable: a run whose changes could not be stored exits 1 and says how many keys
// it lost; the same run with a usable folder exits 0.
class ProfileExitStatus : public pp::test::ExecutableRun {};

TEST_F(ProfileExitStatus, LostKeysFailTheRun) {
    std::string lines = script("profile set gold 120\nprofile set weekDay 3\nprofile set gold 121\n");
    std::string args = "--scene sandbox --script " + lines;
    pp::test::Outcome fine = run(args);
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.err.find("could not be stored"), std::string::npos) << fine.err;
    EXPECT_EQ(rowsOf(dir / "data" / "profile.db").at("gold"), "121");

    fs::remove_all(dir / "data");
    std::ofstream(dir / "data") << "a file where the data folder should be";
    pp::test::Outcome lost = run(args);
    EXPECT_EQ(lost.status, 1) << lost.err;
    EXPECT_NE(lost.err.find("pawparade: 2 changed profile key(s) could not be stored and are lost"), std::string::npos)
        << lost.err;
    EXPECT_NE(lost.err.find("profile: cannot create folder " + (dir / "data").string()), std::string::npos) << lost.err;
}
