// The rate prompt across menu starts: each start is a fresh load of a small menu scene.
#include <gtest/gtest.h>

#include <climits>

#include "../scene/SceneTestUtil.h"
#include "platform/WebOpener.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "services/RateUs.h"
#include "services/analytics/Analytics.h"

namespace pp {
namespace {

// Where the scene below places the closed window. The prompt opens by moving to local position 0
// and closes by returning here.
const vec3 kHidden(700, 0, 0);

struct RateUsTest : ::testing::Test {
    test::WorldFixture f;
    test::LogCapture log;
    RateUsTest() {
        installProfile(nullptr);
        // Keeps the rating test from opening a real browser; the address is logged instead, which
        // is what that test counts.
        web::setHeadless(true);
        analytics::clearTapped();
        World::registerScene("rateTestMenu", [](SceneBuilder& b) {
            b.object("8.RateGame").at({700, 0, 0}).add<RateUs>([](RateUs& r) {
                r.storeUrl = "https://example.org/app";
            });
        });
    }
    // one menu start; true when the prompt opened
    bool menuStart() {
        // Every load builds a new RateUs, so the count carries over from start to start through
        // the profile alone.
        f.world.loadSceneNow("rateTestMenu");
        f.step();
        return f.obj(window()).localPosition() == vec3(0);
    }
    // Searches again on each call, because a load replaces the window and an older reference would
    // be stale.
    ObjectRef window() { return f.world.find("8.RateGame"); }
    // the start on which the prompt opens next, counted from 1, within limit starts
    int startsToPrompt(int limit) {
        for (int i = 1; i <= limit; ++i)
            if (menuStart()) return i;
        // Zero means the prompt stayed closed for all the starts tried.
        return 0;
    }
    analytics::Event onlyEvent() {
        auto events = analytics::takeTapped();
        EXPECT_EQ(events.size(), 1u);
        // The check above records a failure without leaving the function, so an empty list still
        // has to be handled here.
        return events.empty() ? analytics::Event{} : events[0];
    }
};

TEST_F(RateUsTest, OpensOnTheFourthMenuStartOfAFreshProfile) {
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(menuStart()) << "start " << i;
        EXPECT_EQ(profile().getInt(keys::ratetik), i);
    }
    EXPECT_TRUE(menuStart());
    // Opening stores 0 for the next round, while the component keeps the 4 it counted to.
    EXPECT_EQ(profile().getInt(keys::ratetik), 0);
    EXPECT_EQ(f.obj(window()).get<RateUs>()->countTik, 4);
}

TEST_F(RateUsTest, CountAtTheTopOfTheRangeStaysThereAndOpensThePrompt) {
    profile().setInt(keys::ratetik, INT_MAX);
    // Adding one to INT_MAX would overflow and turn the count negative, which would keep the
    // prompt closed.
    EXPECT_TRUE(menuStart());
    EXPECT_EQ(f.obj(window()).get<RateUs>()->countTik, INT_MAX);
}

TEST_F(RateUsTest, UnansweredPromptOpensAgainOnTheFourthFollowingStart) {
    ASSERT_EQ(startsToPrompt(10), 4);
    // The 0 was stored when the prompt opened, so a prompt left without an answer needs four more
    // starts.
    EXPECT_EQ(startsToPrompt(10), 4);
}

TEST_F(RateUsTest, PostponedPromptOpensOnTheTwentyFourthFollowingStart) {
    ASSERT_EQ(startsToPrompt(10), 4);
    f.world.send(window(), "CancelAction");
    EXPECT_EQ(profile().getInt(keys::ratetik), -20);
    EXPECT_EQ(f.obj(window()).localPosition(), kHidden);
    auto e = onlyEvent();
    EXPECT_EQ(e.name, "rate_us");
    EXPECT_EQ(e.params, (analytics::Params{{"show_reason", std::string("new_version")}, {"rate_result", 1}}));
    // Postponing stores -20, and the prompt opens at 4, so it takes 24 starts to get there.
    EXPECT_EQ(startsToPrompt(40), 24);
}

TEST_F(RateUsTest, AfterRatingNeverOpensAgainButKeepsCounting) {
    ASSERT_EQ(startsToPrompt(10), 4);
    f.world.send(window(), "RateAction");
    EXPECT_EQ(profile().getInt(keys::rateus), 1);
    EXPECT_EQ(f.obj(window()).localPosition(), kHidden);
    EXPECT_EQ(log.count("https://example.org/app"), 1);  // the store page, opened headless
    auto e = onlyEvent();
    EXPECT_EQ(e.name, "rate_us");
    EXPECT_EQ(e.params, (analytics::Params{{"show_reason", std::string("new_version")}, {"rate_result", 5}}));

    // Thirty starts go past both the usual 4 and the 24 of a postponed prompt.
    EXPECT_EQ(startsToPrompt(30), 0);
    // The opening had stored 0 and no later start resets it, so the count equals the starts since
    // then.
    EXPECT_EQ(profile().getInt(keys::ratetik), 30);
}

}  // namespace
}  // namespace pp
