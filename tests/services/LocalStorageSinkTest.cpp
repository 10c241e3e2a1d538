// The page's analytics log on a stand-in local storage: capped with the oldest dropped first,
// only whole events kept, a full store making room from the oldest, and a refused read never
// leading to a write over the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../profile/MapStorage.h"
#include "services/analytics/LocalStorageSink.h"

namespace pp::analytics {
namespace {

using test::MapStorage;
constexpr const char* kItem = LocalStorageSink::kItem;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string oldLines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "\n" : "") + std::string("{\"old\":") + std::to_string(i) + "}";
    return text;
}

TEST(LocalStorageSink, WaitsForTheIdleMomentThenStoresCappedOldestFirst) {
    MapStorage storage;
    storage.items[kItem] = oldLines(LocalStorageSink::kMaxEvents);
    int asked = 0;
    LocalStorageSink sink(storage, [&] { ++asked; });
    sink.write({1, "firstScene", {}});
    sink.write({1, "level_start", {{"level", 3}}});
    EXPECT_EQ(asked, 1) << "one idle moment asked for, however many events wait";
    EXPECT_EQ(lines(storage.items.at(kItem)).size(), size_t(LocalStorageSink::kMaxEvents)) << "nothing stored yet";
    sink.flush();
    std::vector<std::string> kept = lines(storage.items.at(kItem));
    ASSERT_EQ(kept.size(), size_t(LocalStorageSink::kMaxEvents));
    EXPECT_EQ(kept.front(), "{\"old\":2}");
    EXPECT_NE(kept.back().find("level_start"), std::string::npos) << kept.back();
    EXPECT_EQ(sink.waiting(), 0u);
}

TEST(LocalStorageSink, StoresOnlyWholeEvents) {
    MapStorage storage;
    storage.items[kItem] = "{\"old\":0}\n{\"old\":1}\n{\"service\":1,\"na";  // a line cut short
    LocalStorageSink sink(storage);
    sink.write({1, "firstScene", {}});
    sink.flush();
    std::vector<std::string> kept = lines(storage.items.at(kItem));
    ASSERT_EQ(kept.size(), 3u) << storage.items.at(kItem);
    EXPECT_EQ(kept[1], "{\"old\":1}");
    EXPECT_EQ(kept[2].rfind("{\"service\":1,\"name\":\"firstScene\"", 0), 0u) << kept[2];
}

TEST(LocalStorageSink, FullStorageDropsTheOldestUntilTheNewEventsFit) {
    MapStorage storage;
    storage.items[kItem] = oldLines(100);
    storage.capacity = storage.items[kItem].size() + 20;
    LocalStorageSink sink(storage);
    sink.write({1, "firstScene", {{"a", std::string(30, 'x')}}});
    sink.flush();
    std::vector<std::string> kept = lines(storage.items.at(kItem));
    EXPECT_LT(kept.size(), 101u);
    EXPECT_GT(kept.size(), 50u) << "only as many old lines as needed made room";
    EXPECT_NE(kept.back().find("firstScene"), std::string::npos);
    EXPECT_EQ(kept[kept.size() - 2], "{\"old\":99}");
    EXPECT_EQ(sink.waiting(), 0u);

    storage.capacity = 10;  // not even the new event fits: it waits, the log is as it was
    std::string before = storage.items.at(kItem);
    sink.write({1, "level_start", {}});
    sink.flush();
    EXPECT_EQ(storage.items.at(kItem), before);
    EXPECT_EQ(sink.waiting(), 1u);
}

TEST(LocalStorageSink, RefusedReadLeavesTheLogAndTheEventsWait) {
    MapStorage storage;
    storage.items[kItem] = oldLines(3);
    storage.refuseReads = true;
    LocalStorageSink sink(storage);
    sink.write({1, "firstScene", {}});
    sink.flush();
    EXPECT_EQ(storage.items.at(kItem), oldLines(3));
    storage.refuseReads = false;
    sink.flush();
    EXPECT_EQ(lines(storage.items.at(kItem)).size(), 4u);
}

}  // namespace
}  // namespace pp::analytics
