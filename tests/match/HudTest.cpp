// The match display and camera: camera follow, bot companions, labels, bars and effects.
//
// Index of this file (search for "[SECTION]"):
//   camera
//   bot distance switch
//   pointer arrow
//   bot names
//   floating label
//   pet-count box
//   score bar
//   text layer
//   effect dispatcher
//   coin
//   spinner
//   what the arrow tells of its bot
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "HudFixture.h"
#include "ParamNames.h"
#include "match/CameraMovement.h"
#include "match/CoinsEffect.h"
#include "match/CountPetsBox.h"
#include "match/Names.h"
#include "match/OnTextLayer.h"
#include "match/ParticlesBase.h"
#include "match/Rotate.h"
#include "match/Shkala.h"
#include "match/textCountPet.h"
#include "scene/MeshRenderer.h"
#include "scene/TextMesh.h"
#include "services/CoinCounter.h"

using namespace pp;
using test::HudScene;
using test::LogCapture;
using test::WorldFixture;

namespace {

void expectVec(vec3 a, vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

bool finite(quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// ----- [SECTION] camera

TEST(CameraMovementTest, GlidesTowardsHeroOffsetAndStaysWhenHeroIsGone) {
    // The camera starts at the origin and aims for hero plus offset: (10, 0, 5) + (0, 18, -15.5) =
    // (10, 18, -10.5). The rotation is kept for comparison, because following may change only the
    // position.
    WorldFixture f;
    ObjectRef hero, cam;
    {
        SceneBuilder b(f.world);
        hero = b.object("Hero").at({10, 0, 5});
        cam = b.object("Main Camera").rot({50, 0, 0}).add<CameraMovement>([](CameraMovement& c) { c.speed = 6; });
    }
    quat rot = f.obj(cam).rotation();
    f.step();  // fraction 6/60 = 0.1 of the way to (10, 18, -10.5)
    expectVec(f.obj(cam).position(), vec3(1, 1.8f, -1.05f));
    f.stepSeconds(10);
    expectVec(f.obj(cam).position(), vec3(10, 18, -10.5f));
    EXPECT_EQ(f.obj(cam).rotation(), rot);

    // Destruction takes effect at the end of a frame, so one step passes before the camera is
    // moved by hand. Five more frames must then leave it where it was put.
    f.world.destroy(hero);
    f.step();
    f.obj(cam).setPosition({1, 2, 3});
    f.step(5);
    expectVec(f.obj(cam).position(), vec3(1, 2, 3));
}

TEST(CameraMovementTest, LongFrameDoesNotOvershoot) {
    // At speed 100 the raw fraction is 100/60, about 1.67, which would carry the camera to a
    // height of 30 instead of 18. Reaching the offset in one frame shows that the fraction is
    // capped at 1.
    WorldFixture f;
    ObjectRef cam;
    {
        SceneBuilder b(f.world);
        b.object("Hero");
        cam = b.object("Main Camera").add<CameraMovement>([](CameraMovement& c) { c.speed = 100; });
    }
    f.step();
    expectVec(f.obj(cam).position(), CameraMovement::kOffset);
}

// ----- [SECTION] bot distance switch

struct SwitchCase {
    const char* name;
    bool activ;
    float distance;
    bool expActiv;
    const char* expTag;
    bool refill;
    int expActivePets;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
    ::pp::test::printFields(os, c.name, c.activ, c.distance, c.expActiv, c.expTag, c.refill, c.expActivePets);
}

class BotSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(BotSwitchTest, DistanceSwitch) {
    const SwitchCase& c = GetParam();
    HudScene s;
    s.build({c.distance, 0, 0});
    s.botc().timer = 10;  // past the start-up delay
    s.botc().activ = c.activ;
    // A marker value: a refill sets it to 0, so a 7 that survives proves that no refill was
    // started.
    s.leader().countPetTemp = 7;
    s.step();
    EXPECT_EQ(s.botc().activ, c.expActiv);
    EXPECT_EQ(s.obj(s.bot).tag(), c.expTag);
    EXPECT_EQ(s.leader().CreateMinionUpd, c.refill);
    EXPECT_EQ(s.leader().countPetTemp, c.refill ? 0 : 7);
    EXPECT_EQ(s.activePets(), c.expActivePets);
}

// The limits for entering and leaving differ, so a bot near the edge does not flicker: 23 switches
// in, 24 does not, and 25 keeps whichever state the bot had. Leaving at 30 clears the tag and
// turns the pets off, but a bot that was out already is not touched and keeps its tag and three
// pets.
INSTANTIATE_TEST_SUITE_P(Bot, BotSwitchTest,
                         ::testing::Values(SwitchCase{"InAt23", false, 23, true, "MainMinion", true, 3},
                                           SwitchCase{"StaysOutAt24", false, 24, false, "MainMinion", false, 3},
                                           SwitchCase{"KeepsOutAt25", false, 25, false, "MainMinion", false, 3},
                                           SwitchCase{"KeepsInAt25", true, 25, true, "MainMinion", false, 3},
                                           SwitchCase{"StaysInAt26", true, 26, true, "MainMinion", false, 3},
                                           SwitchCase{"OutAt30", true, 30, false, "Untagged", false, 0},
                                           SwitchCase{"FarAtFirstTestLeftAsCreated", false, 30, false, "MainMinion",
                                                      false, 3}),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

// Runs both switches on one bot, so the way in starts from what the way out left behind: no tag
// and no active pets. The second position lies on the z axis, which shows that distance is not
// taken from x alone.
TEST(BotTest, OutAt30ThenBackInAt23RestartsRefill) {
    HudScene s;
    s.build({30, 0, 0});
    s.botc().timer = 10;
    s.botc().activ = true;
    s.step();
    ASSERT_EQ(s.obj(s.bot).tag(), "Untagged");
    ASSERT_EQ(s.activePets(), 0);
    s.obj(s.bot).setPosition({0, 0, 23});
    s.step();
    EXPECT_TRUE(s.botc().activ);
    EXPECT_EQ(s.obj(s.bot).tag(), "MainMinion");
    EXPECT_TRUE(s.leader().CreateMinionUpd);
    EXPECT_EQ(s.leader().countPetTemp, 0);
}

TEST(BotTest, WaitsForStartDelayAndIgnoresMissingHero) {
    HudScene s;
    s.build({5, 0, 0});
    EXPECT_GE(s.botc().timer, -0.74f);
    EXPECT_LE(s.botc().timer, 1.43f);
    s.botc().timer = 2.0f;
    s.step(15);  // 2.25
    EXPECT_FALSE(s.botc().activ);
    s.step(5);  // 2.33
    EXPECT_TRUE(s.botc().activ);

    HudScene g;
    g.build({5, 0, 0});
    // The first step lets the hero disappear. After that even the timer stands still at exactly
    // 10, so without a hero the bot leaves its update before counting.
    g.world.destroy(g.hero);
    g.step();
    g.botc().timer = 10;
    g.step();
    EXPECT_FALSE(g.botc().activ);
    EXPECT_EQ(g.botc().timer, 10);
}

TEST(BotTest, ClonesArrowAndPointsItAtTheBot) {
    HudScene s;
    s.build({10, 0, 0});
    s.step();
    ArrowGUI* a = s.arrow();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Bot, s.bot);
    EXPECT_TRUE(s.obj(s.arrowRoot()).activeSelf());  // the template itself is kept inactive
}

TEST(BotTest, MissingArrowTemplateOrLeaderOnlyLogs) {
    LogCapture log;
    WorldFixture f;
    ObjectRef bot;
    {
        SceneBuilder b(f.world);
        b.object("Hero");
        bot = b.object("Lonely").add<Bot>();
    }
    f.obj(bot).get<Bot>()->timer = 10;
    f.step();
    EXPECT_EQ(log.count("no arrow template"), 1);
    EXPECT_EQ(log.count("has no Controll"), 1);
    // No tag was given at build, so the tag shows that the bot still switched in beside the hero
    // although it has no leader to refill.
    EXPECT_EQ(f.obj(bot).tag(), "MainMinion");
}

// ----- [SECTION] pointer arrow

TEST(ArrowGUITest, SetUpOnCameraAndHeroWithColourDrawnRedGreenBlue) {
    HudScene s;
    s.build({10, 0, 0});
    // A copy of the generator, so the draws below repeat the world's sequence without using it up.
    // It has to be taken before the frame in which the arrow draws.
    Random predict = s.world.random();  // the arrow's start draws come next
    s.step();
    ArrowGUI* a = s.arrow();
    ASSERT_NE(a, nullptr);
    float timer = predict.range(-0.99f, 1.12f);
    // Declarators in one statement are evaluated from left to right, so red, green and blue are
    // drawn in that order; as function arguments their order would be unspecified.
    float r = predict.range(0.01f, 0.79f), g = predict.range(0.01f, 0.79f), b = predict.range(0.01f, 0.79f);
    // The arrow has already counted one frame by now, hence the added dt.
    EXPECT_NEAR(a->timer, timer + s.dt, 1e-5f);
    // Sprite and pets get the same colour and differ only in alpha, 0.82 against 0.7. The draws
    // repeat exactly, so the colours are compared without a tolerance.
    EXPECT_EQ(s.obj(a->sprite).get<SpriteRenderer>()->color, (Color{r, g, b, 0.82f}));
    auto* probe = s.obj(s.bot).get<test::ColorProbe>();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->got, (Color{r, g, b, 0.7f}));

    EXPECT_EQ(s.obj(a->metka).parent(), s.hero);
    EXPECT_EQ(s.obj(s.arrowRoot()).localRotation(), quat(1, 0, 0, 0));
    expectVec(s.obj(s.arrowRoot()).position(), s.obj(s.cam).position());
}

// The arrow shows only for a bot outside the visible screen: beside the hero, a landscape
// screen still shows a bot that a portrait one does not.
struct HideCase {
    // expLocal is the arrow root's place under the camera: zero when shown, 999 up when hidden.
    float width, height;  // the screen
    float distance;
    vec3 expLocal;
};
void PrintTo(const HideCase& c, std::ostream* os) {
    ::pp::test::printFields(os, c.width, c.height, c.distance, c.expLocal);
}

class ArrowGUIHideTest : public ::testing::TestWithParam<HideCase> {};

TEST_P(ArrowGUIHideTest, HiddenWhileTheBotIsOnScreen) {
    HudScene s;
    // The screen is set before the first frame because the visible area depends on its shape. At
    // distance 12 a 720x1280 screen shows the arrow, while 1280x720 still has the bot in view and
    // hides it.
    s.world.setScreenSize({GetParam().width, GetParam().height});
    s.build({GetParam().distance, 0, 0});
    s.step();
    s.arrow()->timer = 10;
    s.step();
    expectVec(s.obj(s.arrowRoot()).localPosition(), GetParam().expLocal);
}

INSTANTIATE_TEST_SUITE_P(ArrowGUI, ArrowGUIHideTest,
                         ::testing::Values(HideCase{720, 1280, 6, {0, 999, 0}}, HideCase{720, 1280, 12, {0, 0, 0}},
                                           HideCase{720, 1280, 30, {0, 0, 0}}, HideCase{1280, 720, 6, {0, 999, 0}},
                                           HideCase{1280, 720, 12, {0, 999, 0}}, HideCase{1280, 720, 30, {0, 0, 0}}),
                         ::pp::test::CaseName());

TEST(ArrowGUITest, NotHiddenBeforeStartDelay) {
    HudScene s;
    s.build({3, 0, 0});
    s.step();
    // A bot 3 away is well inside the screen, yet a timer that is still negative after the frame
    // keeps the arrow in its place.
    s.arrow()->timer = -5;
    s.step();
    expectVec(s.obj(s.arrowRoot()).localPosition(), vec3(0));
}

// expRoll is in degrees about the arrow's z axis: a bot to the right gives -90, one to the left
// 90, one straight ahead 0.
struct TurnCase {
    vec3 botPos;
    float expRoll;
};
void PrintTo(const TurnCase& c, std::ostream* os) { ::pp::test::printFields(os, c.botPos, c.expRoll); }

class ArrowGUITurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ArrowGUITurnTest, TurnsOnScreenTowardsBot) {
    HudScene s;
    s.build(GetParam().botPos);
    s.step(2);
    quat got = s.obj(s.obj(s.arrowRoot()).child(0)).localRotation();
    ASSERT_TRUE(finite(got));
    quat want = eulerDegrees({0, 0, GetParam().expRoll});
    // q and -q are the same rotation, so the absolute dot product is compared: 1 means equal,
    // whatever the sign.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(ArrowGUI, ArrowGUITurnTest,
                         ::testing::Values(TurnCase{{0, 0, 10}, 0}, TurnCase{{10, 0, 0}, -90},
                                           TurnCase{{-10, 0, 0}, 90}, TurnCase{{0, 0, 0}, 0}),
                         ::pp::test::CaseName());  // same place: facing kept, no NaN

TEST(ArrowGUITest, RemovedTheFrameAfterItsBotIsGone) {
    HudScene s;
    s.build({10, 0, 0});
    s.step();
    ObjectRef root = s.arrowRoot();
    ObjectRef metka = s.arrow()->metka;
    s.world.destroy(s.bot);
    s.step();  // the bot goes at the end of this frame
    EXPECT_TRUE(root.exists());
    s.step();
    EXPECT_FALSE(root.exists());
    EXPECT_TRUE(metka.exists());  // the marker stays on the hero
}

TEST(ArrowGUITest, StopsWhenHeroIsGone) {
    HudScene s;
    s.build({10, 0, 0});
    s.step();
    ObjectRef root = s.arrowRoot();
    ObjectRef arrowObj = s.obj(root).child(0);
    quat before = s.obj(arrowObj).localRotation();
    s.world.destroy(s.hero);
    s.step();
    // The bot moves to the other side and then goes, which would otherwise turn the arrow by half
    // a circle and remove it. Without a hero neither happens.
    s.obj(s.bot).setPosition({-10, 0, 0});
    s.world.destroy(s.bot);
    s.step(3);
    EXPECT_TRUE(root.exists());
    EXPECT_EQ(s.obj(arrowObj).localRotation(), before);
}

TEST(ArrowGUITest, TemplateStaysInert) {
    HudScene s;
    // Built without a bot, so nothing gives the arrow a target. Even when made active, it must not
    // move its marker to the hero or attach itself to the camera.
    s.build({}, false);
    s.obj(s.arrowTemplate).setActive(true);
    s.step(5);
    ASSERT_TRUE(s.arrowTemplate.exists());
    EXPECT_EQ(s.obj(s.hero).childCount(), 0);
    EXPECT_EQ(s.obj(s.cam).childCount(), 0);
}

// ----- [SECTION] bot names

struct SplitCase {
    const char* text;
    std::vector<std::string> entries;
};
void PrintTo(const SplitCase& c, std::ostream* os) { ::pp::test::printFields(os, c.text, c.entries); }

class NamesSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Entries are kept as written, but one that is empty or only blanks is never a bot's name.
TEST_P(NamesSplitTest, EntriesKeptExactlyBlankOnesSkipped) {
    // The list is static and stays set between tests, so a test that depends on it sets its own.
    Names::setNameList(GetParam().text);
    EXPECT_EQ(Names::nameList(), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Names, NamesSplitTest,
                         ::testing::Values(SplitCase{"Bomber,Cobra", {"Bomber", "Cobra"}},
                                           SplitCase{"a,,b", {"a", "b"}}, SplitCase{"a,  ,c", {"a", "c"}},
                                           SplitCase{" Dragon,Zombie ", {" Dragon", "Zombie "}},
                                           SplitCase{"Zoë,Ranger,", {"Zoë", "Ranger"}}, SplitCase{"", {}},
                                           SplitCase{" , ,x", {"x"}}),
                         ::pp::test::CaseName());

// Builds a bot in a world with a known seed and returns the name it got. A non-null predicted
// receives the generator as it was before the bot was built, so the caller can repeat its draws.
// The name is returned by value because the world ends with the function.
std::string nameWithSeed(uint64_t seed, Random* predicted) {
    WorldFixture f;
    f.world.random().reseed(seed);
    if (predicted) *predicted = f.world.random();
    ObjectRef bot;
    {
        SceneBuilder b(f.world);
        bot = b.object("Bot1").add<Names>().add<Controll>(HudScene::quietLeader);
    }
    f.step();
    EXPECT_EQ(f.obj(bot).get<Names>(), nullptr);  // removed after use
    return f.obj(bot).get<Controll>()->names;
}

TEST(NamesTest, PicksFromListOrPlayerNumber) {
    Names::setNameList(" Bomber,, ,Cobra,Zoë");
    const auto& list = Names::nameList();
    std::set<std::string> seen;
    int players = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Random r;
        std::string got = nameWithSeed(seed, &r);
        // The first draw decides the kind: range includes both ends, so 0 comes up about once in
        // five and gives a player number, while 1 to 4 give a name from the list. 200 seeds are
        // enough to meet each name and the number form.
        int k = r.range(0, 4);
        std::string want = k != 0 ? list[size_t(r.range(0, int(list.size()) - 1))]
                                  : "Player" + std::to_string(r.range(Names::kPlayerMin, Names::kPlayerMax));
        ASSERT_EQ(got, want) << "seed " << seed;
        if (got.rfind("Player", 0) == 0) {
            ++players;
            // Six is the length of "Player". stoi stops at the first character that is no digit,
            // so a text such as Player12,345 would come back as Player12 and fail the comparison.
            int n = std::stoi(got.substr(6));
            EXPECT_GE(n, 1131);
            EXPECT_LE(n, 98339);
            EXPECT_EQ(got, "Player" + std::to_string(n));  // no separator, no leading zeros
        } else {
            seen.insert(got);
        }
    }
    EXPECT_GT(players, 0);
    EXPECT_EQ(seen, (std::set<std::string>{" Bomber", "Cobra", "Zoë"}));
}

TEST(NamesTest, WithoutLeaderOnlyLogs) {
    LogCapture log;
    WorldFixture f;
    ObjectRef o;
    {
        SceneBuilder b(f.world);
        o = b.object("Bot1").add<Names>();
    }
    f.step();
    EXPECT_EQ(log.count("has no Controll"), 1);
    EXPECT_EQ(f.obj(o).get<Names>(), nullptr);
}

// ----- [SECTION] floating label

struct LabelScene : WorldFixture {
    // A template label in green, a colour that the orange fade cannot be mistaken for. Frames of
    // 0.05 s let the tests stop close to the label's limits.
    ObjectRef templ;
    LabelScene() {
        dt = 0.05f;
        SceneBuilder b(world);
        templ = b.object("textCountPet")
                    .add<TextMesh>([](TextMesh& t) {
                        t.color = Color{0, 1, 0, 1};
                    })
                    .add<textCountPet>();
    }
    TextMesh& text(ObjectRef r) { return *obj(r).get<TextMesh>(); }
};

TEST(textCountPetTest, ShowsThenFadesOrangeAndEnds) {
    LabelScene s;
    ObjectRef label = s.world.clone(s.templ, {1, 2, 3}, s.obj(s.templ).rotation());
    s.world.send(label, "startText", std::string("+1"));
    EXPECT_EQ(s.text(label).text, "+1");
    s.step(4);  // 0.2 s: still the colour it was made with
    EXPECT_EQ(s.text(label).color, (Color{0, 1, 0, 1}));
    // The label lives about 1.3 s: 16 frames make 0.8 s, so 0.5 s remains and the alpha is 0.5.
    // The later checks at 1.25 s and 1.4 s lie on both sides of the end, so rounding in the sum of
    // frames cannot decide them.
    s.step(12);  // 0.8 s: 0.5 s left
    Color c = s.text(label).color;
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0.7f);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    s.step(9);  // 1.25 s
    EXPECT_TRUE(label.exists());
    s.step(3);  // 1.4 s
    EXPECT_FALSE(label.exists());
}

