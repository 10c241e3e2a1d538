#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParamNames.h"
#include "match/Controll.h"
#include "match/EndLevel.h"
#include "match/YourPlace.h"
#include "match/guiRankSystem.h"
#include "scene/SceneTestUtil.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

// A board of ten quiet leaders; leader 3 is the hero and its row is "numHero".
struct Board : test::WorldFixture {
    static constexpr int kHero = 3;
    ObjectRef board, crown;
    // Entry i of both lists belongs to the same leader.
    std::vector<ObjectRef> leaders, rows;

    // The default counts are 0 to 9 without ties, so a leader's place is 10 minus its count: 9
    // pets come first, 0 pets tenth. Ten entries are needed, since the loop reads them unchecked.
    explicit Board(std::vector<int> counts = {5, 9, 1, 7, 3, 0, 2, 8, 4, 6}) {
        // A quarter second is exact in binary, so waits such as 0.75 s or 1.25 s are whole numbers
        // of steps with no rounding drift.
        dt = 0.25f;
        // The recorded events outlive a single test, so those of earlier tests are dropped.
        analytics::clearTapped();
        SceneBuilder b(world);
        crown = b.object("crown");
        board = b.object("rankBoard").at({0, 5, 0});
        for (int i = 0; i < 10; ++i) {
            std::string name = i == kHero ? "Hero" : "Bot" + std::to_string(i);
            int c = counts[size_t(i)];
            leaders.push_back(b.object(name).at({float(i), 0, 0}).add<Controll>([=](Controll& l) {
                l.clonned = true;
                // A disabled leader doesn't run its own update, so the counts stay as the test
                // sets them.
                l.enabled = false;
                l.countPet = c;
                l.names = "leader" + std::to_string(i);
                l.colorPlayer = Color{0.1f * float(i), 0, 0, 1};
            }));
            // Rows start at height 1, above first place, so a row the board never placed can't
            // pass for a ranked one.
            auto row = b.object(i == kHero ? "numHero" : "row" + std::to_string(i), board).at({0, 1, 0});
            row.child("bgCount").add<SpriteRenderer>();
            row.child("name").add<TextMesh>();
            row.child("count").add<TextMesh>();
            rows.push_back(row);
        }
        // In a member function [=] captures this and not the members. The locals give the lambda
        // its own copies of the lists.
        auto l = leaders;
        auto r = rows;
        ObjectRef cr = crown;
        b.object("rankSystem").add<guiRankSystem>([=](guiRankSystem& g) {
            g.crown = cr;
            g.units = l;
            g.unitsGUI = r;
            g.unitsTemp.assign(10, ObjectRef{});
            g.unitsScore.assign(10, 0);
        });
    }
    guiRankSystem& g() { return *world.findComponent<guiRankSystem>("rankSystem"); }
    Controll& leader(int i) { return *obj(leaders[size_t(i)]).get<Controll>(); }
    // Rows are half a unit apart, downwards from 0. The extra 0.5 rounds before the cast cuts off:
    // height -1 gives int(2 + 1.5) = 3, and the starting height 1 gives int(-2 + 1.5) = 0, no
    // place.
    int placeOf(int i) { return int(-obj(rows[size_t(i)]).localPosition().y / 0.5f + 1.5f); }
    std::string part(int i, const char* child) {
        return obj(obj(rows[size_t(i)]).findChild(child)).get<TextMesh>()->text;
    }
    // Five steps, longer than the one-second interval, so at least one refresh falls inside
    // whatever the phase.
    void refresh() { stepSeconds(1.25f); }
};

// ---------------------------------------------------------------- ranking

// The board is never a stack of blank rows: the first frame fills it, then it refreshes each second.
TEST(guiRankSystemTest, FilledInTheFirstFrameThenRefreshedEachSecond) {
    Board f;
    f.step();
    EXPECT_TRUE(f.g().colSet);
    // counts 5 9 1 7 3 0 2 8 4 6 -> places
    int want[] = {5, 1, 9, 3, 7, 10, 8, 2, 6, 4};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.placeOf(i), want[i]) << i;
    EXPECT_EQ(f.part(1, "count"), "9");
    EXPECT_EQ(f.part(5, "count"), "0");
    EXPECT_EQ(f.part(3, "name"), "leader3");
    EXPECT_EQ(f.g().unitsTemp[0], f.leaders[1]);
    f.leader(2).countPet = 50;
    // Three steps after the first fill are still within the second; the two that follow go past
    // it.
    f.stepSeconds(0.75f);
    EXPECT_EQ(f.placeOf(2), 9);  // not yet
    f.stepSeconds(0.5f);
    EXPECT_EQ(f.placeOf(2), 1);
}

