// A language read right to left mirrors the interface: rows run right to left, side columns swap
// sides, the tab bar reverses, and the skin page's arrows still mean back and on in reading order.
// Numbers, text and the 3D content keep their own look.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "match/MainSystem.h"
#include "menu/MainMenu.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdNetwork.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/MeshRenderer.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scenes/ReadingOrder.h"
#include "scenes/Scenes.h"
#include "services/RateUs.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

// ---------------------------------------------------------------- the mirror on a small layout

// A root laid out left to right: an icon and a button in a row, a turned 3D model with a part
// off its centre, and a label that someone else moves.
struct SmallLayout : test::WorldFixture {
    ObjectRef root, icon, buttonObj, model, part, mover;
    SmallLayout() {
        setLogSink([](const std::string&) {});
        SceneBuilder b(world);
        ObjectBuilder r = b.object("page").at({100, 0, 0});
        r.add<scenes::ReadingOrder>();
        root = r;
        ObjectBuilder row = r.child("row");
        row.at({0, 2, 0});
        icon = row.child("icon").at({-2, 0, 0}).add<SpriteRenderer>([](SpriteRenderer& s) { s.sprite = "arrow_left"; });
        buttonObj =
            row.child("button").at({1.5f, 0, 0}).add<SpriteRenderer>([](SpriteRenderer& s) { s.sprite = "button"; });
        ObjectBuilder m = r.child("model");
        m.at({-1, 0, 0}).rot({0, 160, 0});
        model = m;
        part = m.child("ear").at({0.3f, 0.5f, 0}).add<MeshRenderer>();
        mover = r.child("label").at({0.5f, -1, 0});
    }
    ~SmallLayout() {
        device::clearLanguage();
        setLogSink(nullptr);
    }
    float x(ObjectRef o) { return o->localPosition().x; }
};

