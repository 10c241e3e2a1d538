// Skins, upgrades, the daily gift, the weekly-gift ladder and the achievements of the menu.
#include <gtest/gtest.h>

#include <climits>

#include "menu/MenuFixture.h"
#include "services/ButtonZfix.h"

using namespace pp;
using pp::test::kHidden;
using pp::test::kShown;
using pp::test::MenuFixture;
using pp::test::setUpProfile;

namespace {

// A returning player on a new day: the menu opens on the weekly-gift page at step `weekDay`.
void openLadder(MenuFixture& f, int weekDay) {
    setUpProfile();
    // Both keys must be stored before the menu opens, because tests find the camera on the ladder
    // page right after openMenu, with no frame stepped.
    profile().setInt(keys::weeklyStart, 1);
    profile().setInt(keys::weekDay, weekDay);
    f.openMenu();
}

// Opens the skin page with `browse` as the stored skin to show first.
void openSkinPage(MenuFixture& f, int browse) {
    // Only the index to browse is stored. Ownership is not granted here, so a test that needs an
    // owned skin sets that skin's own key before calling this.
    profile().setInt(keys::showSkin, browse);
    f.openMenu();
    f.click("b_skinmode");
}

// Returns the name of the one model on the page, or a count such as "(2 models)". A comparison
// with a skin name therefore fails both for an empty place and for an old model left beside the
// new one, and the failure message tells which it was.
std::string shownSkin(MenuFixture& f) {
    ObjectRef place = f.find("skinPlace");
    return place->childCount() == 1 ? place->child(0)->name() : "(" + std::to_string(place->childCount()) + " models)";
}

// Builds the parameters expected of a skin_unlock event. Only the index and the way of unlocking
// vary, and the index goes in as an int rather than as text.
analytics::Params skinUnlock(int skin, const std::string& how) {
    return {{"skin_type", std::string("hero")},
            {"skin_name", skin},
            {"skin_rarity", std::string("common")},
            {"unlock_type", how}};
}

// Filters the tapped events by name, so that other events sent by the menu do not disturb a count
// of unlocks.
std::vector<analytics::Event> skinEvents() {
    std::vector<analytics::Event> out;
    for (auto& e : analytics::takeTapped())
        if (e.name == "skin_unlock") out.push_back(e);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- skins

TEST(MainMenuSkins, BrowsingWrapsAroundTheCatalogue) {
    // Left from 0 goes to 11 and right from 11 goes to 0. The label counts from one, so index 3
    // reads "4 / 12". Index 30 is not reduced modulo 12, which would give 6, but falls back to 0.
    struct Case {
        int browse;
        const char* button;
        int index;
        const char* label;
    } cases[] = {
        {0, "b_left", 11, "12 / 12"},
        {11, "b_right", 0, "1 / 12"},
        {2, "b_right", 3, "4 / 12"},
        {30, nullptr, 0, "1 / 12"},  // a gifted index beyond the catalogue
    };
    for (auto& c : cases) {
        // A new fixture and profile for each case, so no browse index carries over from the case
        // before.
        MenuFixture f;
        setUpProfile();
        openSkinPage(f, c.browse);
        if (c.button) f.click(c.button);
        f.step();
        EXPECT_EQ(f.menu().showSkin, c.index) << c.browse;
        EXPECT_EQ(f.text("t_numSkin"), c.label) << c.browse;
        EXPECT_EQ(shownSkin(f), "skin" + std::to_string(c.index)) << c.browse;
        EXPECT_NEAR(f.find("skinPlace")->child(0)->localScale().x, 0.66f, 1e-5f);
    }
}

// Skin 0 counts as owned although the test grants nothing, while skin 1 does not. The panel must
// follow the skin being browsed, so one click to the right has to bring it up with the price of
// skin 1.
TEST(MainMenuSkins, OwnedSkinHidesTheBuyPanel) {
    MenuFixture f;
    setUpProfile();
    openSkinPage(f, 0);
    EXPECT_EQ(f.local("buyPlane"), kHidden);
    EXPECT_EQ(f.local("skinGoldBg"), kShown);
    f.click("b_right");
    EXPECT_EQ(f.local("buyPlane"), kShown);
    EXPECT_EQ(f.local("battonBuyHere"), kShown);
    EXPECT_EQ(f.text("t_costPet"), "30000");
}

TEST(MainMenuSkins, PriceBySkinIndex) {
    // The cases sit at the edges of the price bands: 0 is free, 1 to 4 cost 30000, 5 to 9 cost
    // 50000, and from 10 on the price is 100000. Index 44 lies beyond the twelve skins on the
    // page, yet still has a price.
    struct Case {
        int skin, price;
    } cases[] = {{0, 0}, {1, 30000}, {4, 30000}, {5, 50000}, {9, 50000}, {10, 100000}, {44, 100000}};
    for (auto& c : cases) EXPECT_EQ(MainMenu::skinPrice(c.skin), c.price) << c.skin;

    MenuFixture f;
    setUpProfile();
    openSkinPage(f, 10);
    EXPECT_EQ(f.text("t_costPet"), "100000");
}

TEST(MainMenuSkins, BuyButtonNeedsTheGold) {
    // Skin 3 costs 30000, so the first case is one gold short and the second pays exactly and ends
    // at 0. The tag decides with the colour: the short case must be "Untagged", and its click must
    // change neither gold nor ownership.
    struct Case {
        int gold;
        Color color;
        const char* tag;
        bool bought;
    } cases[] = {
        {29999, {0.78f, 0.78f, 0.78f, 1}, "Untagged", false},  // muted, not see-through
        {30000, {1, 1, 1, 1}, "Button", true},
    };
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile(c.gold);
        openSkinPage(f, 3);
        EXPECT_EQ(f.color("b_buy"), c.color) << c.gold;
        EXPECT_EQ(f.find("b_buy")->tag(), c.tag) << c.gold;
        f.click("b_buy");
        EXPECT_EQ(f.gold(), c.bought ? 0 : c.gold);
        EXPECT_EQ(profile().getInt("skin3"), c.bought ? 1 : 0);
    }
}

TEST(MainMenuSkins, BuyingSkin7WearsIt) {
    MenuFixture f;
    setUpProfile(50000);
    openSkinPage(f, 7);
    // Drops what was sent while the menu opened, so that the count below covers the purchase
    // alone.
    analytics::clearTapped();
    f.click("b_buy");
    f.step();

    // One purchase writes three keys: the skin is owned, worn, and stored as the one to show. A
    // purchase that missed curSkin would leave the player in the old skin.
    EXPECT_EQ(profile().getInt("skin7"), 1);
    EXPECT_EQ(profile().getInt(keys::curSkin), 7);
    EXPECT_EQ(profile().getInt(keys::showSkin), 7);
    EXPECT_EQ(f.gold(), 0);
    EXPECT_EQ(f.text("t_coins"), "0");
    EXPECT_EQ(f.local("buyPlane"), kHidden);
    EXPECT_EQ(f.camera().x, 300);  // the player stays on the skin page
    auto events = skinEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params, skinUnlock(7, "user_choice"));