TEST(guiRankSystemTest, TiesGoToTheEarlierLeaderInTheList) {
    // Leaders 0 and 3 tie at 12, 1 and 2 tie at 3. The six with no pets fill places 5 to 10 in
    // list order, so leader 9 is last.
    Board f({12, 3, 3, 12, 0, 0, 0, 0, 0, 0});
    f.refresh();
    EXPECT_EQ(f.placeOf(0), 1);
    EXPECT_EQ(f.placeOf(3), 2);
    EXPECT_EQ(f.placeOf(1), 3);
    EXPECT_EQ(f.placeOf(2), 4);
    EXPECT_EQ(f.placeOf(9), 10);
}

TEST(guiRankSystemTest, RefreshFollowsChangingCounts) {
    Board f;
    f.refresh();
    f.leader(2).countPet = 50;
    f.stepSeconds(0.5f);
    EXPECT_EQ(f.placeOf(2), 9);  // not yet
    f.stepSeconds(0.75f);
    EXPECT_EQ(f.placeOf(2), 1);
    EXPECT_EQ(f.part(2, "count"), "50");
}

TEST(guiRankSystemTest, GoneLeaderLosesItsRowForGood) {
    Board f({5, 9, 1, 7, 3, 0, 2, 8, 4, 6});
    f.refresh();
    f.world.destroy(f.leaders[7]);
    f.refresh();
    EXPECT_FALSE(f.rows[7].exists());
    EXPECT_EQ(f.placeOf(1), 1);
    EXPECT_EQ(f.placeOf(3), 2);  // 7 pets: second now
    EXPECT_EQ(f.placeOf(9), 3);
    // A further pass over the list with a hole in it must neither fail nor bring the row back.
    f.refresh();
    EXPECT_FALSE(f.rows[7].exists());
}

TEST(guiRankSystemTest, PlacingStopsAtAGoneLeader) {
    Board f({5, 9, 1, 7, 0, 0, 2, 8, 4, 6});
    f.refresh();
    EXPECT_EQ(f.placeOf(9), 4);
    f.world.destroy(f.leaders[4]);
    f.refresh();  // still places the gone leader's row, then destroys it
    EXPECT_FALSE(f.rows[4].exists());
    // Leader 9 drops to 0 pets, behind gone leader 4 in the list: the placing stops at 4.
    f.leader(9).countPet = 0;
    f.refresh();
    // Row 9 keeps the place and the count from the last pass that reached it. It now shares the
    // fourth height with row 0, which was ranked before the stop.
    EXPECT_EQ(f.placeOf(9), 4);
    EXPECT_EQ(f.part(9, "count"), "6");
    EXPECT_EQ(f.placeOf(0), 4);  // 5 pets: moved up into fourth
}

TEST(guiRankSystemTest, ShortBoardListsDoNotCrash) {
    Board f;
    // Counts 5, 9, 1 and 7 remain, so leader 1 is first and leader 0 third. The working lists are
    // emptied to show that they need not be sized beforehand.
    f.g().units.resize(4);
    f.g().unitsGUI.resize(4);
    f.g().unitsTemp.clear();
    f.g().unitsScore.clear();
    test::LogCapture log;
    f.refresh();
    EXPECT_EQ(f.placeOf(1), 1);
    EXPECT_EQ(f.placeOf(0), 3);
}

// ---------------------------------------------------------------- names and colours

TEST(guiRankSystemTest, NamesAndColoursAreWrittenOnce) {
    Board f;
    // Names are set before the first frame, because the board writes them only once.
    f.leader(0).names = "FourteenLetter";
    f.leader(1).names = "TenLetters";
    f.leader(2).names = "Пётр Великий!";  // 13 characters, more bytes
    f.refresh();
    // With no width measure installed a name is cut at 11 characters.
    EXPECT_EQ(f.part(0, "name"), "FourteenLet");
    EXPECT_EQ(f.part(1, "name"), "TenLetters");
    // Cyrillic letters take two bytes each in UTF-8, so a cut at 11 bytes would end far earlier,
    // perhaps inside a letter.
    EXPECT_EQ(f.part(2, "name"), "Пётр Велики");
    auto* bg = f.obj(f.obj(f.rows[4]).findChild("bgCount")).get<SpriteRenderer>();
    EXPECT_EQ(bg->color, (Color{0.4f, 0, 0, 1}));
    f.leader(1).names = "Changed";
    f.refresh();
    EXPECT_EQ(f.part(1, "name"), "TenLetters");
}