TEST(textCountPetTest, TemplateWithoutTextNeverEnds) {
    LabelScene s;
    s.step(100);
    ASSERT_TRUE(s.templ.exists());
    EXPECT_EQ(s.text(s.templ).color, (Color{0, 1, 0, 1}));
}

// ----- [SECTION] pet-count box

TEST(CountPetsBoxTest, EndsWithItsLeader) {
    WorldFixture f;
    ObjectRef leader, box;
    {
        SceneBuilder b(f.world);
        leader = b.object("Hero");
        box = b.object("countPetsBox", leader).add<CountPetsBox>();
    }
    // Main is taken from the parent at creation, before the first frame, so the link outlasts the
    // detaching below.
    EXPECT_EQ(f.obj(box).get<CountPetsBox>()->Main, leader);
    f.obj(box).setParent({});  // the leader detaches it and carries it along
    f.step(3);
    EXPECT_TRUE(box.exists());
    f.world.destroy(leader);
    f.step();
    EXPECT_TRUE(box.exists());
    f.step();
    EXPECT_FALSE(box.exists());
}

// ----- [SECTION] score bar

TEST(ShkalaTest, EasesTowardsScoreAndRestartsOnNewScore) {
    WorldFixture f;
    ObjectRef bar;
    {
        SceneBuilder b(f.world);
        bar = b.object("bar").add<Shkala>();
    }
    Shkala& s = *f.obj(bar).get<Shkala>();
    // The bar's target is a hundredth of the score, used as scale along x: 250 gives 2.5.
    s.SetScore(250);
    EXPECT_FLOAT_EQ(s.fixS, 2.5f);
    f.stepSeconds(2.9f);
    EXPECT_NEAR(f.obj(bar).localScale().x, 2.5f, 1e-3f);

    // Coming at 2.9 s, the new score resets the timer. Without that only 0.1 s of easing would be
    // left to get from 2.5 to 1.
    s.SetScore(100);  // within 3 s: easing starts again
    EXPECT_EQ(s.timer, 0);
    f.stepSeconds(2.5f);
    expectVec(f.obj(bar).localScale(), vec3(1, 1, 1), 1e-3f);

    f.stepSeconds(1);  // past 3 s: holds
    f.obj(bar).setLocalScale({0.3f, 1, 1});
    f.step(10);
    EXPECT_FLOAT_EQ(f.obj(bar).localScale().x, 0.3f);
}