    // The home page's stand must change too, although the camera is still on the skin page. It
    // holds exactly one model, at scale 1.3154 rather than the 0.66 of the skin page.
    ObjectRef stand = f.find("startSkin");
    ASSERT_EQ(stand->childCount(), 1);
    EXPECT_EQ(stand->child(0)->name(), "skin7");
    EXPECT_NEAR(stand->child(0)->localScale().x, 1.3154f, 1e-5f);
}

TEST(MainMenuSkins, StaleOrUnreadablePriceNeverOverdraws) {
    // Each label disagrees with the real price of 30000. Taken at its word, "-5" would pass a
    // plain check against 50 gold and raise the gold to 55, so an unchanged 50 shows that the
    // label was not obeyed.
    struct Case {
        const char* label;
    } cases[] = {{"100"}, {"abc"}, {"-5"}};
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile(30000);
        openSkinPage(f, 3);
        f.find("t_costPet")->get<TextMesh>()->text = c.label;
        // The button was drawn while 30000 gold could pay for skin 3, so its look does not stop
        // this click. The refusal has to come from checking the stored gold at the moment of
        // buying.
        profile().setInt(keys::gold, 50);  // gold spent elsewhere after the page was drawn
        f.click("b_buy");
        EXPECT_EQ(f.gold(), 50) << c.label;
        EXPECT_EQ(profile().getInt("skin3"), 0) << c.label;
    }
}

