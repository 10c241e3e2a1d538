// Every change a player sees as one (a purchase, a gift taken, the first start, a match's counters
// and reward) is stored whole: the process is killed at each write the store makes to its files
// during the change, and after a restart the store holds all of the change or none of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "../match/MatchControllerFixture.h"
#include "../menu/MenuFixture.h"
#include "FileLayer.h"
#include "StoreRows.h"
#include "profile/ProfileKeys.h"
#include "profile/SqliteProfile.h"

namespace fs = std::filesystem;
using namespace pp;

namespace {

// How far a child plays its change.
enum class Until { Before, End, Kill };

// What a change's play function is handed: the store to use, and the moment the change begins.
class Stage {
public:
    Stage(fs::path file, Until until, long killAt) : file_(std::move(file)), until_(until), killAt_(killAt) {}
    // Installs the store on the file (after the fixture has set up its own world).
    void useStore() { installProfile(SqliteProfile::open(file_)); }
    // Everything written from here on is the change.
    void begin() {
        if (until_ == Until::Before) _exit(0);
        test::killer::changes = 0;
        test::killer::killAt = until_ == Until::Kill ? killAt_ : 0;
    }

private:
    fs::path file_;
    Until until_;
    long killAt_;
};

struct Change {
    const char* name;
    std::function<void(Stage&)> play;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

// Rows of the key table as text, read after a restart of the store.
std::map<std::string, std::string> storedAfterRestart(const fs::path& file) {
    SqliteProfile::open(file).reset();
    return test::storeRows(file);
}

std::string shown(const std::map<std::string, std::string>& rows) {
    std::string out;
    for (auto& [k, v] : rows) out += k + "=" + v + " ";
    return out;
}

class WholeChange : public ::testing::TestWithParam<Change> {
protected:
    fs::path dir;
    WholeChange() {
        std::string pattern = (fs::temp_directory_path() / "pp-whole-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~WholeChange() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Plays the change in a child on a fresh file; returns the child's status (-signal when killed)
    // and, for a whole run, how many file changes the change made.
    int play(Until until, long killAt, const fs::path& file, long* changes = nullptr) {
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
        fs::path countFile = dir / "count";
        fs::remove(countFile);
        pid_t pid = fork();
        if (pid == 0) {
            int err = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (err >= 0) dup2(err, 2);
            test::killer::install();
            Stage stage(file, until, killAt);
            GetParam().play(stage);
            profile().flush();
            std::ofstream(countFile) << test::killer::changes;
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (changes) std::ifstream(countFile) >> *changes;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
};

TEST_P(WholeChange, KilledAtAnyWriteLeavesAllOrNothing) {
    fs::path file = dir / "profile.db";
    ASSERT_EQ(play(Until::Before, 0, file), 0);
    const auto before = storedAfterRestart(file);
    long changes = 0;
    ASSERT_EQ(play(Until::End, 0, file, &changes), 0);
    const auto after = storedAfterRestart(file);
    ASSERT_NE(before, after) << "the change stored nothing";
    ASSERT_GT(changes, 0);

    int half = 0;
    for (long k = 1; k <= changes; ++k) {
        ASSERT_EQ(play(Until::Kill, k, file), -SIGKILL) << "kill point " << k;
        auto stored = storedAfterRestart(file);
        if (stored != before && stored != after) {
            ++half;
            ADD_FAILURE() << "killed at file change " << k << " of " << changes << ", half stored:\n  " << shown(stored)
                          << "\nbefore:\n  " << shown(before) << "\nafter:\n  " << shown(after);
        }
    }
    std::cout << "[ kills    ] " << GetParam().name << ": " << changes << " kill point(s), " << half
              << " half stored\n";
}

// A profile past its first start, with gold to spend and a best crowd that opens two achievements.
void grownProfile() {
    test::setUpProfile(200000);
    profile().setInt(keys::maxPet, 30);
}

// Opens the menu on a grown profile, moves to a page, then presses one button as the change.
std::function<void(Stage&)> menuPress(std::vector<std::string> before, std::string button,
                                      test::MenuOptions options = {}) {
    return [=](Stage& s) {
        test::MenuFixture f;
        f.options = options;
        s.useStore();
        grownProfile();
        f.openMenu();
        for (const std::string& b : before) f.click(b);
        s.begin();
        f.click(button);
    };
}

const Change kChanges[] = {
    {"FirstStart",
     [](Stage& s) {
         test::MenuFixture f;
         s.useStore();
         s.begin();
         f.openMenu();
     }},
    {"SpeedBought", menuPress({"b_upgrademode"}, "b_speed")},
    {"PetsBought", menuPress({"b_upgrademode"}, "b_pets")},
    {"ChanceBought", menuPress({"b_upgrademode"}, "b_chance2pets")},
    {"BonusBought", menuPress({"b_upgrademode"}, "b_bonusPets")},
    {"SkinBought", menuPress({"b_skinmode", "b_right"}, "b_buy")},
    {"SkinSelected", menuPress({"b_skinmode", "b_right", "b_buy", "b_left"}, "b_select")},
    {"DailyGift", menuPress({}, "b_daily")},
    {"SocialOffer", menuPress({}, "b_instagram")},
    {"AchievementClaimed", menuPress({"b_achiv"}, "b_ach2")},
    {"WeeklySkin",
     [](Stage& s) {
         test::MenuFixture f;
         s.useStore();
         grownProfile();
         profile().setInt(keys::weeklyStart, 1);
         f.openMenu();  // a new day opens the ladder
         s.begin();
         f.click("b_day1");
     }},
    {"WeeklyGold",
     [](Stage& s) {
         test::MenuFixture f;
         s.useStore();
         grownProfile();
         profile().setInt(keys::weeklyStart, 1);
         profile().setInt(keys::weekDay, 4);
         f.openMenu();
         s.begin();
         f.click("b_day4");
     }},
    {"MatchStarted", menuPress({}, "b_play")},
    {"CrowdBonusPaid",
     [](Stage& s) {
         test::MenuFixture f;
         f.options.ads = true;
         s.useStore();
         grownProfile();
         f.openMenu();
         s.begin();
         auto* bridge = f.find("ADS")->get<ads_go>();
         bridge->paramReward = 4;
         bridge->HandleRewardBasedVideoRewarded(0);
     }},
    {"MatchCounters",
     [](Stage& s) {
         test::MatchScene m;
         s.useStore();
         profile().setInt(keys::numLvlPlayer, 6);
         profile().setInt(keys::firstGame, 2);
         m.build();
         s.begin();
         m.step();  // the controller's start
     }},
    {"MatchReward",
     [](Stage& s) {
         test::MatchScene m;
         s.useStore();
         profile().setInt(keys::gold, 100);
         profile().setInt(keys::maxPet, 12);
         m.build();
         m.step();
         m.heroC().scoreAll = 4000;
         m.heroC().countPet = 40;
         s.begin();
         m.ms().GameFinished();
     }},
};

INSTANTIATE_TEST_SUITE_P(Profile, WholeChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

}  // namespace
