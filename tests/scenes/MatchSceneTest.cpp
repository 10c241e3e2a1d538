// The real match scene plays: every named object the match needs exists and a seeded run moves.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../scene/SceneTestUtil.h"
#include "match/CoinsEffect.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "match/guiRankSystem.h"
#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "profile/UpgradeLevels.h"
#include "scene/AudioSource.h"
#include "scene/TextMesh.h"
#include "scenes/Scenes.h"
#include "services/CoinCounter.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {
struct MatchScene : test::WorldFixture {
    // `stored` runs on the fresh profile before the match loads; seed 2: the circling hero lives to the result.
    explicit MatchScene(const std::function<void(ProfileStore&)>& stored = {}, uint64_t seed = 2) {
        installProfile(std::make_unique<MemoryProfile>());
        if (stored) stored(profile());
        analytics::clearTapped();
        scenes::registerAll();
        world.random().reseed(seed);
        world.loadSceneNow("game");
    }
    // Walks the hero in a steady circle for `frames` frames.
    void circle(int frames) {
        world.input().pointerDown = world.input().pointerHeld = true;
        step();
        world.input() = Input{};
        for (int i = 0; i < frames; ++i) {
            float t = float(i) / 60.0f;
            world.input().horizontal = std::cos(t * 0.5f);
            world.input().vertical = std::sin(t * 0.5f);
            step();
        }
    }
    Controll& leader(const std::string& name) { return *world.find(name)->get<Controll>(); }
    std::string badge(const std::string& name) { return leader(name).text->get<TextMesh>()->text; }
};
}  // namespace

TEST(MatchSceneContent, NamedObjectsAndLeadersStart) {
    MatchScene f;
    f.step(2);
    for (const char* name : {"_MainSystem", "Hero", "GUI", "SkinCollector", "t_timer", "tutorial", "textCountPet",
                             "killEffect", "newPetEffect", "wohoo", "ouch", "DefeatSound", "Music", "numHero",
                             "gradkaEmpty (0)", "gradkaEmpty (23)", "voice11"})
        EXPECT_TRUE(f.world.find(name).exists()) << name;
    EXPECT_FALSE(f.world.find("extraTime").exists() && f.world.find("extraTime")->position().y < 1000);
    EXPECT_EQ(f.world.findWithTag("ItemRespawn").size(), 34u);
    EXPECT_EQ(f.world.findWithTag("MainMinion").size(), 10u);
    EXPECT_EQ(profile().getInt("numLvlPlayer"), 1);
    auto* hero = f.world.find("Hero")->get<Controll>();
    EXPECT_EQ(hero->countPet, 1);  // no upgrades, no bonus: one pet
    vec3 start = f.world.find("Hero")->position();
    f.step(60);
    EXPECT_LT(glm::length(f.world.find("Hero")->position() - start), 1.0f);  // stands until the first tap
    f.world.input().pointerDown = f.world.input().pointerHeld = true;
    f.world.input().pointer = {360, 900};
    f.step();
    f.world.input() = Input{};
    f.world.input().horizontal = 1;
    f.step(120);
    EXPECT_GT(f.world.find("Hero")->position().x, start.x + 5);
}

TEST(MatchSceneContent, PlaysToTheResultPanel) {
    MatchScene f;
    f.world.input().pointerDown = f.world.input().pointerHeld = true;
    f.step();
    f.world.input() = Input{};
    int frames = 0;
    while (!f.world.find("EndLevel").exists() && frames < 60 * 200) {
        // a steady circle keeps the hero moving; taps settle the half-time hold
        float t = float(frames) / 60.0f;
        f.world.input().horizontal = std::cos(t * 0.5f);
        f.world.input().vertical = std::sin(t * 0.5f);
        bool tap = frames % 30 == 0;
        f.world.input().pointerDown = f.world.input().pointerHeld = tap;
        if (auto no = f.world.find("b_nocrowd"); no.exists() && no->tag() == "Button") {
            f.world.input().pointer = f.world.worldToScreen(no->position());
        } else {
            f.world.input().pointer = {40, 1240};
        }
        f.step();
        ++frames;
    }
    ASSERT_TRUE(f.world.find("EndLevel").exists());
    EXPECT_GT(profile().getInt("gold"), 0);
    EXPECT_EQ(profile().getInt("numLvlPlayer"), 1);
}