TEST(MainMenuSkins, SelectWearsTheBrowsedOwnedSkin) {
    MenuFixture f;
    setUpProfile();
    // Skin 2 is marked as owned before the page opens, otherwise the buy panel would lie over the
    // select button.
    profile().setInt("skin2", 1);
    openSkinPage(f, 2);
    f.click("b_select");
    f.step();
    EXPECT_EQ(profile().getInt(keys::curSkin), 2);
    EXPECT_EQ(profile().getInt(keys::showSkin), 2);
    // Selecting leads back to the home page at x 0, whereas buying stays at 300. The tab colours
    // move along with it: the open page's tab is opaque and the other drops to an alpha of 0.12.
    EXPECT_EQ(f.camera().x, 0);
    EXPECT_EQ(f.color("b_playmode"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(f.color("b_skinmode"), (Color{1, 1, 1, 0.12f}));
    EXPECT_EQ(f.find("startSkin")->child(0)->name(), "skin2");
}

TEST(MainMenuSkins, BuyPanelCoversSelectOfAnUnownedSkin) {
    MenuFixture f;
    setUpProfile();
    openSkinPage(f, 4);
    f.click("b_select");
    // A select that got through would store 4 as the worn skin and move the camera to 0, so both
    // values are checked.
    EXPECT_EQ(profile().getInt(keys::curSkin), 0);
    EXPECT_EQ(f.camera().x, 300);
}

TEST(MainMenuSkins, HomeTabReturnsTheBrowseIndexOnceTheSkinPageWasSeen) {
    MenuFixture f;
    setUpProfile();
    // The worn skin and the skin to show differ here, 0 against 6. Index 6 must survive a visit to
    // another tab until the skin page has been opened. Only then does going home put both the
    // field and the stored key back to the worn skin, so a gift is not forgotten before the player
    // sees it.
    profile().setInt(keys::curSkin, 0);
    profile().setInt(keys::showSkin, 6);  // a gifted skin not looked at yet
    f.openMenu();
    EXPECT_EQ(f.local("i_skinmode"), kShown);
    f.click("b_upgrademode");
    EXPECT_EQ(f.menu().showSkin, 6);  // the skin page was not opened yet
    f.click("b_skinmode");
    EXPECT_EQ(shownSkin(f), "skin6");
    EXPECT_EQ(f.local("i_skinmode"), kHidden);
    f.click("b_playmode");
    EXPECT_EQ(f.menu().showSkin, 0);
    EXPECT_EQ(profile().getInt(keys::showSkin), 0);
}

TEST(MainMenuSkins, EmptyCatalogueIsLoggedNotFatal) {
    MenuFixture f;
    // Has to be set before openSkinPage, which opens the menu. Wrapping an index by a catalogue
    // size of 0 would divide by zero, so the menu must notice the empty catalogue first.
    f.options.skins = 0;
    setUpProfile();
    test::LogCapture log;
    openSkinPage(f, 0);
    f.click("b_right");
    // At least one line is asked for rather than an exact number, since opening the page and
    // clicking may each report the empty catalogue.
    EXPECT_GT(log.count("catalogue"), 0);
    EXPECT_EQ(f.find("skinPlace")->childCount(), 0);
}

TEST(MainMenuSkins, IndexAtTheEdgeOfTheIntRangeWraps) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    // Adding 1 to INT_MAX overflows a signed int, which is undefined behaviour in C++. The result
    // must be 0, as for any index past the end; reducing it modulo 12 first would give 7 and then
    // 8.
    f.menu().showSkin = INT_MAX;
    f.menu().SkinShow(1);
    EXPECT_EQ(f.menu().showSkin, 0);
    EXPECT_EQ(f.text("t_numSkin"), "1 / 12");
}

TEST(MainMenuSkins, WornSkinOutsideTheCatalogueIsLoggedNotFatal) {
    MenuFixture f;
    setUpProfile();
    profile().setInt(keys::curSkin, 40);
    test::LogCapture log;
    f.openMenu();
    f.step();
    // Exactly one line, even though a frame has run after opening: the report must not repeat. The
    // stand stays empty instead of showing some other skin.
    EXPECT_EQ(log.count("worn skin 40"), 1);
    EXPECT_EQ(f.find("startSkin")->childCount(), 0);
}

// ---------------------------------------------------------------- upgrades

TEST(UpgradePriceRule, DoublesFromLevelTwo) {
    // The price is 1200 for levels 0 and 1 and doubles from there, so level 21 costs 1200 * 2^20 =
    // 1258291200. Level 22 exceeds INT_MAX, so only the shown price is capped there. At level 60
    // the product no longer fits 64 bits either, and the price itself stops at INT64_MAX.
    struct Case {
        int level;
        int64_t price;
        int shown;
    } cases[] = {
        {0, 1200, 1200},           {1, 1200, 1200},
        {2, 2400, 2400},           {3, 4800, 4800},
        {4, 9600, 9600},           {5, 19200, 19200},
        {6, 38400, 38400},         {21, 1258291200, 1258291200},
        {22, 2516582400, INT_MAX},  // no longer fits 32 bits
        {60, INT64_MAX, INT_MAX},  {INT_MAX, INT64_MAX, INT_MAX},
    };
    for (auto& c : cases) {
        EXPECT_EQ(UpgradePrice::price(c.level), c.price) << c.level;
        EXPECT_EQ(UpgradePrice::shownPrice(c.level), c.shown) << c.level;
    }
}

TEST(MainMenuUpgrades, FreshProfileLabels) {
    // No setUpProfile here: the labels must come out right from the defaults, with all four skills
    // at level 1.
    MenuFixture f;
    f.openMenu();
    f.step();
    for (const char* b : {"b_speed", "b_pets", "b_chance2pets", "b_bonusPets"})
        EXPECT_EQ(f.find(b)->findChild("T_COST")->get<TextMesh>()->text, "1200") << b;
    EXPECT_EQ(f.text("t_lvl1"), "1");
    EXPECT_EQ(f.text("t_lvl2"), "1");
    EXPECT_EQ(f.text("t_lvl3"), "3%");
    EXPECT_EQ(f.text("t_lvl4"), "+5");
}

TEST(MainMenuUpgrades, LevelLabels) {
    // Skills 1 and 2 show the bare level, skill 3 shows three percent per level (3 gives 9%) and
    // skill 4 five per level (2 gives +10).
    struct Case {
        int skill, level;
        const char* label;
        const char* text;
    } cases[] = {{3, 3, "t_lvl3", "9%"}, {4, 2, "t_lvl4", "+10"}, {1, 7, "t_lvl1", "7"}, {2, 4, "t_lvl2", "4"}};
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile();
        profile().setInt(keys::composed(keys::skill, c.skill), c.level);
        f.openMenu();
        EXPECT_EQ(f.text(c.label), c.text);
    }
}