// ----- [SECTION] text layer

struct LayerCase {
    // mesh picks which renderer the object carries. An order of 0 counts as not set and gives 600;
    // 5 is used as it is.
    int order;
    int expected;
    bool mesh;
};
void PrintTo(const LayerCase& c, std::ostream* os) { ::pp::test::printFields(os, c.order, c.expected, c.mesh); }

class OnTextLayerTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(OnTextLayerTest, SortingOrder) {
    WorldFixture f;
    ObjectRef o;
    {
        SceneBuilder b(f.world);
        auto ob = b.object("t_label");
        if (GetParam().mesh)
            ob.add<MeshRenderer>();
        else
            ob.add<TextMesh>();
        ob.add<OnTextLayer>([&](OnTextLayer& l) { l.Order = GetParam().order; });
        o = ob;
    }
    f.step();
    Renderer* r = GetParam().mesh ? static_cast<Renderer*>(f.obj(o).get<MeshRenderer>()) : f.obj(o).get<TextMesh>();
    EXPECT_EQ(r->sortingOrder, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(OnTextLayer, OnTextLayerTest,
                         ::testing::Values(LayerCase{0, 600, true}, LayerCase{5, 5, true}, LayerCase{0, 600, false}),
                         ::pp::test::CaseName());

// ----- [SECTION] effect dispatcher

TEST(ParticlesBaseTest, ParentAppliesToOneCloneOnly) {
    WorldFixture f;
    ObjectRef sys, fx0, fx1, holder;
    {
        SceneBuilder b(f.world);
        fx0 = b.object("fx0");
        fx1 = b.object("fx1").rot({0, 45, 0});
        holder = b.object("holder").at({5, 0, 0});
        sys = b.object("_MainSystem").add<ParticlesBase>([&](ParticlesBase& p) { p.particles = {fx0, fx1}; });
    }
    size_t before = f.obj(holder).children().size();
    f.world.send(sys, "SetParent", holder);
    // The position is in world space: the clone lands at (1, 0.5, 2) although its parent stands at
    // x = 5. Its turn comes from the template.
    f.world.send(sys, "SetPos", vec3(1, 0.5f, 2));
    f.world.send(sys, "ClonePart", 1);
    ASSERT_EQ(f.obj(holder).children().size(), before + 1);
    ObjectRef first = f.obj(holder).children().back();
    expectVec(f.obj(first).position(), vec3(1, 0.5f, 2));
    EXPECT_NEAR(yawDegrees(f.obj(first).rotation()), 45, 1e-3f);
    EXPECT_EQ(f.obj(first).name(), "fx1");

    // No SetParent before this clone: the world gains an object and the holder does not, because
    // the first ClonePart used the parent up.
    size_t count = f.world.objectCount();
    f.world.send(sys, "ClonePart", 1);
    EXPECT_EQ(f.world.objectCount(), count + 1);
    EXPECT_EQ(f.obj(holder).children().size(), before + 1);
    EXPECT_TRUE(f.obj(sys).get<ParticlesBase>()->paren.isNone());
}

TEST(ParticlesBaseTest, BadIndexOnlyLogsAndClearsParent) {
    LogCapture log;
    WorldFixture f;
    ObjectRef sys;
    {
        SceneBuilder b(f.world);
        sys = b.object("_MainSystem").add<ParticlesBase>();
    }
    size_t count = f.world.objectCount();
    // The effect list is empty, so both 1 and -1 are out of range. The parent is dropped all the
    // same, or it would be applied to the next effect that works.
    f.world.send(sys, "SetParent", sys);
    f.world.send(sys, "ClonePart", 1);
    f.world.send(sys, "ClonePart", -1);
    EXPECT_EQ(f.world.objectCount(), count);
    EXPECT_EQ(log.count("no effect template"), 2);
    EXPECT_TRUE(f.obj(sys).get<ParticlesBase>()->paren.isNone());
}

// ----- [SECTION] coin

struct CoinScene : WorldFixture {
    ObjectRef coin;
    Random predict;
    void build(bool withTarget) {
        dt = 0.01f;
        SceneBuilder b(world);
        // The target has to stand before the coin, which looks it up while being created. The
        // generator is copied between the two because the coin also draws then.
        if (withTarget) b.object("GoldIco").at({10, 0, 0});
        predict = world.random();
        coin = b.object("coin").add<CoinsEffect>([](CoinsEffect& c) { c.targetName = "GoldIco"; });
    }
};

TEST(CoinsEffectTest, WaitsFliesToTargetAndEnds) {
    CoinScene s;
    s.build(true);
    float x = s.predict.range(-0.09f, 0.09f), y = s.predict.range(-0.09f, 0.09f);
    float wait = s.predict.range(0.0f, 0.5f);
    expectVec(s.obj(s.coin).position(), vec3(x, y, 0));
    EXPECT_FLOAT_EQ(s.obj(s.coin).get<CoinsEffect>()->timer, wait);

    int frames = 0;
    float startX = s.obj(s.coin).position().x;
    bool moved = false;
    while (s.coin.exists() && frames < 1000) {
        s.step();
        ++frames;
        if (s.coin.exists() && s.obj(s.coin).position().x > startX) moved = true;
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(frames * s.dt, wait + 1.5f, 0.02f);
}

TEST(CoinsEffectTest, MissingTargetStaysAndEnds) {
    LogCapture log;
    CoinScene s;
    s.build(false);
    EXPECT_EQ(log.count("GoldIco"), 1);
    vec3 p = s.obj(s.coin).position();
    // The life lies between 1.5 and 2.0 s, depending on the wait. So the coin must still be there
    // at 1.4 s and gone at 2.1 s, whatever was drawn.
    s.stepSeconds(1.4f);
    ASSERT_TRUE(s.coin.exists());
    EXPECT_EQ(s.obj(s.coin).position(), p);
    s.stepSeconds(0.7f);
    EXPECT_FALSE(s.coin.exists());
}

// A coin lands in a counter most of the way there, held match or not, and shrinks away
// instead of covering the number.
TEST(CoinsEffectTest, LandsInTheCounterAndShrinksAway) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        CoinScene s;
        s.build(true);
        ObjectRef target = s.world.find("GoldIco");
        s.obj(target).add<TextMesh>();
        CoinCounter* counter = &s.obj(target).add<CoinCounter>();
        counter->show(0);
        counter->send(30, 1);
        // With a scale of 0, as in a held match, the coin still flies and lands, since it counts
        // unscaled time.
        s.world.time().timeScale = scale;
        float startDistance = 10;
        while (s.coin.exists() && !s.obj(s.coin).get<CoinsEffect>()->landed()) s.step();
        ASSERT_TRUE(s.coin.exists());
        EXPECT_EQ(counter->landed, 30);
        float d = glm::distance(s.obj(s.coin).position(), s.obj(target).position());
        // The margin of 0.2 covers the coin's start up to 0.09 off the origin on each axis and the
        // way it moves within one frame.
        EXPECT_LT(d, CoinsEffect::kLandAt * startDistance + 0.2f);
        EXPECT_GT(d, 0.5f);  // well before it would sit on the number
        s.stepSeconds(CoinsEffect::kShrinkTime + 0.05f);
        ASSERT_TRUE(s.coin.exists());
        // Shrinking ends at exactly zero while the object lives on; it goes later, and the 30 must
        // not be added a second time.
        EXPECT_EQ(s.obj(s.coin).localScale(), vec3(0));
        s.stepSeconds(1.6f);
        EXPECT_FALSE(s.coin.exists());
        EXPECT_EQ(counter->landed, 30);
    }
}

// ----- [SECTION] spinner

TEST(RotateTest, SpinsAtRate) {
    WorldFixture f;
    ObjectRef o;
    {
        SceneBuilder b(f.world);
        o = b.object("coin").add<Rotate>([](Rotate& r) { r.rotRate = {0, 90, 0}; });
    }
    f.stepSeconds(0.5f);
    EXPECT_NEAR(yawDegrees(f.obj(o).rotation()), 45, 0.01f);
}

}  // namespace

