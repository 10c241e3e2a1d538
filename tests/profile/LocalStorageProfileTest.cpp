// The page's profile store on a stand-in local storage: a refused read never leads to a write
// over the stored profile, two tabs keep each other's changes, hostile stored values lose only
// themselves, and a full store keeps changes until there is room.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "MapStorage.h"
#include "profile/LocalStorageProfile.h"
#include "profile/ProfileKeys.h"

namespace pp {
namespace {

using test::MapStorage;
constexpr const char* kItem = LocalStorageProfile::kItem;

// What the menu's first start writes, on whatever store it finds empty.
void firstStartSetUp(ProfileStore& s) {
    ProfileBatch batch(s);
    s.setInt(keys::firstStart, 1);
    s.setInt(keys::gold, 3950);
    s.setInt(keys::skin0, 1);
}

TEST(LocalStorageProfile, RefusedReadNeverWritesOverTheStoredProfile) {
    MapStorage storage;
    { LocalStorageProfile::open(storage)->setInt(keys::gold, 100000); }
    const std::string stored = storage.items.at(kItem);
    int told = 0;
    LocalStorageProfile::setNotice([&](const std::string& text) {
        ++told;
        EXPECT_NE(text.find("cannot be read"), std::string::npos) << text;
    });
    storage.refuseReads = true;
    testing::internal::CaptureStderr();
    auto s = LocalStorageProfile::open(storage);
    EXPECT_TRUE(s->unreadable());
    EXPECT_EQ(s->getInt(keys::firstStart), 0);  // the game runs on memory: the set-up runs there
    firstStartSetUp(*s);
    s->setInt(keys::gold, 4000);
    EXPECT_EQ(s->getInt(keys::gold), 4000);
    EXPECT_FALSE(s->flush());
    storage.refuseReads = false;  // readable again, and the item is there: still left alone
    s->setInt(keys::gold, 4100);
    EXPECT_FALSE(s->flush());
    testing::internal::GetCapturedStderr();
    LocalStorageProfile::setNotice(nullptr);
    EXPECT_EQ(storage.items.at(kItem), stored);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(LocalStorageProfile::open(storage)->getInt(keys::gold), 100000);
}

TEST(LocalStorageProfile, RefusedReadOfNoProfileStoresOnceItReadsAsAbsent) {
    MapStorage storage;
    storage.refuseReads = true;
    testing::internal::CaptureStderr();
    auto s = LocalStorageProfile::open(storage);
    firstStartSetUp(*s);
    EXPECT_EQ(storage.items.count(kItem), 0u);
    storage.refuseReads = false;
    EXPECT_TRUE(s->flush());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(LocalStorageProfile::open(storage)->getInt(keys::gold), 3950);
}

// Tab B opened before tab A bought a skin; B's next change keeps A's purchase.
TEST(LocalStorageProfile, AnotherTabsChangesAreReadBeforeAWrite) {
    MapStorage storage;
    { LocalStorageProfile::open(storage)->setInt(keys::gold, 100000); }
    auto a = LocalStorageProfile::open(storage);
    auto b = LocalStorageProfile::open(storage);
    {
        ProfileBatch buy(*a);
        a->setInt(keys::gold, 70000);
        a->setInt("skin1", 1);
    }
    b->setInt(keys::skill2, 2);
    auto after = LocalStorageProfile::open(storage);
    EXPECT_EQ(after->getInt("skin1"), 1);
    EXPECT_EQ(after->getInt(keys::gold), 70000);
    EXPECT_EQ(after->getInt(keys::skill2), 2);
    EXPECT_EQ(b->getInt("skin1"), 1) << "the tab that wrote last reads what the other stored";
}

TEST(LocalStorageProfile, HostileStoredValuesLoseOnlyThemselves) {
    struct Row {
        const char* name;
        std::string stored;
        int gold;
        const char* nickname;
        bool keptAside;  // the stored text is kept under a side item
    };
    const Row rows[] = {
        {"a huge real", R"({"gold":1e300,"Nickname":"Zoë"})", INT_MAX, "Zoë", false},
        {"a huge negative real", R"({"gold":-1e300,"Nickname":"Zoë"})", INT_MIN, "Zoë", false},
        {"an integer past 64 bits", R"({"gold":123456789012345678901234,"Nickname":"Zoë"})", INT_MAX, "Zoë", false},
        {"a number as text", R"({"gold":"42","Nickname":"123"})", 42, "123", false},
        {"a lone surrogate", R"({"gold":5,"Nickname":"Zo\ud800ë"})", 5, "Zo\xEF\xBF\xBD\xC3\xAB", false},
        {"a lone low surrogate", R"({"Nickname":"\udc00x","gold":6})", 6, "\xEF\xBF\xBDx", false},
        {"a pair stays", R"({"Nickname":"\ud83d\ude00","gold":7})", 7, "\xF0\x9F\x98\x80", false},
        {"broken JSON in one member", R"({"gold":8,"skin1":tru,"Nickname":"Zoë"})", 8, "Zoë", true},
        {"a value of no type", R"({"gold":9,"skin1":[1],"Nickname":"Zoë"})", 9, "Zoë", true},
        {"invalid UTF-8 in one member", "{\"Nickname\":\"Z\xFF\",\"gold\":10}", 10, "", true},
        {"cut short", R"({"gold":11,"Nickname":"Zoë","ski)", 11, "Zoë", true},
        {"not an object", R"([1,2,3])", 0, "", true},
    };
    for (const Row& r : rows) {
        MapStorage storage;
        storage.items[kItem] = r.stored;
        testing::internal::CaptureStderr();
        auto s = LocalStorageProfile::open(storage);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s->getInt(keys::gold), r.gold) << r.name;
        EXPECT_EQ(s->getString(keys::Nickname), r.nickname) << r.name;
        EXPECT_EQ(storage.items.count(std::string(kItem) + ".unreadable"), r.keptAside ? 1u : 0u) << r.name << err;
        if (r.keptAside) {
            EXPECT_EQ(storage.items.at(std::string(kItem) + ".unreadable"), r.stored) << r.name;
        }
        s->setInt(keys::maxPet, 1);  // the next write stores what was read
        EXPECT_EQ(LocalStorageProfile::open(storage)->getInt(keys::gold), r.gold) << r.name;
    }
}

TEST(LocalStorageProfile, FullStorageKeepsChangesUntilThereIsRoom) {
    MapStorage storage;
    storage.items["other"] = std::string(100, 'x');
    storage.capacity = 110;
    int told = 0;
    LocalStorageProfile::setNotice([&](const std::string&) { ++told; });
    testing::internal::CaptureStderr();
    auto s = LocalStorageProfile::open(storage);
    firstStartSetUp(*s);
    s->setString(keys::Nickname, "Zoë");
    testing::internal::GetCapturedStderr();
    LocalStorageProfile::setNotice(nullptr);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(s->unsavedCount(), 4);
    EXPECT_EQ(storage.items.count(kItem), 0u) << "half a batch is never stored";
    storage.capacity = 1000;
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(s->unsavedCount(), 0);
    auto back = LocalStorageProfile::open(storage);
    EXPECT_EQ(back->getInt(keys::gold), 3950);
    EXPECT_EQ(back->getString(keys::Nickname), "Zoë");
}

}  // namespace
}  // namespace pp