// A stored level the shop never sold shows, prices and rises as the nearest one it sells.
TEST(MainMenuUpgrades, StoredLevelsOutsideTheShopReadAsTheNearestOne) {
    // Levels are read as 0 to 22. INT_MAX reads as 22, giving 22 * 3 = 66% for skill 3 and 22 * 5
    // = +110 for skill 4, while -7 reads as 0 and costs 1200. Multiplying the raw INT_MAX would
    // overflow.
    struct Case {
        int skill, stored;
        const char* label;
        const char* text;
        const char* price;
    } cases[] = {
        {1, INT_MAX, "t_lvl1", "22", "2147483647"},   {3, 1000, "t_lvl3", "66%", "2147483647"},
        {4, INT_MAX, "t_lvl4", "+110", "2147483647"}, {2, -7, "t_lvl2", "0", "1200"},
        {4, INT_MIN, "t_lvl4", "+0", "1200"},
    };
    const char* buttons[] = {"b_speed", "b_pets", "b_chance2pets", "b_bonusPets"};
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MenuFixture f;
        test::LogCapture log;
        // Plenty for the 1200 of level 0, yet less than the price at level 22, so one amount
        // serves both outcomes below.
        setUpProfile(2000000000);
        std::string key = keys::composed(keys::skill, c.skill);
        profile().setInt(key, c.stored);
        f.openMenu();
        f.click("b_upgrademode");
        EXPECT_EQ(f.text(c.label), c.text);
        ObjectRef cost = f.find(buttons[c.skill - 1])->findChild("T_COST");
        EXPECT_EQ(cost->get<TextMesh>()->text, c.price);
        f.click(buttons[c.skill - 1]);
        // Reading a level does not rewrite the stored number. It changes only with a purchase, so
        // -7 becomes 1 while 1000 stays 1000.
        EXPECT_EQ(profile().getInt(key), c.stored < 0 ? 1 : c.stored) << "bought from level 0, or out of reach";
        // The level is needed for the label, the price and the click, but the odd value may be
        // logged only once.
        EXPECT_EQ(log.count("\"" + key + "\" " + std::to_string(c.stored)), 1);
    }
}