// Stored numbers at the ends of the 32-bit range (a hand-edited or damaged profile) play an
// ordinary match: upgrade levels count as the nearest level the shop sells, with one line each,
// and the match counter stays at the top instead of wrapping.
TEST(MatchSceneContent, StoredNumbersAtTheEndsOfTheRangePlayAMatch) {
    struct Case {
        int stored;  // every upgrade level
        int asLevel;
    };
    for (Case c : {Case{INT_MAX, kHighestUpgradeLevel}, Case{INT_MIN, 0}}) {
        SCOPED_TRACE(c.stored);
        auto levels = [](int level) {
            return [level](ProfileStore& p) {
                for (int k = 1; k <= 4; ++k) p.setInt(keys::composed(keys::skill, k), level);
                p.setInt(keys::numLvlPlayer, INT_MAX);
                p.setInt(keys::curSkin, INT_MIN);
            };
        };
        struct Leader {
            float speed;
            int chanceDouble;
        };
        std::vector<Leader> sold;
        {
            MatchScene f(levels(c.asLevel));
            f.step();
            for (const char* name : {"Hero", "1Bot"}) {
                auto* l = f.world.find(name)->get<Controll>();
                sold.push_back({l->speed, l->chanceDouble});
            }
        }
        test::LogCapture log;
        MatchScene hostile(levels(c.stored));
        hostile.step();
        int n = 0;
        for (const char* name : {"Hero", "1Bot"}) {
            auto* l = hostile.world.find(name)->get<Controll>();
            EXPECT_EQ(l->speed, sold[n].speed) << name;
            EXPECT_EQ(l->chanceDouble, sold[n++].chanceDouble) << name;
        }
        hostile.circle(60 * 20);
        for (int k = 1; k <= 3; ++k)  // the levels a match start reads ("skill4" counts at a win)
            EXPECT_EQ(log.count("\"skill" + std::to_string(k) + "\" " + std::to_string(c.stored)), 1) << k;
        EXPECT_EQ(profile().getInt(keys::numLvlPlayer), INT_MAX);
        if (ObjectRef hero = hostile.world.find("Hero"); hero.exists()) {  // a beaten hero is off the field
            EXPECT_LT(glm::length(hero->position()), 200.0f) << "the hero stays on the field";
        }
    }
}

// The count over the hero is its count in every frame, also after the half-time reward's +20.
TEST(MatchSceneContent, TheBadgeShowsTheCountAfterTheCrowdReward) {
    MatchScene f;
    f.step(3);
    int before = f.leader("Hero").countPet;
    EXPECT_EQ(f.badge("Hero"), std::to_string(before));
    f.world.send(f.world.find("_MainSystem"), "GetRewardCrowd");
    f.step();
    EXPECT_EQ(f.leader("Hero").countPet, before + 20);
    EXPECT_EQ(f.badge("Hero"), std::to_string(before + 20));
}

// No rival wears the hero's skin, and while the catalogue has a skin for every leader no two
// leaders of a match share one, whatever the seed and the hero's own skin.
TEST(MatchSceneContent, EveryLeaderWearsASkinOfItsOwn) {
    for (uint64_t seed : {1, 2, 3, 7, 11, 42, 99, 1234})
        for (int heroSkin : {0, 3, 9}) {
            MatchScene f([&](ProfileStore& p) { p.setInt("curSkin", heroSkin); }, seed);
            f.step(2);
            std::set<int> worn;
            for (ObjectRef r : f.world.findWithTag("MainMinion")) worn.insert(r->get<Controll>()->skinIndex);
            EXPECT_EQ(f.leader("Hero").skinIndex, heroSkin);
            EXPECT_EQ(worn.size(), 10u) << "seed " << seed << " hero skin " << heroSkin;
            EXPECT_EQ(worn.count(-1), 0u);
        }
}

