#pragma once
// A small menu scene for the menu tests: the main camera on the home page with the tab bar
// riding along, "GUI" with MainMenu, the pages side by side along x with their buttons (flat
// colliders on the UI layer, tagged "Button"), labels, informers, effect templates and a skin
// catalogue. Every menu start rebuilds the scene; the profile lives on in between.
#include <string>
#include <vector>

#include "menu/AchiveItem.h"
#include "menu/DailyRewardDestroy.h"
#include "menu/MainMenu.h"
#include "menu/UpgradePrice.h"
#include "menu/WeekReward.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/AudioSource.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/InputField.h"
#include "scene/SceneTestUtil.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "services/SkinCollector.h"
#include "services/ads_go.h"
#include "services/analytics/Analytics.h"

namespace pp::test {

constexpr vec3 kShown{0, 0, 0};
constexpr vec3 kHidden{0, 999, 0};

// A profile that has been through the first-start set-up already.
inline void setUpProfile(int gold = 3950) {
    ProfileStore& p = profile();
    p.setInt(keys::firstStart, 1);
    p.setInt(keys::gold, gold);
    p.setInt(keys::giftDay, 999);
    p.setInt(keys::newDay, 999);
    p.setInt(keys::weekDay, 1);
    for (int k = 1; k <= 4; ++k) p.setInt(keys::composed(keys::skill, k), 1);
    p.setInt(keys::skin0, 1);
    p.setString(keys::Nickname, "Player2000");
}

// Stands beside the ads bridge on "ADS" and records what the menu sends it.
struct MenuAdsProbe : ComponentOf<MenuAdsProbe> {
    static constexpr const char* kName = "MenuAdsProbe";
    static void messages(MessageTable& t) {
        t.on("HideBanner", &MenuAdsProbe::HideBanner);
        t.on("ShowRewarded", &MenuAdsProbe::ShowRewarded);
    }
    int hidden = 0;
    std::vector<int> rewarded;
    void HideBanner() { ++hidden; }
    void ShowRewarded(int code) { rewarded.push_back(code); }
};

// Stands in for the rate prompt on "8.RateGame".
struct MenuRateProbe : ComponentOf<MenuRateProbe> {
    static constexpr const char* kName = "MenuRateProbe";
    static void messages(MessageTable& t) {
        t.on("RateAction", &MenuRateProbe::RateAction);
        t.on("CancelAction", &MenuRateProbe::CancelAction);
    }
    int rate = 0, cancel = 0;
    void RateAction() { ++rate; }
    void CancelAction() { ++cancel; }
};

struct MenuOptions {
    bool ads = false;          // an "ADS" object with the bridge
    bool rewardReady = false;  // ... reporting a rewarded video ready
    int skins = 12;            // catalogue size
};

class MenuFixture : public WorldFixture {
public:
    static constexpr const char* kScene = "menu_fixture";
    static constexpr device::Date kToday{2025, 3, 5};
    MenuOptions options;

    MenuFixture() {
        installProfile(nullptr);
        device::setDate(kToday);
        web::setHeadless(true);
        analytics::clearTapped();
        if (!World::sceneExists("game")) World::registerScene("game", [](SceneBuilder&) {});
        World::registerScene(kScene, [this](SceneBuilder& b) { build(b); });
    }
    ~MenuFixture() {
        device::clearDate();
        analytics::clearTapped();
    }

    // One menu start: the scene is built anew and the controller's start-up runs.
    void openMenu() { world.loadSceneNow(kScene); }

    ObjectRef find(const std::string& name) const { return world.find(name); }
    MainMenu& menu() { return *find("GUI")->get<MainMenu>(); }
    std::string text(const std::string& name) { return find(name)->get<TextMesh>()->text; }
    Color color(const std::string& name) { return find(name)->get<SpriteRenderer>()->color; }
    vec3 local(const std::string& name) { return find(name)->localPosition(); }
    vec3 camera() { return world.mainCamera()->position(); }
    int gold() { return profile().getInt(keys::gold); }

    // A pointer press at the object's screen point for one frame, then the release.
    void press(const std::string& name) {
        ObjectRef o = find(name);
        ASSERT_TRUE(o.exists()) << name;
        pressAt(o->position());
    }
    void pressAt(vec3 worldPoint) {
        Input& in = world.input();
        in.pointerDown = in.pointerHeld = true;
        in.pointer = world.worldToScreen(worldPoint);
        step();
        in.pointerDown = in.pointerHeld = false;
    }
    // A press and the click delay after it, so the command has run.
    void click(const std::string& name) {
        press(name);
        stepSeconds(0.3f);
    }
    int countTagged(const std::string& tag) { return int(world.findWithTag(tag).size()); }