// A name too wide for its row shrinks to the board's floor size, then is cut and ends in "…".
TEST(guiRankSystemTest, LongNamesShrinkThenEndInAnEllipsis) {
    // Installs the measure for this test only. The hook is static, so the destructor clears it,
    // and it is declared before the board in order to outlive it.
    struct Measure {  // every character half an em wide
        Measure() {
            guiRankSystem::setTextWidth([](const std::string& t) {
                size_t n = 0;
                // UTF-8 continuation bytes have the form 10xxxxxx. Skipping them counts
                // characters, not bytes.
                for (unsigned char c : t) n += (c & 0xC0) != 0x80;
                return 0.5f * float(n);
            });
        }
        ~Measure() { guiRankSystem::setTextWidth({}); }
    } measure;
    Board f;
    for (int i = 0; i < 3; ++i) f.obj(f.obj(f.rows[size_t(i)]).findChild("name")).get<TextMesh>()->characterSize = 0.2f;
    f.g().nameWidth = 2.0f;     // 10 characters at 0.2 (one em is 0.4)
    f.g().nameMinSize = 0.16f;  // 12 characters at the floor
    f.leader(0).names = "TenLetters";
    f.leader(1).names = "ElevenChars";
    f.leader(2).names = "UltimateBossFalcon";
    f.step();
    auto size = [&](int i) { return f.obj(f.obj(f.rows[size_t(i)]).findChild("name")).get<TextMesh>()->characterSize; };
    EXPECT_EQ(f.part(0, "name"), "TenLetters");
    EXPECT_FLOAT_EQ(size(0), 0.2f);
    EXPECT_EQ(f.part(1, "name"), "ElevenChars");
    // One em is twice the character size and a character half an em, so a name is as wide as its
    // length times its size. Eleven characters fit 2.0 at 2 / 11 = 0.18, still above the floor.
    EXPECT_NEAR(size(1), 2.0f / 11, 1e-5f);
    // Eighteen characters would need 2 / 18 = 0.11, below the floor of 0.16. There 12 characters
    // fit: eleven letters and the ellipsis.
    EXPECT_EQ(f.part(2, "name"), "UltimateBos\u2026");
    EXPECT_FLOAT_EQ(size(2), 0.16f);
}

// A name of any length is fitted with a few measures: one of the whole, then a cut found by
// halving. Bytes measured stay within a few times the name's own length.
TEST(guiRankSystemTest, NamesOfAnyLengthTakeAFixedNumberOfMeasures) {
    long calls = 0;
    size_t measured = 0;
    guiRankSystem::setTextWidth([&](const std::string& t) {
        ++calls;
        measured += t.size();
        return 0.5f * float(t.size());
    });
    for (size_t length : {size_t(16), size_t(1000), size_t(10000)}) {
        calls = 0;
        measured = 0;
        Board f;
        for (int i = 0; i < 3; ++i)
            f.obj(f.obj(f.rows[size_t(i)]).findChild("name")).get<TextMesh>()->characterSize = 0.2f;
        f.g().nameWidth = 2.0f;
        f.g().nameMinSize = 0.16f;
        f.leader(0).names = std::string(length, 'W');
        f.step();
        EXPECT_EQ(f.part(0, "name"), std::string(9, 'W') + "\u2026") << length;  // bytes measured: the "…" is 3
        EXPECT_LE(calls, 24) << length << " characters";  // three rows, each about log2(length) + 1
        EXPECT_LE(measured, 3 * 40 * length + 1000) << length << " characters";
    }
    guiRankSystem::setTextWidth({});
}

// ---------------------------------------------------------------- crown

TEST(guiRankSystemTest, CrownFollowsTheLeaderInPhysicsSteps) {
    Board f;
    f.step(2);  // placed in the first frame
    EXPECT_EQ(f.obj(f.crown).position(), f.obj(f.leaders[1]).position());
    f.obj(f.leaders[1]).setPosition({4, 0, 9});
    // One step is too short for a new ranking, so the crown must be reading the leader's current
    // position, not one stored at the last refresh.
    f.step();
    EXPECT_EQ(f.obj(f.crown).position(), vec3(4, 0, 9));
}

