#pragma once
// A small match scene for the match controller: "_MainSystem", a quiet "Hero", "GUI", the clock
// label, the extra-time sign, the tutorial hint, "ADS" and the panel templates with their buttons,
// all in front of a main camera so pointer rays can press them.
#include <string>
#include <vector>

#include "match/Controll.h"
#include "match/MainSystem.h"
#include "profile/ProfileStore.h"
#include "scene/AudioSource.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/Image.h"
#include "scene/SceneTestUtil.h"
#include "scene/TextMesh.h"
#include "services/ads_go.h"
#include "services/analytics/Analytics.h"

namespace pp::test {

// Records what reaches "ADS" besides the bridge itself.
struct AdsProbe : ComponentOf<AdsProbe> {
    static constexpr const char* kName = "AdsProbe";
    static void messages(MessageTable& t) {
        t.on("ShowRewarded", &AdsProbe::ShowRewarded);
        t.on("ShowInterstitial", &AdsProbe::ShowInterstitial);
        t.on("ShowBanner", &AdsProbe::ShowBanner);
    }
    std::vector<std::string> calls;
    void ShowRewarded(int code) { calls.push_back("ShowRewarded " + std::to_string(code)); }
    void ShowInterstitial(std::string p) { calls.push_back("ShowInterstitial " + p); }
    void ShowBanner() { calls.push_back("ShowBanner"); }
    int count(const std::string& c) const {
        int n = 0;
        for (auto& x : calls) n += x == c;
        return n;
    }
};

struct MatchScene : WorldFixture {
    enum class Ads { none, notReady, ready };

    ObjectRef sys, hero, cam, gui, tTimer, extraTime, tutorial, ads;
    ObjectRef halfTimeGo, tapToContinue, rewardCrowdGame, endLevel, extraTimeOffer, boost, pausePanel, pauseButton,
        resumeCount;

    MatchScene() {
        installProfile(nullptr);
        analytics::installSink(nullptr);
        analytics::clearTapped();
        dt = 0.25f;  // exact in binary: clock values stay exact
        // Scene loads from the result panel need a "menu" to go to.
        if (!World::sceneExists("menu")) World::registerScene("menu", [](SceneBuilder&) {});
    }

    // Builds the scene; the first frame then runs the controller's start.
    void build(float gameTimer = 120, Ads adsMode = Ads::notReady) {
        SceneBuilder b(world);
        cam = addMainCamera();
        gui = b.object("GUI").at({0, 0, 0});
        tTimer = b.object("t_timer").at({0, 3, 0}).add<TextMesh>();
        extraTime = b.object("extraTime").at({0, 2, 0});
        tutorial = b.object("tutorial").at({0, -3, 0});
        hero = b.object("Hero").tag("MainMinion").at({0, 0, 20}).add<Controll>([](Controll& c) {
            c.clonned = true;
            c.enabled = false;
        });
        if (adsMode != Ads::none) {
            // kept across scene loads, as in the game; a bridge with no video ready says so by its flag
            auto a = b.object("ADS").kept().add<AdsProbe>();
            a.add<ads_go>([ready = adsMode == Ads::ready](ads_go& g) {
                g.rewardReady = ready;
                g.enabled = false;  // only its flag matters here
            });
            ads = a;
        }

        // Panel templates, kept inactive as the scene holds them.
        halfTimeGo = b.object("halfTimeGo").inactive().child("t_timerHalf", [](ObjectBuilder& c) {
            c.at({0, 0, 5}).add<TextMesh>();
        });
        tapToContinue = b.object("tapToContinueT").inactive().at({0, 0, 5});
        rewardCrowdGame = b.object("rewardCrowdGameT").inactive();
        button(b, "b_crowd", rewardCrowdGame, {-1, 0, 5});
        button(b, "b_nocrowd", rewardCrowdGame, {1, 0, 5});
        endLevel = b.object("EndLevelT").inactive();
        b.object("t_yourCoins", endLevel).at({0, 1, 0}).add<TextMesh>();
        button(b, "b_receivex2", endLevel, {-1, -1, 0});
        button(b, "b_toMainMenu", endLevel, {1, -1, 0});
        extraTimeOffer = b.object("ExtraTimeT").inactive();
        b.object("circleGI", extraTimeOffer).at({0, 1, 0}).add<Image>();
        button(b, "b_getit", extraTimeOffer, {-1, -1, 0});
        button(b, "b_nothx", extraTimeOffer, {1, -1, 0});
        pausePanel = b.object("pausePanelT").inactive();
        button(b, "b_resume", pausePanel, {-1, -1, 0});
        button(b, "b_toMainMenu", pausePanel, {1, -1, 0});
        pauseButton = button(b, "b_pause", ObjectRef{}, {2, 2, 0});
        resumeCount = b.object("t_resumeCount").at({0, 2, 0}).add<TextMesh>();
        boost = b.object("boostT").inactive();
        for (int i = 0; i < 3; ++i)
            b.object("spawn" + std::to_string(i)).tag("ItemRespawn").at({40.0f + 10 * i, 0, 40});

        ObjectRef t[] = {halfTimeGo, tapToContinue, rewardCrowdGame, endLevel, extraTimeOffer, boost, pausePanel};
        sys = b.object("_MainSystem").at({0, -1, 0}).add<AudioSource>().add<MainSystem>([=](MainSystem& m) {
            m.halfTimeGo = t[0];
            m.tapToContinue = t[1];
            m.rewardCrowdGame = t[2];
            m.EndLevel = t[3];
            m.ExtraTime = t[4];
            m.bootsTemplates = {t[5]};
            m.pausePanel = t[6];
            m.gameTimer = gameTimer;
            m.boostTimer = 1000;  // no spawns unless a test asks
        });
    }

    MainSystem& ms() { return *obj(sys).get<MainSystem>(); }
    Controll& heroC() { return *obj(hero).get<Controll>(); }
    AdsProbe& probe() { return *obj(ads).get<AdsProbe>(); }
    float timeScale() { return world.time().timeScale; }
    std::string text(const std::string& name) {
        ObjectRef r = world.find(name);
        return r.exists() ? obj(r).get<TextMesh>()->text : "<none>";
    }
    float fill() { return obj(world.find("circleGI")).get<Image>()->fillAmount; }

    // One frame with the pointer going down at a screen point.
    void tapAt(vec2 p) {
        world.input().pointer = p;
        world.input().pointerDown = world.input().pointerHeld = true;
        step();
        world.input().pointerDown = world.input().pointerHeld = false;
    }
    void tap() { tapAt({5, 5}); }  // a corner with nothing in it
    // Presses the active button with this name; false when there is none to press.
    bool press(const std::string& name) {
        ObjectRef bt = world.find(name);
        if (!bt.exists()) return false;
        tapAt(world.worldToScreen(obj(bt).position()));
        return true;
    }
    // Steps until the clock reads below a value (time scale 1).
    void runClockBelow(float t, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames && !(ms().gameTimer < t); ++i) step();
    }
    // Starts the second half at once, as "b_nocrowd" would, with the clock at t.
    void secondHalfAt(float t) {
        ms().stepGame = MainSystem::kSecondHalf;
        ms().timer = MainSystem::kOfferPending;
        ms().gameTimer = t;
        world.time().timeScale = 1;
    }
    std::vector<analytics::Event> events(const std::string& name) {
        std::vector<analytics::Event> out;
        for (auto& e : analytics::takeTapped())
            if (e.name == name) out.push_back(e);
        return out;
    }
};

}  // namespace pp::test