TEST(MainMenuUpgrades, BuyingUntilTheGoldRunsOut) {
    MenuFixture f;
    f.openMenu();
    f.click("b_upgrademode");
    ObjectRef cost = f.find("b_speed")->findChild("T_COST");
    // Starting from 3950 gold, the first click pays 1200 and leaves 2750, and the second pays 2400
    // and leaves 350. The third would cost 4800, so gold, level and label must all stay as they
    // were.
    struct Step {
        int gold, level;
        const char* price;
    } steps[] = {{2750, 2, "2400"}, {350, 3, "4800"}, {350, 3, "4800"}};
    for (auto& s : steps) {
        f.click("b_speed");
        EXPECT_EQ(f.gold(), s.gold);
        EXPECT_EQ(profile().getInt(keys::skill1), s.level);
        EXPECT_EQ(f.text("t_lvl1"), std::to_string(s.level));
        EXPECT_EQ(cost->get<TextMesh>()->text, s.price);
    }
    EXPECT_EQ(profile().getInt(keys::skill2), 1);
    EXPECT_EQ(f.local("i_upgrade"), kHidden);
}

// The exact price buys; one gold less does not.
TEST(MainMenuUpgrades, ExactlyThePriceBuysAndOneLessDoesNot) {
    for (int gold : {1200, 1199}) {
        MenuFixture f;
        setUpProfile(gold);
        f.openMenu();
        f.click("b_upgrademode");
        f.click("b_speed");
        EXPECT_EQ(f.gold(), gold == 1200 ? 0 : 1199) << gold;
        EXPECT_EQ(profile().getInt(keys::skill1), gold == 1200 ? 2 : 1) << gold;
    }
}

TEST(MainMenuUpgrades, LevelsPast21AreOutOfReach) {
    MenuFixture f;
    setUpProfile(2000000000);
    profile().setInt(keys::skill3, 21);
    f.openMenu();
    f.click("b_upgrademode");
    ObjectRef cost = f.find("b_chance2pets")->findChild("T_COST");
    EXPECT_EQ(cost->get<TextMesh>()->text, "1258291200");
    f.click("b_chance2pets");
    // Level 21 is the last that can be paid for: 2000000000 - 1258291200 leaves 741708800 and
    // raises the skill to 22.
    EXPECT_EQ(f.gold(), 2000000000 - 1258291200);
    EXPECT_EQ(profile().getInt(keys::skill3), 22);
    EXPECT_EQ(cost->get<TextMesh>()->text, "2147483647");
    EXPECT_EQ(f.text("t_lvl3"), "66%");

    // The second amount equals the price on the label, 2147483647, but the real price is
    // 2516582400. Comparing gold with the capped label would sell the upgrade, so the check has to
    // use the uncapped price.
    for (int gold : {2000000000, 2147483647}) {  // not even all the gold there can be pays it
        profile().setInt(keys::gold, gold);
        f.click("b_chance2pets");
        EXPECT_EQ(f.gold(), gold);
        EXPECT_EQ(profile().getInt(keys::skill3), 22);
    }
}