// ----- [SECTION] what the arrow tells of its bot

// The badge shows the bot's crowd; the arrow beats red while the bot is bigger than the hero or
// shielded, and keeps its crowd colour otherwise.
struct DangerCase {
    int heroCount, botCount;
    float botShield;
    bool threat;
};
void PrintTo(const DangerCase& c, std::ostream* os) {
    ::pp::test::printFields(os, c.heroCount, c.botCount, c.botShield, c.threat);
}
class ArrowDangerTest : public ::testing::TestWithParam<DangerCase> {};

TEST_P(ArrowDangerTest, BadgeAndRedBeatFollowTheBotsCrowd) {
    const DangerCase& k = GetParam();
    HudScene s;
    s.build({0, 0, 30});
    Controll& hero = s.obj(s.hero).add<Controll>();
    test::HudScene::quietLeader(hero);
    hero.bot = false;
    hero.countPet = k.heroCount;
    s.step();
    Color crowd = s.obj(s.arrow()->sprite).get<SpriteRenderer>()->color;
    s.leader().countPet = k.botCount;
    s.leader().iShield = k.botShield;
    s.step();
    ArrowGUI* a = s.arrow();
    EXPECT_EQ(a->threat, k.threat);
    EXPECT_EQ(a->shownCount, k.botCount);
    EXPECT_EQ(s.obj(s.obj(a->badge).findChild("count")).get<TextMesh>()->text, std::to_string(k.botCount));
    Color now = s.obj(a->sprite).get<SpriteRenderer>()->color;
    if (k.threat) {
        EXPECT_GT(now.r, 0.85f);
        EXPECT_LT(now.g, 0.5f);
    } else {
        EXPECT_EQ(now, crowd);
    }
}

