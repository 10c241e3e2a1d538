// Two copies of the game on one data folder: the first holds the store, the second is told so,
// shows the stored progress and stores nothing over it, so neither undoes the other. A lock left
// by a copy that died is taken over.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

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

// One byte through a pipe: the two copies take turns.
void say(int fd) {
    char c = 1;
    if (write(fd, &c, 1) != 1) _exit(80);
}
void await(int fd) {
    char c;
    if (read(fd, &c, 1) != 1) _exit(81);
}

}  // namespace

// A buys a skin (100000 -> 70000 gold) while B plays a match and is paid 3600 on its own stale
// 100000: B's payout never reaches the file, and B says why once and names what it lost.
TEST(ProfileOneWriter, ASecondCopyIsToldAndWritesNothingOverTheFirst) {
    TempDir tmp;
    fs::path file = tmp.path() / "profile.db";
    { SqliteProfile::open(file)->setInt("gold", 100000); }
    int toB[2], toA[2];
    ASSERT_EQ(pipe(toB), 0);
    ASSERT_EQ(pipe(toA), 0);
    pid_t a = fork();
    if (a == 0) {
        auto s = SqliteProfile::open(file);
        say(toB[1]);    // A runs
        await(toA[0]);  // B has opened
        s->setInt("gold", s->getInt("gold") - 30000);
        s->setInt("skin1", 1);
        say(toB[1]);    // bought
        await(toA[0]);  // B was paid
        _exit(static_cast<SqliteProfile&>(*s).persistent() ? 0 : 1);
    }
    fs::path errB = tmp.path() / "b.txt";
    int rcB = inChild(errB, [&] {
        await(toB[0]);
        auto s = SqliteProfile::open(file);
        bool shared = static_cast<SqliteProfile&>(*s).shared();
        int stale = s->getInt("gold");
        say(toA[1]);
        await(toB[0]);
        s->setInt("gold", stale + 3600);  // the match's payout
        say(toA[1]);
        if (!shared) return 10;
        if (stale != 100000) return 11;
        if (s->getInt("gold") != 103600) return 12;  // this copy still plays on its own numbers
        return 0;
    });
    int status = 0;
    waitpid(a, &status, 0);
    std::string said = readAll(errB);
    ASSERT_EQ(rcB, 0) << said;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto rows = pp::test::storeRows(file);
    EXPECT_EQ(rows["gold"], "70000");
    EXPECT_EQ(rows["skin1"], "1");
    EXPECT_EQ(lineCount(said), 2) << said;
    EXPECT_NE(said.find(file.string() + " is in use by another copy of the game (pid " + std::to_string(a) + ")"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("1 changed key(s) could not be stored"), std::string::npos) << said;
}

TEST(ProfileOneWriter, ALockLeftByADeadCopyIsTakenOver) {
    TempDir tmp;
    fs::path file = tmp.path() / "profile.db";
    fs::path lock = tmp.path() / "profile.db.lock";
    int rc = inChild(tmp.path() / "err.txt", [&] {
        auto s = SqliteProfile::open(file);
        s->setInt("gold", 5);
        raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(rc, -SIGKILL);
    ASSERT_NE(readAll(lock), "");  // the dead copy's pid is still written there
    testing::internal::CaptureStderr();
    auto s = SqliteProfile::open(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(static_cast<SqliteProfile&>(*s).shared());
    EXPECT_EQ(readAll(lock), std::to_string(getpid()) + "\n");
    s->setInt("gold", 6);
    EXPECT_TRUE(static_cast<SqliteProfile&>(*s).persistent());
}