TEST(MainMenuUpgrades, ButtonWithoutPriceLabelCosts999999) {
    // With its label gone the button no longer costs the 1200 of level 1 but 999999. One gold less
    // buys nothing, and the exact amount raises the skill to 2 and leaves 0.
    struct Case {
        int gold;
        int level;
    } cases[] = {{999998, 1}, {999999, 2}};
    for (auto& c : cases) {
        MenuFixture f;
        setUpProfile(c.gold);
        f.openMenu();
        f.click("b_upgrademode");
        f.world.destroy(f.find("b_pets")->findChild("T_COST"));
        f.step();
        f.click("b_pets");
        EXPECT_EQ(profile().getInt(keys::skill2), c.level) << c.gold;
        EXPECT_EQ(f.gold(), c.level == 2 ? 0 : c.gold);
    }
}

// ---------------------------------------------------------------- daily gift

TEST(DailyRewardDestroy, GiftOncePerDayOfTheMonth) {
    MenuFixture f;
    setUpProfile();
    f.openMenu();
    f.step();
    ASSERT_TRUE(f.find("b_daily").exists());
    // Kept before the click, since the button is gone afterwards and its position is needed to
    // check where the effect appears.
    vec3 at = f.find("b_daily")->position();
    f.click("b_daily");
    EXPECT_EQ(f.gold(), 3950 + 7000);
    EXPECT_EQ(profile().getInt(keys::giftDay), 5);
    EXPECT_FALSE(f.find("b_daily").exists());
    auto fx = f.world.findWithTag("FxGold");
    // One of the two is the effect the scene already holds; the click adds the other. Reading the
    // new one as fx[1] relies on the scene's own being listed first.
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[1]->position(), at);

    struct Case {
        device::Date date;
        bool present;
    } cases[] = {
        {{2025, 3, 5}, false},  // later the same day
        {{2025, 3, 6}, true},   // the next day
        {{2025, 6, 5}, false},  // the same day of a later month: only the day is stored
    };
    // The order of the cases matters little because none of them takes the gift: on the 6th it is
    // only seen, so giftDay is still 5 when the last case runs.
    for (auto& c : cases) {
        device::setDate(c.date);
        f.openMenu();
        f.step();
        EXPECT_EQ(f.find("b_daily").exists(), c.present) << c.date.month << "-" << c.date.day;
    }
}

// ---------------------------------------------------------------- weekly ladder

TEST(WeekReward, LadderPaintsTheCurrentStep) {
    // Steps already taken are dark, the current one is green and those to come are faint.
    const Color green{0, 1, 0, 1}, faint{1, 1, 1, 0.3f}, dark{0, 0, 0, 0.3f};
    struct Case {
        int weekDay;
        Color colors[7];
    } cases[] = {
        {1, {green, faint, faint, faint, faint, faint, faint}},
        {4, {dark, dark, dark, green, faint, faint, faint}},
        {7, {dark, dark, dark, dark, dark, dark, green}},
    };
    for (auto& c : cases) {
        MenuFixture f;
        openLadder(f, c.weekDay);
        // The page is chosen while the menu opens, so the camera is checked before any frame has
        // run.
        EXPECT_EQ(f.camera().x, 400);
        f.step();
        for (int s = 1; s <= 7; ++s) {
            std::string name = "b_day" + std::to_string(s);
            bool current = s == c.weekDay;
            EXPECT_EQ(f.color(name), c.colors[s - 1]) << c.weekDay << " " << name;
            EXPECT_EQ(f.find(name)->tag(), current ? "Button" : "Untagged") << c.weekDay << " " << name;
            // The ButtonZfix component and the "Button" tag go together: the current step has
            // both, and the other six have neither.
            EXPECT_EQ(f.find(name)->get<ButtonZfix>() != nullptr, current) << c.weekDay << " " << name;
        }
    }
}

// A stored step that is no step of the ladder counts as step 1: it lights and pays as step 1.
TEST(MainMenuWeekly, CorruptStepCountsAsStepOne) {
    // The values lie on both sides of the valid range of 1 to 7, with 0 and 8 right next to it.
    for (int stored : {0, -3, 8, 2147483647}) {
        SCOPED_TRACE(stored);
        MenuFixture f;
        openLadder(f, stored);
        f.step();
        EXPECT_EQ(f.color("b_day1"), (Color{0, 1, 0, 1}));
        EXPECT_EQ(f.find("b_day1")->tag(), "Button");
        f.click("b_day1");
        // The next step counts on from the corrected 1, not from the stored number. With
        // 2147483647 stored, adding one to the raw value would overflow.
        EXPECT_EQ(profile().getInt(keys::weekDay), 2);
        EXPECT_EQ(f.camera().x, 0);
    }
}

