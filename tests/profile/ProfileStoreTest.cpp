#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "profile/SqliteProfile.h"

namespace fs = std::filesystem;
using pp::ProfileStore;
using pp::SqliteProfile;

namespace {

// A fresh folder under the system temp folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "pp-profile-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }
    ~TempDir() {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(path_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs body in a child process (stderr to errFile); returns the child's exit code, or -signal.
template <class F>
int inChild(const fs::path& errFile, F body) {
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void contractChecks(ProfileStore& s) {
    EXPECT_EQ(s.getInt("never"), 0);
    EXPECT_EQ(s.getString("never"), "");
    s.setString("k", "text");
    EXPECT_EQ(s.getInt("k"), 0);  // a string key reads 0 as an int
    s.setInt("k", 5);             // an int replaces the string
    EXPECT_EQ(s.getInt("k"), 5);
    EXPECT_EQ(s.getString("k"), "");
    s.setString("k", "back");
    EXPECT_EQ(s.getString("k"), "back");
    EXPECT_EQ(s.getInt("k"), 0);
    s.setInt("Gold", 1);  // keys are case-sensitive
    EXPECT_EQ(s.getInt("gold"), 0);
}

}  // namespace

TEST(ProfileStore, MemoryContract) {
    pp::MemoryProfile m;
    contractChecks(m);
}

TEST(ProfileStore, SqliteContract) {
    TempDir dir;
    auto s = SqliteProfile::open(dir.path() / "profile.db");
    contractChecks(*s);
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

TEST(ProfileStore, UnopenableLocationRunsOnMemoryWithOneMessage) {
    TempDir dir;
    { std::ofstream(dir.path() / "notafolder") << "x"; }
    testing::internal::CaptureStderr();
    auto s = SqliteProfile::open(dir.path() / "notafolder" / "profile.db");
    s->setInt("gold", 1);
    s->setInt("gold", 2);
    s->setString("Nickname", "n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s->getInt("gold"), 2);
    EXPECT_EQ(s->getString("Nickname"), "n");
    EXPECT_FALSE(static_cast<SqliteProfile&>(*s).persistent());
    EXPECT_EQ(lineCount(err), 1) << err;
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
            return 0;
        });
        std::string err = readAll(errFile);
        EXPECT_EQ(rc, 0) << target << "\n" << err;
        EXPECT_EQ(lineCount(err), 1) << target << "\n" << err;
    }
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(SqliteProfile::open(file)->getInt("gold"), 77);  // nothing was lost
}

// A full disk (here: a file-size limit) keeps values in memory, says so once, and writes them
// all with the first write that succeeds again.
TEST(ProfileStore, FailedWritesAreKeptAndRetried) {
    TempDir dir;
    fs::path file = dir.path() / "profile.db";
    fs::path errFile = dir.path() / "err.txt";
    int rc = inChild(errFile, [&]() -> int {
        signal(SIGXFSZ, SIG_IGN);
        auto s = SqliteProfile::open(file);
        auto& sq = static_cast<SqliteProfile&>(*s);
        s->setInt("start", 1);
        struct rlimit lim {};
        getrlimit(RLIMIT_FSIZE, &lim);
        rlim_t old = lim.rlim_cur;
        lim.rlim_cur = 32 * 1024;  // the journal cannot grow past this; the error line still fits
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 20;
        std::string big(64 * 1024, 'x');
        for (int i = 0; i < 20; ++i) s->setString("big" + std::to_string(i), big);
        if (sq.persistent()) return 21;
        if (s->getString("big19") != big) return 22;
        lim.rlim_cur = old;
        setrlimit(RLIMIT_FSIZE, &lim);
        s->setInt("after", 2);
        if (!sq.persistent()) return 23;
        return 0;
    });
    std::string err = readAll(errFile);
    ASSERT_EQ(rc, 0) << err;
    EXPECT_EQ(lineCount(err), 1) << err;
    auto s = SqliteProfile::open(file);
    EXPECT_EQ(s->getInt("start"), 1);
    EXPECT_EQ(s->getString("big0").size(), 64u * 1024u);
    EXPECT_EQ(s->getString("big19").size(), 64u * 1024u);
    EXPECT_EQ(s->getInt("after"), 2);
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
