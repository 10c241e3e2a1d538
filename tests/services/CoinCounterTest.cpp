// The gold counter counts up as the coins flying into it land, never ahead of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "scene/AudioSource.h"
#include "scene/SceneTestUtil.h"
#include "scene/TextMesh.h"
#include "services/CoinCounter.h"

namespace pp {
namespace {

// Not a GoogleTest fixture, so a test can build a fresh counter for each of its cases.
struct CounterFixture : test::WorldFixture {
    ObjectRef label;
    CounterFixture() {
        label = world.create("t_coins");
        obj(label).add<TextMesh>();
        obj(label).add<AudioSource>();
        obj(label).add<CoinCounter>();
        world.time().timeScale = 0;  // a held match: the counter runs on unscaled time
        // Runs the counter's first frame, so that the tests begin with a started component.
        step();
    }
    CoinCounter& counter() { return *obj(label).get<CoinCounter>(); }
    // Reads the number as a player would see it. The conversion throws on text without a leading
    // number and stops at the first other character, so a separator in the label would cut the
    // value short.
    int shown() { return std::stoi(obj(label).get<TextMesh>()->text); }
    int sounds() { return obj(label).get<AudioSource>()->playCount; }
};

TEST(CoinCounterTest, CountsUpCoinByCoinAndEndsOnTheSum) {
    struct Case {
        int amount, coins;
    };
    // The cases cover an even split (112 / 8 = 14), uneven ones, a single coin, and a large sum
    // where six coins bring 16666 or 16667 each.
    for (Case c : {Case{112, 8}, Case{12, 8}, Case{7, 3}, Case{1, 1}, Case{100000, 6}}) {
        SCOPED_TRACE(std::to_string(c.amount) + " in " + std::to_string(c.coins));
        CounterFixture f;
        f.counter().show(0);
        f.counter().send(c.amount, c.coins);
        f.step(30);
        EXPECT_EQ(f.shown(), 0) << "nothing shows before a coin lands";
        std::vector<int> shares;
        int before = 0;
        for (int i = 0; i < c.coins; ++i) {
            f.counter().land();
            // The landed field is a running sum, so one coin's share is its growth since the coin
            // before.
            shares.push_back(f.counter().landed - before);
            before = f.counter().landed;
            int last = f.shown();
            for (int k = 0; k < 120; ++k) {  // the label rolls up to what landed, never past it
                f.step();
                EXPECT_GE(f.shown(), last);
                EXPECT_LE(f.shown(), f.counter().landed);
                last = f.shown();
            }
            EXPECT_EQ(f.shown(), f.counter().landed);
        }
        EXPECT_EQ(f.shown(), c.amount);
        EXPECT_EQ(f.sounds(), c.coins);  // one landing sound a coin
        // For 12 in 8 coins the shares have to be four ones and four twos; putting the whole
        // remainder on one coin would fail.
        auto [lo, hi] = std::minmax_element(shares.begin(), shares.end());
        EXPECT_LE(*hi - *lo, 1) << "coins bring even shares";
    }
}

TEST(CoinCounterTest, ABigSumRollsThroughNumbersInsteadOfJumping) {
    CounterFixture f;
    f.counter().show(0);
    f.counter().send(5000, 1);
    f.counter().land();
    std::vector<int> seen;
    // Stops on arrival, so the number of values seen is the number of frames the roll took; the
    // limit of 120 ends the loop if it never arrives.
    for (int k = 0; k < 120 && f.shown() < 5000; ++k) {
        f.step();
        seen.push_back(f.shown());
    }
    EXPECT_EQ(f.shown(), 5000);
    EXPECT_GT(seen.size(), 5u);
    EXPECT_LT(seen.size(), 30u);  // within about half a second
    EXPECT_LT(seen.front(), 2500);
}

TEST(CoinCounterTest, GoldThatNeverArrivesLandsAfterAWhile) {
    CounterFixture f;
    f.counter().show(0);
    f.counter().send(50, 5);
    f.counter().land();
    f.counter().land();  // three coins are lost on the way
    f.stepSeconds(1);
    // Each coin brings 50 / 5 = 10, so two show 20. A second without landings is not yet long
    // enough to give up on the others.
    EXPECT_EQ(f.shown(), 20);
    f.stepSeconds(CoinCounter::kGiveUp);
    EXPECT_EQ(f.shown(), 50);
    // The whole sum has been credited by now, so another landing must not add its share again.
    f.counter().land();  // a straggler after that brings nothing more
    f.step(30);
    EXPECT_EQ(f.shown(), 50);
}

TEST(CoinCounterTest, GoldWithoutCoinsCountsUpAndSpendingShowsAtOnce) {
    CounterFixture f;
    f.counter().show(100);
    EXPECT_EQ(f.shown(), 100);
    // With no coins there is nothing to wait for: the roll starts on the next frame, between 100
    // and 140.
    f.counter().send(40, 0);
    f.step();
    EXPECT_GT(f.shown(), 100);
    EXPECT_LT(f.shown(), 140);
    f.step(60);
    EXPECT_EQ(f.shown(), 140);
    // A negative amount skips the roll and the coins: 140 - 90 = 50 shows before any frame has
    // run.
    f.counter().send(-90, 3);
    EXPECT_EQ(f.shown(), 50);
    f.counter().show(INT_MAX);
    // The plain sum would overflow an int, so the total has to stop at INT_MAX.
    f.counter().send(INT_MAX, 2);
    EXPECT_EQ(f.counter().total(), INT_MAX);
    f.counter().land();
    f.counter().land();
    f.step(60);
    EXPECT_EQ(f.shown(), INT_MAX);
    EXPECT_EQ(f.sounds(), 2);
}

}  // namespace
}  // namespace pp