TEST(MainMenuWeekly, OnlyTheCurrentStepCanBePressed) {
    MenuFixture f;
    openLadder(f, 4);
    f.step();
    f.click("b_day5");
    EXPECT_EQ(profile().getInt(keys::weekDay), 4);
    EXPECT_EQ(f.gold(), 3950);
    f.click("b_day4");
    EXPECT_EQ(profile().getInt(keys::weekDay), 5);
    EXPECT_EQ(f.gold(), 3950 + 5000);
    EXPECT_EQ(f.camera().x, 0);
    // This 5 is the day of the month on which the step was taken, not the ladder step, which
    // happens to be 5 as well.
    EXPECT_EQ(profile().getInt(keys::newDay), 5);
}

TEST(MainMenuWeekly, GoldSteps) {
    struct Case {
        int step, gold, effects;
    } cases[] = {{2, 2000, 1}, {4, 5000, 1}, {5, 7000, 1}, {7, 70000, 2}};
    for (auto& c : cases) {
        MenuFixture f;
        openLadder(f, c.step);
        f.step();
        f.click("b_day" + std::to_string(c.step));
        EXPECT_EQ(f.gold(), 3950 + c.gold) << c.step;
        EXPECT_EQ(f.countTagged("FxGold") - 1, c.effects) << c.step;
        for (auto fx : f.world.findWithTag("FxGold"))
            if (fx != f.find("goldFx")) {
                EXPECT_EQ(fx->position(), f.find("GUI")->position());
            }
        EXPECT_EQ(profile().getInt(keys::weekDay), c.step == 7 ? 1 : c.step + 1) << c.step;
        EXPECT_EQ(f.camera().x, 0);
    }
}

TEST(MainMenuWeekly, SkinSteps) {
    // The bounds are inclusive. The test does not expect a particular skin, only one within the
    // range of its step. Step 6 can give an index up to 44, beyond the twelve skins of the
    // catalogue, and that is still stored as owned.
    struct Case {
        int step, lo, hi;
    } cases[] = {{1, 5, 8}, {3, 1, 11}, {6, 1, 44}};
    for (auto& c : cases) {
        MenuFixture f;
        openLadder(f, c.step);
        f.step();
        analytics::clearTapped();
        std::string button = "b_day" + std::to_string(c.step);
        f.click(button);
        // The menu chose the skin, so its index is read back here and the checks below are built
        // on it.
        int m = f.menu().showSkin;
        EXPECT_GE(m, c.lo);
        EXPECT_LE(m, c.hi);
        EXPECT_EQ(profile().getInt(keys::showSkin), m);
        EXPECT_EQ(profile().getInt(keys::composed(keys::skin, m)), 1);
        EXPECT_EQ(f.countTagged("FxSkin"), 2);
        EXPECT_EQ(f.gold(), 3950);
        EXPECT_EQ(f.local("i_skinmode"), kShown);  // the gift waits to be looked at
        auto events = skinEvents();
        ASSERT_EQ(events.size(), 1u);
        // The way of unlocking names the pressed button, for example "weekly_reward_b_day3", so
        // each step can be told apart in the events.
        EXPECT_EQ(events[0].params, skinUnlock(m, "weekly_reward_" + button));
    }
}

TEST(MainMenuWeekly, OneStepPerDayOfTheMonth) {
    MenuFixture f;
    openLadder(f, 2);
    f.step();
    f.click("b_day2");

    // Only the day of the month is compared. After a step taken on the 5th, the 5th of April still
    // counts as the same day and the menu opens at home. On the 6th the ladder opens again at x
    // 400.
    struct Case {
        device::Date date;
        float cameraX;
    } cases[] = {
        {{2025, 3, 5}, 0},  // the same day
        {{2025, 4, 5}, 0},  // the same day of the next month
        {{2025, 4, 6}, 400},
    };
    for (auto& c : cases) {
        device::setDate(c.date);
        f.openMenu();
        EXPECT_EQ(f.camera().x, c.cameraX) << c.date.month << "-" << c.date.day;
    }
}