INSTANTIATE_TEST_SUITE_P(ArrowGUI, ArrowDangerTest,
                         ::testing::Values(DangerCase{10, 11, -999, true}, DangerCase{10, 10, -999, false},
                                           DangerCase{10, 3, -999, false}, DangerCase{10, 3, 4, true},
                                           DangerCase{0, 0, -999, false}),
                         ::pp::test::CaseName());

// Arrows closer than the gap spread evenly about their mean, in their own order; groups that
// would then crowd each other merge; lone arrows keep their bearing.
struct FanCase {
    std::vector<float> aims, want;
};
void PrintTo(const FanCase& c, std::ostream* os) { ::pp::test::printFields(os, c.aims, c.want); }
class ArrowFanTest : public ::testing::TestWithParam<FanCase> {};

TEST_P(ArrowFanTest, CrowdedArrowsSpreadIntoAFan) {
    std::vector<float> got = ArrowGUI::fan(GetParam().aims, 14);
    ASSERT_EQ(got.size(), GetParam().want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], GetParam().want[i], 1e-3f) << i;
}

INSTANTIATE_TEST_SUITE_P(ArrowGUI, ArrowFanTest,
                         ::testing::Values(FanCase{{0, 90}, {0, 90}}, FanCase{{0, 5}, {-4.5f, 9.5f}},
                                           FanCase{{20, 10}, {22, 8}}, FanCase{{10, 12, 14}, {-2, 12, 26}},
                                           FanCase{{0, 10, 30}, {-2, 12, 30}},
                                           FanCase{{0, 10, 25}, {-2.333f, 11.667f, 25.667f}},
                                           FanCase{{-170, 100, 104}, {190, 95, 109}},
                                           FanCase{{355, 3, 180}, {352, 366, 180}}),
                         ::pp::test::CaseName());

// In the scene: two bots off the screen in nearly the same direction get arrows a fan apart.
TEST(ArrowGUITest, ArrowsOfBotsSideBySideFanOut) {
    HudScene s;
    s.build({30, 0, 1});
    {
        SceneBuilder b(s.world);
        ObjectRef templ = s.arrowTemplate;
        b.object("Bot2")
            .tag("MainMinion")
            .at({30, 0, -1})
            .add<Controll>(test::HudScene::quietLeader)
            .add<Bot>([=](Bot& c) { c.Arrow = templ; });
    }
    s.step();
    std::vector<ArrowGUI*> arrows;
    for (ObjectRef r : s.obj(s.cam).children()) {
        if (auto* a = s.obj(s.obj(r).child(0)).get<ArrowGUI>()) arrows.push_back(a);
    }
    ASSERT_EQ(arrows.size(), 2u);
    for (ArrowGUI* a : arrows) a->timer = 10;
    s.step(2);
    EXPECT_NEAR(std::abs(arrows[0]->aim - arrows[1]->aim), 3.8f, 0.2f);
    EXPECT_NEAR(std::abs(arrows[0]->shownAngle - arrows[1]->shownAngle), ArrowGUI::kFanGap, 1e-3f);
}
