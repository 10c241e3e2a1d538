// The repair of a damaged store loses nothing, wherever a kill stops it: the next start finds the
// player's values. And a start that finds a repair's leftovers (a moved-aside file beside no store,
// or beside an empty one) carries the moved-aside rows over again, once.
#include <gtest/gtest.h>
#include <signal.h>

#include <iostream>
#include <map>
#include <string>

#include "FileLayer.h"
#include "StoreRows.h"
#include "TempFolder.h"
#include "profile/SqliteProfile.h"

namespace fs = std::filesystem;
using pp::SqliteProfile;
using pp::test::inChild;
using pp::test::lineCount;
using pp::test::readAll;
using pp::test::TempDir;

namespace {

using Rows = std::map<std::string, std::string>;

const Rows kPlayer = {{"Nickname", "Player1"}, {"gold", "6150"}, {"skill1", "3"}, {"weekDay", "2"}};

// A store whose rows read fine but fail the integrity check (a key renamed in place, so the keys
// are out of order): the repair carries every row over.
std::string damagedStore(const fs::path& dir) {
    fs::path file = dir / "make.db";
    {
        auto s = SqliteProfile::open(file);
        s->setString("Nickname", "Player1");
        s->setInt("skill1", 3);
        s->setInt("weekDay", 2);
        s->setInt("zold", 6150);
    }
    std::string bytes = readAll(file);
    bytes.replace(bytes.find("zold"), 4, "gold");
    for (const char* side : {"", "-wal", "-shm", ".lock"}) fs::remove(file.string() + side);
    return bytes;
}

void clearFolder(const fs::path& dir) {
    for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
}

// What the player finds at the next start (the store's own reading, as the game's).
Rows shownAtStart(const fs::path& file) {
    auto s = SqliteProfile::open(file);
    Rows shown;
    for (const auto& [key, value] : kPlayer)
        shown[key] = key == "Nickname" ? s->getString(key) : std::to_string(s->getInt(key));
    return shown;
}

std::string text(const Rows& rows) {
    std::string out;
    for (auto& [k, v] : rows) out += k + "=" + v + " ";
    return out;
}

}  // namespace

TEST(ProfileRepair, KilledAtEveryStepOfTheRepairLosesNoValue) {
    TempDir tmp;
    const std::string damaged = damagedStore(tmp.path());
    fs::path data = tmp.path() / "data";
    fs::create_directory(data);
    fs::path file = data / "profile.db";
    fs::path err = tmp.path() / "err.txt";

    auto repairIn = [&](long killAt, long* steps) {
        clearFolder(data);
        std::ofstream(file, std::ios::binary) << damaged;
        fs::path count = tmp.path() / "count";
        int rc = inChild(err, [&] {
            pp::test::killer::install();
            pp::test::killer::killAt = killAt;
            SqliteProfile::open(file).reset();
            std::ofstream(count) << pp::test::killer::changes;
            return 0;
        });
        if (steps) std::ifstream(count) >> *steps;
        return rc;
    };

    long steps = 0;
    ASSERT_EQ(repairIn(0, &steps), 0) << readAll(err);
    ASSERT_EQ(shownAtStart(file), kPlayer) << readAll(err);
    ASSERT_GT(steps, 10);

    int lost = 0;
    for (long k = 1; k <= steps; ++k) {
        ASSERT_EQ(repairIn(k, nullptr), -SIGKILL) << "kill point " << k;
        testing::internal::CaptureStderr();  // what the start after a kill says is the store's to say
        Rows shown = shownAtStart(file);
        testing::internal::GetCapturedStderr();
        if (shown != kPlayer) {
            ++lost;
            ADD_FAILURE() << "killed at step " << k << " of " << steps << ", the next start shows " << text(shown);
        }
        // the start after that finds a finished store and says nothing
        testing::internal::CaptureStderr();
        EXPECT_EQ(shownAtStart(file), kPlayer) << "kill point " << k;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "kill point " << k;
    }
    std::cout << "[ kills    ] repair: " << steps << " kill point(s), " << lost << " profile(s) lost\n";
}

// What a start finds beside the moved-aside file, and what it then shows.
struct Leftover {
    const char* name;
    bool store;      // a store file beside the moved-aside one
    bool keys;       // ... holding a key of its own
    bool builtFrom;  // ... built by a repair from the moved-aside file
    bool carried;    // the moved-aside rows are carried over
};

void PrintTo(const Leftover& c, std::ostream* os) { *os << c.name; }

class ProfileLeftovers : public ::testing::TestWithParam<Leftover> {};

TEST_P(ProfileLeftovers, MovedAsideRowsAreCarriedOverOnlyIntoAnUnfinishedStore) {
    const Leftover& c = GetParam();
    TempDir tmp;
    fs::path file = tmp.path() / "profile.db";
    fs::path aside = tmp.path() / "profile.db.corrupt-20260101-120000";
    {
        auto old = SqliteProfile::open(tmp.path() / "old.db");
        old->setInt("gold", 6150);
        old->setString("Nickname", "Player1");
    }
    fs::rename(tmp.path() / "old.db", aside);
    fs::remove(tmp.path() / "old.db.lock");
    if (c.builtFrom) {
        // a repair that finished: the salvage of the moved-aside file (nothing readable in it)
        std::ofstream(aside, std::ios::trunc) << "garbage";
        testing::internal::CaptureStderr();
        SqliteProfile::open(file).reset();  // no store: carries the (empty) rows of the garbage
        testing::internal::GetCapturedStderr();
    } else if (c.store) {
        auto s = SqliteProfile::open(tmp.path() / "beside.db");
        if (c.keys) s->setInt("gold", 5);
        s.reset();
        fs::rename(tmp.path() / "beside.db", file);
    }
    testing::internal::CaptureStderr();
    auto s = SqliteProfile::open(file);
    std::string said = testing::internal::GetCapturedStderr();
    int gold = c.carried ? 6150 : c.keys ? 5 : 0;
    EXPECT_EQ(s->getInt("gold"), gold) << said;
    EXPECT_EQ(s->getString("Nickname"), c.carried ? "Player1" : "") << said;
    EXPECT_TRUE(static_cast<SqliteProfile&>(*s).persistent());
    if (c.carried) {
        EXPECT_EQ(lineCount(said), 1) << said;
        EXPECT_NE(said.find("carried the 2 readable value(s) of " + aside.string()), std::string::npos) << said;
    } else {
        EXPECT_EQ(said, "");
    }
    s.reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SqliteProfile::open(file)->getInt("gold"), gold);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // once only
}

INSTANTIATE_TEST_SUITE_P(ProfileStore, ProfileLeftovers,
                         ::testing::Values(Leftover{"NoStore", false, false, false, true},
                                           Leftover{"EmptyStore", true, false, false, true},
                                           Leftover{"StoreWithKeys", true, true, false, false},
                                           Leftover{"StoreBuiltFromIt", false, false, true, false}),
                         [](const ::testing::TestParamInfo<Leftover>& i) { return std::string(i.param.name); });