// ---------------------------------------------------------------- achievements

TEST(AchiveItem, TableOfThresholdsAndRewards) {
    // Numbers outside 1 to 9, here 0 and 12, get a threshold of 1 and a reward of 0, so they never
    // pay anything.
    struct Case {
        int num, needs, pays;
    } cases[] = {{1, 10, 300},   {2, 25, 500},   {3, 50, 1000},   {4, 75, 1500}, {5, 100, 2000}, {6, 150, 3000},
                 {7, 200, 5000}, {8, 250, 7000}, {9, 300, 10000}, {0, 1, 0},     {12, 1, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(AchiveItem::threshold(c.num), c.needs) << c.num;
        EXPECT_EQ(AchiveItem::reward(c.num), c.pays) << c.num;
    }
}

// Each achievement opens at exactly its best crowd, not one pet before.
TEST(AchiveItem, EachOpensAtExactlyItsThreshold) {
    for (int n = 1; n <= 9; ++n) {
        for (int best : {AchiveItem::threshold(n) - 1, AchiveItem::threshold(n)}) {
            MenuFixture f;
            setUpProfile(0);
            profile().setInt(keys::maxPet, best);
            f.openMenu();
            f.step();
            EXPECT_EQ(f.find("b_a" + std::to_string(n)).exists(), best < AchiveItem::threshold(n))
                << "achievement " << n << " with a best crowd of " << best;
        }
    }
}

TEST(AchiveItem, BestCrowdOf49OpensTheFirstTwo) {
    MenuFixture f;
    setUpProfile(0);
    // 49 reaches the thresholds 10 and 25 but is one short of the 50 of the third. Gold starts at
    // 0, so the sums below are made of rewards alone.
    profile().setInt(keys::maxPet, 49);
    f.openMenu();
    f.step();
    for (int n = 1; n <= 9; ++n) {
        // The b_a objects are the locks. They must be gone for 1 and 2 and still be there from 3
        // on.
        EXPECT_EQ(f.find("b_a" + std::to_string(n)).exists(), n > 2) << n;
        EXPECT_EQ(f.find("b_ach" + std::to_string(n))->get<AchiveItem>()->num, n);
    }
    EXPECT_EQ(f.local("i_ach"), kShown);

    f.click("b_achiv");
    f.click("b_ach3");  // behind its lock
    EXPECT_EQ(f.gold(), 0);

    f.click("b_ach1");
    EXPECT_EQ(f.gold(), 300);
    EXPECT_EQ(f.local("i_ach"), kHidden);  // hidden although achievement 2 still waits
    EXPECT_FALSE(f.find("b_ach1").exists());
    EXPECT_EQ(f.color("ach1"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(f.countTagged("FxGold"), 2);

    f.openMenu();  // the waiting reward shows the informer again
    EXPECT_EQ(f.local("i_ach"), kHidden);
    // The informer is updated by the first frame, not by openMenu, so the step is needed between
    // the two checks.
    f.step();
    EXPECT_EQ(f.local("i_ach"), kShown);
    f.click("b_achiv");
    f.click("b_ach2");
    // 300 from the first reward plus 500 from the second. Each is stored under its own key, and
    // the third stays 0.
    EXPECT_EQ(f.gold(), 800);
    EXPECT_EQ(profile().getInt("achi1"), 1);
    EXPECT_EQ(profile().getInt("achi2"), 1);
    EXPECT_EQ(profile().getInt("achi3"), 0);

    // Opens the menu again to show that the taken rewards come from the profile: their buttons are
    // gone and their rows green from the start.
    f.openMenu();
    f.step();
    for (int n : {1, 2}) {
        EXPECT_FALSE(f.find("b_ach" + std::to_string(n)).exists()) << n;
        EXPECT_EQ(f.color("ach" + std::to_string(n)), (Color{0, 1, 0, 1})) << n;
    }
    EXPECT_TRUE(f.find("b_ach3").exists());
    EXPECT_EQ(f.local("i_ach"), kHidden);
}