// The result panel says how the match ended, in the player's language.
TEST(MatchSceneContent, TheResultPanelSaysHowTheMatchEndedInEveryLanguage) {
    struct Case {
        const char* language;
        const char* time;
        const char* farmer;
        const char* rival;  // eaten by "Rex"
    };
    const Case cases[] = {
        {"en", "Time's up!", "Caught by a farmer!", "Eaten by Rex!"},
        {"ru", "Время вышло!", "Тебя поймал фермер!", "Тебя съел Rex!"},
        {"ar", "انتهى الوقت!", "أمسك بك المزارع!", "التهمك Rex!"},
        {"fr", "Temps écoulé !", "Attrapé par un fermier !", "Mangé par Rex !"},
        {"pt", "Acabou o tempo!", "Pego por um fazendeiro!", "Devorado por Rex!"},
        {"vi", "Hết giờ!", "Bị nông dân bắt!", "Bị Rex ăn mất!"},
    };
    struct Restore {
        std::string was = device::language();
        ~Restore() { device::setLanguage(was); }
    } restore;
    for (const Case& c : cases)
        for (int how = 0; how < 3; ++how) {
            device::setLanguage(c.language);
            MatchScene f;
            f.step(2);
            ObjectRef ms = f.world.find("_MainSystem");
            if (how == 1) f.world.send(ms, "CaughtByFarmer");
            if (how == 2) f.world.send(ms, "EatenBy", std::string("Rex"));
            f.world.send(ms, "GameFinished");
            ObjectRef panel = f.world.find("EndLevel");
            ASSERT_TRUE(panel.exists());
            ObjectRef label = panel->findChild("t_ending");
            ASSERT_TRUE(label.exists());
            const char* want = how == 0 ? c.time : how == 1 ? c.farmer : c.rival;
            EXPECT_EQ(label->get<TextMesh>()->text, want) << c.language << " ending " << how;
        }
}

// The result panel's gold counts up as its coins land, behind a held match too, and ends on the
// gold the match paid; it never shows gold that has not landed yet.
TEST(MatchSceneContent, TheResultGoldCountsUpAsTheCoinsLand) {
    struct Case {
        int scoreAll, coins;
    };
    for (Case c : {Case{450, 8}, Case{12, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.scoreAll);
        MatchScene f;
        f.step(2);
        f.leader("Hero").scoreAll = c.scoreAll;
        f.world.time().timeScale = 0;  // ended by the clock: the match stays held
        f.world.send(f.world.find("_MainSystem"), "GameFinished");
        int gold = f.world.find("_MainSystem")->get<MainSystem>()->receiveGold;
        ObjectRef label = f.world.find("t_yourCoins");
        ASSERT_TRUE(label.exists());
        auto text = [&] { return std::stoi(label->get<TextMesh>()->text); };
        auto* counter = label->get<CoinCounter>();
        ASSERT_NE(counter, nullptr);
        int flying = 0;
        for (ObjectRef o : f.world.find("EndLevel")->children())
            if (auto* coin = o->get<CoinsEffect>(); coin && o->activeInHierarchy()) ++flying;
        EXPECT_EQ(flying, c.coins);
        EXPECT_EQ(text(), 0);
        int last = 0;
        for (int i = 0; i < 150; ++i) {
            f.step();
            EXPECT_GE(text(), last);
            EXPECT_LE(text(), counter->landed);
            last = text();
        }
        EXPECT_EQ(text(), gold);
        EXPECT_EQ(label->get<AudioSource>()->playCount, c.coins);  // a clink a coin
        EXPECT_EQ(profile().getInt(keys::gold), gold);
    }
}

// The hero's row on the rank board is the player's own wherever it ranks: it is the hero's, it
// wears the frame no other row has, and it shows the nickname ("You" while there is none).
TEST(MatchSceneContent, TheHerosRowIsMarkedAndShowsTheNickname) {
    struct Case {
        const char* nickname;
        const char* shown;
    };
    for (Case c : {Case{"Rex", "Rex"}, Case{"", "You"}, Case{"   ", "You"}}) {
        SCOPED_TRACE(std::string("\"") + c.nickname + "\"");
        MatchScene f([&](ProfileStore& p) { p.setString(keys::Nickname, c.nickname); });
        f.step(2);
        f.leader("Hero").countPet = 0;  // last place: the mark goes with the row
        f.stepSeconds(1.2f);
        ObjectRef row = f.world.find("numHero");
        ASSERT_TRUE(row.exists());
        auto* board = row->parent()->get<guiRankSystem>();
        ASSERT_NE(board, nullptr);
        size_t i = 0;
        while (i < board->unitsGUI.size() && board->unitsGUI[i] != row) ++i;
        ASSERT_LT(i, board->units.size());
        EXPECT_EQ(board->units[i], f.world.find("Hero"));
        EXPECT_LT(row->localPosition().y, -0.4f);  // not first
        EXPECT_EQ(row->findChild("name")->get<TextMesh>()->text, c.shown);
        ASSERT_TRUE(row->findChild("heroFrame").exists());
        EXPECT_TRUE(row->findChild("heroFrame")->activeInHierarchy());
        for (ObjectRef other : board->unitsGUI)
            if (other.exists() && other != row) {
                EXPECT_FALSE(other->findChild("heroFrame").exists());
            }
    }
}