// ---------------------------------------------------------------- place label

struct PlaceCase {
    float height;
    const char* text;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { ::pp::test::printFields(os, c.height, c.text); }
class YourPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(YourPlaceTest, MapsRowHeightToPlace) { EXPECT_EQ(YourPlace::placeText(GetParam().height), GetParam().text); }

// Places one to six sit at 0, -0.5 and so on down to -2.5. Anything lower, above the first row or
// between two rows gives a dash.
INSTANTIATE_TEST_SUITE_P(Heights, YourPlaceTest,
                         ::testing::Values(PlaceCase{0, "1st"}, PlaceCase{-0.5f, "2nd"}, PlaceCase{-1, "3rd"},
                                           PlaceCase{-1.5f, "4th"}, PlaceCase{-2, "5th"}, PlaceCase{-2.5f, "6th"},
                                           PlaceCase{-3, "-"}, PlaceCase{-4.5f, "-"}, PlaceCase{-0.25f, "-"},
                                           PlaceCase{1, "-"}),
                         ::pp::test::CaseName());

// A result panel with the label, on the board's scene.
struct ResultPanel : Board {
    using Board::Board;
    ObjectRef label;
    // Called after the board has placed its rows, because the label reads the hero's row once and
    // then removes its component.
    void show() {
        SceneBuilder b(world);
        label = b.object("t_place").add<TextMesh>().add<YourPlace>();
    }
    std::string text() { return obj(label).get<TextMesh>()->text; }
};

TEST(YourPlaceTest, ShowsTheHerosPlaceOnceAndReportsOnce) {
    ResultPanel f;  // the hero has 7 pets: third
    f.refresh();
    // Cleared right before the panel appears, so the list holds only what the panel reports. Three
    // steps then show that it reports once and not in each frame.
    analytics::clearTapped();
    f.show();
    f.step(3);
    EXPECT_EQ(f.text(), "3rd");
    EXPECT_EQ(f.obj(f.label).get<YourPlace>(), nullptr);
    auto events = analytics::takeTapped();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "gp_ss-place");
    EXPECT_TRUE(events[0].params.empty());
}

TEST(YourPlaceTest, SeventhPlaceOrGoneHeroShowsDash) {
    {
        // Six leaders with 9 pets stand ahead of the hero's 1, which makes it seventh: height -3,
        // the first one without a text.
        ResultPanel f({9, 9, 9, 1, 9, 9, 9, 0, 0, 0});
        f.refresh();
        f.show();
        f.step();
        EXPECT_EQ(f.text(), "-");
    }
    {
        ResultPanel f;
        f.refresh();
        f.world.destroy(f.leaders[Board::kHero]);
        f.step();
        f.show();
        f.step();
        EXPECT_EQ(f.text(), "-");
    }
    {
        ResultPanel f;
        f.refresh();
        f.world.destroy(f.rows[Board::kHero]);
        f.step();
        f.show();
        f.step();
        EXPECT_EQ(f.text(), "-");
    }
}

// ---------------------------------------------------------------- result clean-up

TEST(EndLevelTest, DropsTheHeroRowWhenHeroIsGoneOrRowIsHigh) {
    struct Case {
        bool heroGone;
        float rowHeight;
        bool rowKept;
    };
    // A row goes at height 1.5 or above, the limit included; 1.4 stays, and so does -4.5, the
    // tenth place. A missing hero drops the row even at an ordinary height.
    for (Case c : {Case{true, -1, false}, Case{false, 1.5f, false}, Case{false, 2, false}, Case{false, 1.4f, true},
                   Case{false, -4.5f, true}}) {
        Board f;
        f.step();
        // Set after the first frame's placing. The few steps that follow take less than a second,
        // so no refresh moves the row before EndLevel reads it.
        f.obj(f.rows[Board::kHero]).setLocalPosition({0, c.rowHeight, 0});
        if (c.heroGone) {
            f.world.destroy(f.leaders[Board::kHero]);
            f.step();
        }
        {
            SceneBuilder b(f.world);
            b.object("EndLevel").add<EndLevel>();
        }
        f.step();
        EXPECT_EQ(f.rows[Board::kHero].exists(), c.rowKept) << c.heroGone << " " << c.rowHeight;
    }
}

}  // namespace