    static constexpr float pageX(int page) { return page; }

private:
    static constexpr float kButtonSize = 0.8f;

    // A grid cell of a page, seen by the camera at (page x, 3.86, -10).
    static vec3 cell(int col, int row) { return vec3((col - 2) * 1.0f, 1.86f + row * 1.0f, 0); }

    static void button(ObjectBuilder o) {
        o.tag("Button").layer(World::kLayerUI);
        o.obj().add<SpriteRenderer>();
        o.obj().add<BoxCollider>().size = vec3(kButtonSize, kButtonSize, 0.05f);
    }
    static void label(ObjectBuilder o) { o.obj().add<TextMesh>(); }

    void build(SceneBuilder& b) {
        buildShell(b);
        buildHomePage(b);
        buildUpgradePage(b);
        buildSkinPage(b);
        buildWeekPage(b);
        buildAchievementPage(b);
    }

    // the camera and its tab bar, the menu controller, labels and the skin catalogue
    void buildShell(SceneBuilder& b) {
        b.object("Main Camera")
            .tag("MainCamera")
            .at({0, MainMenu::kCameraY, MainMenu::kCameraZ})
            .add<Camera>()
            .child("downPanel", [](ObjectBuilder p) {
                p.at({0, -4.3f, 10});
                const char* tabs[] = {"b_playmode", "b_upgrademode", "b_skinmode"};
                for (int i = 0; i < 3; ++i)
                    p.child(tabs[i], [i](ObjectBuilder t) { button(t.at({(i - 1) * 1.2f, 0, 0})); });
            });

        ObjectRef goldFx = b.object("goldFx").tag("FxGold").at({999, 999, 999}).rot({0, 0, 30});
        ObjectRef skinFx = b.object("skinFx").tag("FxSkin").at({999, 999, 999});
        b.object("GUI")
            .at({0, 8, 0})
            .add<AudioSource>([](AudioSource& a) { a.clip = "click"; })
            .add<MainMenu>([&](MainMenu& m) {
                m.goldEffect = goldFx;
                m.skinEffect = skinFx;
                m.socialUrl = "https://example.com/social";
                m.videoUrl = "https://example.com/video";
            });
        if (options.ads)
            b.object("ADS").add<ads_go>([&](ads_go& a) { a.rewardReady = options.rewardReady; }).add<MenuAdsProbe>();
        b.object("8.RateGame").add<MenuRateProbe>();
        b.object("InputField").add<InputField>();
        for (const char* l : {"t_coins", "t_score", "t_numSkin", "t_costPet", "t_lvl1", "t_lvl2", "t_lvl3", "t_lvl4"})
            label(b.object(l).at({0, 20, 0}));
        for (const char* i : {"i_skinmode", "i_upgrade", "i_ach"}) b.object(i).at({0, 999, 0});

        // skin catalogue: parked templates, each with the "Cube" the match dresses pets from
        std::vector<ObjectRef> skins;
        for (int i = 0; i < options.skins; ++i) {
            auto s = b.object("skin" + std::to_string(i)).at({9999, 0, float(i)});
            s.child("Cube");
            skins.push_back(s);
        }
        b.object("SkinCollector").add<SkinCollector>([&](SkinCollector& c) { c.skins = skins; });
    }