TEST(ReadingOrder, MirrorsPlacesNotShapesAndFollowsMovesAndTheLanguage) {
    SmallLayout f;
    device::setLanguage("en");
    f.step();
    EXPECT_FLOAT_EQ(f.x(f.icon), -2);
    EXPECT_FLOAT_EQ(f.x(f.buttonObj), 1.5f);

    device::setLanguage("ar");
    f.step();  // the next frame is laid out right to left
    EXPECT_FLOAT_EQ(f.x(f.icon), 2);
    EXPECT_FLOAT_EQ(f.x(f.buttonObj), -1.5f);
    EXPECT_EQ(f.icon->get<SpriteRenderer>()->sprite, "arrow_right");  // points the reading way
    EXPECT_EQ(f.buttonObj->get<SpriteRenderer>()->sprite, "button");
    EXPECT_FLOAT_EQ(f.x(f.model), 1);            // the model stands on the other side ...
    EXPECT_FLOAT_EQ(f.x(f.part), 0.3f);          // ... as it is: its insides are not mirrored
    EXPECT_FLOAT_EQ(f.root->position().x, 100);  // nor the root itself
    EXPECT_FLOAT_EQ(f.x(f.mover), -0.5f);

    // a move made by someone else is a left-to-right place; one through world space as well
    f.mover->setLocalPosition({2.5f, -1, 0});
    f.step();
    EXPECT_FLOAT_EQ(f.x(f.mover), -2.5f);
    f.mover->setPosition(f.mover->position() + vec3(0, 0.7f, 0));
    f.step(3);
    EXPECT_NEAR(f.x(f.mover), -2.5f, 1e-4f);
    EXPECT_NEAR(f.mover->localPosition().y, -0.3f, 1e-4f);
    // an object added while mirrored is laid out from where it was put
    ObjectRef late = f.world.create("late", f.root);
    late->setLocalPosition({-0.8f, 0, 0});
    f.step();
    EXPECT_FLOAT_EQ(f.x(late), 0.8f);

    device::setLanguage("en");
    f.step();  // back as built, with the moves kept
    EXPECT_FLOAT_EQ(f.x(f.icon), -2);
    EXPECT_FLOAT_EQ(f.x(f.buttonObj), 1.5f);
    EXPECT_EQ(f.icon->get<SpriteRenderer>()->sprite, "arrow_left");
    EXPECT_FLOAT_EQ(f.x(f.model), -1);
    EXPECT_FLOAT_EQ(f.x(f.part), 0.3f);
    EXPECT_NEAR(f.x(f.mover), 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(f.x(late), -0.8f);
}

// ---------------------------------------------------------------- the real menu

constexpr vec2 kScreen{720, 1280};

struct Menu : test::WorldFixture {
    explicit Menu(const std::string& language, bool returning = true) {
        installProfile(std::make_unique<MemoryProfile>());
        ads::installNetwork(nullptr);
        device::setDate({2025, 3, 5});
        device::setLanguage(language);
        web::setHeadless(true);
        analytics::clearTapped();
        setLogSink([](const std::string&) {});
        scenes::registerAll();
        world.setScreenSize(kScreen);
        world.random().reseed(5);
        ProfileStore& p = profile();
        if (returning) {
            p.setInt(keys::firstStart, 1);
            p.setInt(keys::gold, 3950);
            p.setInt(keys::skin0, 1);
            p.setInt(keys::weekDay, 1);
            p.setInt(keys::giftDay, 999);
            p.setInt(keys::newDay, 999);
            p.setString(keys::Nickname, "Player4242");
        }
        world.loadSceneNow("menu");
        stepSeconds(1);
    }
    ~Menu() {
        device::clearDate();
        device::clearLanguage();
        setLogSink(nullptr);
    }
    // "a/b" is the child "b" of the object "a"
    ObjectRef find(const std::string& path) {
        size_t slash = path.find('/');
        if (slash == std::string::npos) return world.find(path);
        ObjectRef parent = world.find(path.substr(0, slash));
        return parent.exists() ? parent->findChild(path.substr(slash + 1)) : ObjectRef{};
    }
    void showPage(float x) { world.mainCamera()->setPosition(vec3(x, MainMenu::kCameraY, MainMenu::kCameraZ)); }
    float screenX(const std::string& path) {
        ObjectRef o = find(path);
        EXPECT_TRUE(o.exists()) << path;
        return o.exists() ? world.worldToScreen(o->position()).x : 0;
    }
    void press(ObjectRef o) {
        Input& in = world.input();
        in.pointer = world.worldToScreen(o->position());
        in.pointerDown = in.pointerHeld = true;
        step();
        in.pointerDown = in.pointerHeld = false;
        in.pointerUp = true;
        step();
        in.pointerUp = false;
        stepSeconds(0.3f);
    }
};

// Of two things on a row, `left` lies left of `right` in English, and right of it in Arabic.
struct RowCase {
    const char* page;
    float pageX;
    const char* left;
    const char* right;
    bool fresh = false;  // a first visit: the daily gift has moved up into the gold video's place
};

const RowCase kMenuRows[] = {
    {"home side columns", 0, "b_sound", "b_video"},
    {"home side columns", 0, "b_achiv", "b_instagram"},
    {"home side columns on a first visit", 0, "b_info", "b_daily", true},
    {"upgrade row: icon, caption, button", 200, "upgradeRow1/icon", "upgradeRow1/caption"},
    {"upgrade row: icon, caption, button", 200, "upgradeRow1/caption", "b_speed"},
    {"upgrade row: caption over its level, beside the button", 200, "t_lvl4", "b_bonusPets"},
    {"skin arrows", 300, "b_left", "b_right"},
    {"buy panel: coin, price", 300, "priceCoin", "t_costPet"},
    {"weekly gifts", 400, "b_day1", "b_day2"},
    {"weekly gifts", 400, "b_day5", "b_day6"},
    {"achievements", 500, "b_ach1", "b_ach2"},
    {"achievements", 500, "b_ach8", "b_ach9"},
    {"top bar: best crowd, gold", 0, "petIcon", "t_score"},
    {"top bar: best crowd, gold", 0, "t_score", "coinIcon"},
    {"top bar: best crowd, gold", 0, "coinIcon", "t_coins"},
    {"tab bar", 0, "b_upgrademode", "b_playmode"},
    {"tab bar", 0, "b_playmode", "b_skinmode"},
    {"tab bar informers", 0, "upgradeMark", "skinMark"},
};

class MenuRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(MenuRows, RunLeftToRightInEnglishAndRightToLeftInArabic) {
    const RowCase& c = GetParam();
    for (const char* lang : {"en", "ru", "ar"}) {
        Menu f(lang, !c.fresh);
        f.showPage(c.pageX);
        if (std::string(c.left) == "priceCoin") f.find("buyPlane")->setLocalPosition(vec3(0));
        f.step();
        float l = f.screenX(c.left), r = f.screenX(c.right);
        const bool rtl = std::string(lang) == "ar";
        if (rtl)
            EXPECT_GT(l, r + 10) << lang << " " << c.page << ": " << c.left << " should lie right of " << c.right;
        else
            EXPECT_LT(l + 10, r) << lang << " " << c.page << ": " << c.left << " should lie left of " << c.right;
    }
}

void PrintTo(const RowCase& c, std::ostream* os) { ::pp::test::printFields(os, c.left, c.right); }

INSTANTIATE_TEST_SUITE_P(ReadingOrder, MenuRows, ::testing::ValuesIn(kMenuRows), test::CaseName());

// Mirrored means the same places on the other side: each thing sits as far from the middle as in
// English, and nothing drawn in 3D (the skins on their stands) is turned into its mirror image.
TEST(ReadingOrder, ArabicIsEnglishMirroredAboutTheMiddleWithTheSameModels) {
    struct Seen {
        std::map<std::string, vec2> places;
        std::vector<vec3> models;
        std::string gold;
    };
    struct Place {
        const char* path;
        float pageX;
    };
    const Place places[] = {{"b_sound", 0},     {"b_video", 0},      {"b_daily", 0},
                            {"b_instagram", 0}, {"b_speed", 200},    {"upgradeRow2/icon", 200},
                            {"b_left", 300},    {"b_day3", 400},     {"b_ach4", 500},
                            {"t_coins", 0},     {"b_upgrademode", 0}};
    auto look = [&](const char* lang) {
        Seen seen;
        Menu f(lang);
        for (const Place& p : places) {
            f.showPage(p.pageX);
            seen.places[p.path] = f.world.worldToScreen(f.find(p.path)->position());
        }
        for (const char* stand : {"startSkin", "skinPlace"}) {
            ObjectRef root = f.find(stand);
            f.world.forEachObject([&](SceneObject& o) {
                if (o.get<MeshRenderer>() && o.isDescendantOf(root)) seen.models.push_back(o.position());
            });
        }
        seen.gold = f.find("t_coins")->get<TextMesh>()->text;
        return seen;
    };
    const Seen en = look("en"), ar = look("ar");
    const float middle = kScreen.x / 2;
    for (const Place& p : places) {
        vec2 e = en.places.at(p.path), a = ar.places.at(p.path);
        EXPECT_NEAR(a.x - middle, middle - e.x, 0.5f) << p.path;
        EXPECT_NEAR(a.y, e.y, 0.5f) << p.path;
    }
    ASSERT_FALSE(en.models.empty());
    ASSERT_EQ(en.models.size(), ar.models.size());
    for (size_t i = 0; i < en.models.size(); ++i)
        EXPECT_LT(glm::distance(en.models[i], ar.models[i]), 1e-4f) << "model part " << i;
    EXPECT_EQ(ar.gold, en.gold);  // numbers read as they are
}

TEST(ReadingOrder, TheTabBarIsReversedInArabic) {
    for (const char* lang : {"en", "ar"}) {
        Menu f(lang);
        std::map<float, std::string> byX;
        for (const char* tab : {"b_upgrademode", "b_playmode", "b_skinmode"}) byX[f.screenX(tab)] = tab;
        std::vector<std::string> order;
        for (auto& [x, tab] : byX) order.push_back(tab);
        if (std::string(lang) == "ar")
            EXPECT_EQ(order, (std::vector<std::string>{"b_skinmode", "b_playmode", "b_upgrademode"}));
        else
            EXPECT_EQ(order, (std::vector<std::string>{"b_upgrademode", "b_playmode", "b_skinmode"}));
        // a tab is pressed where it is drawn
        f.press(f.find("b_skinmode"));
        EXPECT_EQ(f.world.mainCamera()->position().x, 300) << lang;
    }
}

// The arrow at the reading start goes back and the one at its end goes on: in Arabic the right
// arrow shows the previous skin, and each arrow points the way it goes.
TEST(ReadingOrder, TheSkinArrowsKeepMeaningBackAndOnInReadingOrder) {
    struct Case {
        const char* lang;
        bool rightArrow;  // press the arrow on the right of the screen
        const char* shows;
        const char* sprite;  // the pressed arrow's picture
    };
    for (const Case& c : {Case{"en", true, "2 / ", "arrow_right"}, Case{"en", false, "N / ", "arrow_left"},
                          Case{"ar", true, "N / ", "arrow_right"}, Case{"ar", false, "2 / ", "arrow_left"}}) {
        Menu f(c.lang);
        f.showPage(300);
        f.step();
        ObjectRef left = f.find("b_left"), right = f.find("b_right");
        const bool leftOnRight = f.screenX("b_left") > f.screenX("b_right");
        ObjectRef pressed = c.rightArrow == leftOnRight ? left : right;
        EXPECT_EQ(pressed->get<SpriteRenderer>()->sprite, c.sprite) << c.lang;
        std::string count = f.find("t_numSkin")->get<TextMesh>()->text;  // "1 / N"
        ASSERT_EQ(count.rfind("1 / ", 0), 0u) << count;
        std::string n = count.substr(4);
        f.press(pressed);
        std::string want = std::string(c.shows) == "N / " ? n + " / " + n : std::string(c.shows) + n;
        EXPECT_EQ(f.find("t_numSkin")->get<TextMesh>()->text, want)
            << c.lang << (c.rightArrow ? " right" : " left") << " arrow";
    }
}

// The language switched while the menu is open re-lays the page at the next frame, and back.
TEST(ReadingOrder, SwitchingTheLanguageReLaysTheOpenPage) {
    Menu f("en");
    std::map<uint32_t, vec3> built;
    f.world.forEachObject([&](SceneObject& o) { built[o.ref().slot] = o.position(); });
    device::setLanguage("ar");
    f.step();
    EXPECT_GT(f.screenX("b_sound"), f.screenX("b_video"));
    EXPECT_GT(f.screenX("b_upgrademode"), f.screenX("b_skinmode"));
    // the rate prompt shown and answered while mirrored waits out of view, and shows centred
    RateUs* rate = f.world.findComponent<RateUs>("8.RateGame");
    ASSERT_NE(rate, nullptr);
    rate->ShowRateWindow();
    f.step();
    EXPECT_NEAR(f.screenX("8.RateGame/b_rate"), kScreen.x / 2, 0.5f);
    f.press(f.find("b_norate"));
    device::setLanguage("en");
    f.step();
    int moved = 0;
    f.world.forEachObject([&](SceneObject& o) {
        auto it = built.find(o.ref().slot);
        // across: what runs up and down by itself (the gift to take today bobs) is no matter here
        if (it != built.end() && std::abs(it->second.x - o.position().x) > 1e-4f) {
            ++moved;
            ADD_FAILURE() << o.name() << " of " << (o.parent().exists() ? o.parent()->name() : "") << " at x "
                          << o.position().x << ", where English lays it at " << it->second.x;
        }
    });
    EXPECT_EQ(moved, 0);
}

// ---------------------------------------------------------------- the match

struct Match : test::WorldFixture {
    explicit Match(const std::string& language) {
        installProfile(std::make_unique<MemoryProfile>());
        analytics::clearTapped();
        device::setLanguage(language);
        setLogSink([](const std::string&) {});
        scenes::registerAll();
        world.setScreenSize(kScreen);
        world.random().reseed(3);
        world.loadSceneNow("game");
        step(2);
    }
    ~Match() {
        device::clearLanguage();
        setLogSink(nullptr);
    }
    float screenX(ObjectRef o) { return world.worldToScreen(o->position()).x; }
    // A panel as the match controller shows it on the interface plane.
    ObjectRef show(const std::string& name) {
        ObjectRef templ;
        world.forEachObject([&](SceneObject& o) {
            if (o.name() == name && !o.activeInHierarchy()) templ = o.ref();
        });
        ObjectRef gui = world.find("GUI");
        ObjectRef c = world.clone(templ, gui->position(), gui->rotation(), gui);
        c->setActive(true);
        step();
        return c;
    }
};

TEST(ReadingOrder, TheMatchTopBarAndResultPanelReadRightToLeftInArabic) {
    vec3 cameraInEnglish{0};
    for (const char* lang : {"en", "ar"}) {
        Match f(lang);
        const bool rtl = std::string(lang) == "ar";
        ObjectRef hero = f.world.find("numHero");
        ASSERT_TRUE(hero.exists());
        ObjectRef panel = f.show("EndLevel");
        ASSERT_TRUE(panel.exists());
        struct Pair {
            const char* what;
            ObjectRef left, right;  // as English reads them
        };
        for (const Pair& p :
             {Pair{"rank board, clock", f.world.find("rankBoard"), f.world.find("t_timer")},
              Pair{"rank row: count, name", hero->findChild("count"), hero->findChild("name")},
              Pair{"result: coin, gold", panel->findChild("coinIcon"), panel->findChild("t_yourCoins")}}) {
            ASSERT_TRUE(p.left.exists() && p.right.exists()) << p.what;
            float l = f.screenX(p.left), r = f.screenX(p.right);
            if (rtl)
                EXPECT_GT(l, r + 5) << lang << " " << p.what;
            else
                EXPECT_LT(l + 5, r) << lang << " " << p.what;
        }
        // the result's buttons stay in the middle, and the 3D view is the same
        EXPECT_NEAR(f.screenX(panel->findChild("b_receivex2")), kScreen.x / 2, 1) << lang;
        if (rtl)
            EXPECT_LT(glm::distance(f.world.mainCamera()->position(), cameraInEnglish), 1e-4f);
        else
            cameraInEnglish = f.world.mainCamera()->position();
    }
}

}  // namespace