    // home page
    void buildHomePage(SceneBuilder& b) {
        b.object("homePage")
            .at({pageX(0), 0, 0})
            .child("b_play", [](ObjectBuilder o) { button(o.at(cell(0, 0))); })
            .child("b_video", [](ObjectBuilder o) { button(o.at(cell(1, 0))); })
            .child("b_instagram", [](ObjectBuilder o) { button(o.at(cell(2, 0))); })
            .child("b_daily",
                   [](ObjectBuilder o) {
                       button(o.at(cell(3, 0)));
                       o.obj().add<DailyRewardDestroy>();
                   })
            .child("b_sound", [](ObjectBuilder o) { button(o.at(cell(4, 0))); })
            .child("b_info", [](ObjectBuilder o) { button(o.at(cell(0, 2))); })
            .child("b_achiv", [](ObjectBuilder o) { button(o.at(cell(1, 2))); })
            .child("b_skinchose", [](ObjectBuilder o) { button(o.at(cell(2, 2))); })
            .child("b_policy", [](ObjectBuilder o) { button(o.at(cell(3, 2))); })
            .child("b_inst", [](ObjectBuilder o) { button(o.at(cell(4, 2))); })
            .child("b_vk", [](ObjectBuilder o) { button(o.at(cell(0, 3))); })
            .child("b_rate", [](ObjectBuilder o) { button(o.at(cell(1, 3))); })
            .child("b_norate", [](ObjectBuilder o) { button(o.at(cell(2, 3))); })
            .child("b_nothing", [](ObjectBuilder o) { button(o.at(cell(3, 3))); })
            .child("startSkin", [](ObjectBuilder o) { o.at(cell(2, 5)); })
            .child("rewardCrowdUp", [](ObjectBuilder o) {
                o.at({0, 999, 0});
                o.child("b_crowd", [](ObjectBuilder c) { button(c.at(cell(1, 4))); });
                o.child("b_nocrowd", [](ObjectBuilder c) { button(c.at(cell(3, 4))); });
            });
    }

    // upgrade page: each buy button carries its price label
    void buildUpgradePage(SceneBuilder& b) {
        const char* ups[] = {"b_speed", "b_pets", "b_chance2pets", "b_bonusPets"};
        auto up = b.object("upgradePage").at({pageX(200), 0, 0});
        for (int k = 0; k < 4; ++k)
            up.child(ups[k], [k](ObjectBuilder o) {
                button(o.at(cell(k, 1)));
                o.child("T_COST", [k](ObjectBuilder c) {
                    label(c.at({0, -0.6f, 0}));
                    c.obj().add<UpgradePrice>().prefsName = keys::composed(keys::skill, k + 1);
                });
            });
    }

    // skin page; the buy panel covers "b_select" while it is shown
    void buildSkinPage(SceneBuilder& b) {
        b.object("skinPage")
            .at({pageX(300), 0, 0})
            .child("b_left", [](ObjectBuilder o) { button(o.at(cell(0, 1))); })
            .child("b_right", [](ObjectBuilder o) { button(o.at(cell(4, 1))); })
            .child("b_select", [](ObjectBuilder o) { button(o.at(cell(2, 1))); })
            .child("skinPlace", [](ObjectBuilder o) { o.at(cell(2, 4)); })
            .child("skinGoldBg",
                   [](ObjectBuilder o) {
                       o.at({0, 999, 0});
                   })
            .child("buyPlane", [](ObjectBuilder o) {
                o.at({0, 999, 0}).layer(World::kLayerUI);
                auto& c = o.obj().add<BoxCollider>();
                c.size = vec3(kButtonSize, kButtonSize, 0.05f);
                c.center = cell(2, 1) + vec3(0, 0, -0.5f);
                o.child("battonBuyHere", [](ObjectBuilder c2) { c2.at({0, 999, 0}); });
                o.child("b_buy", [](ObjectBuilder c2) { button(c2.at(cell(2, 2))); });
            });
    }

    // weekly-gift ladder
    void buildWeekPage(SceneBuilder& b) {
        auto week = b.object("weekPage").at({pageX(400), 0, 0});
        for (int s = 1; s <= 7; ++s)
            week.child("b_day" + std::to_string(s), [s](ObjectBuilder o) {
                button(o.at(cell((s - 1) % 4, (s - 1) / 4)));
                o.obj().add<WeekReward>();
            });
    }

    // achievements: a panel per achievement holding its button and the lock in front of it; and
    // the info page, empty
    void buildAchievementPage(SceneBuilder& b) {
        auto ach = b.object("achPage").at({pageX(500), 0, 0});
        for (int n = 1; n <= 9; ++n)
            ach.child("ach" + std::to_string(n), [n](ObjectBuilder p) {
                p.at(cell((n - 1) % 5, (n - 1) / 5 * 2));
                p.obj().add<SpriteRenderer>();
                p.child("b_ach" + std::to_string(n), [](ObjectBuilder o) {
                    button(o);
                    o.obj().add<AchiveItem>();
                });
                p.child("b_a" + std::to_string(n), [](ObjectBuilder o) {
                    o.at({0, 0, -0.3f}).layer(World::kLayerUI);
                    o.obj().add<BoxCollider>().size = vec3(kButtonSize, kButtonSize, 0.05f);
                });
            });
        b.object("infoPage").at({pageX(600), 0, 0});
    }
};

}  // namespace pp::test
