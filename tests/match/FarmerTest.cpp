#include <gtest/gtest.h>

#include <cmath>

#include "../scene/SceneTestUtil.h"
#include "ParamNames.h"
#include "match/Controll.h"
#include "match/Farmer.h"
#include "match/Minion.h"
#include "scene/AudioSource.h"
#include "scene/Camera.h"
#include "scene/CircleCollider.h"
#include "scene/MeshRenderer.h"
#include "scene/Rigidbody.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

// Stand-in for "_MainSystem": the effect dispatcher's messages and a match end that creates the
// result panel "EndLevel" and reports, as the match controller does.
struct MainProbe : ComponentOf<MainProbe> {
    static constexpr const char* kName = "MainProbe";
    static void messages(MessageTable& t) {
        t.on("SetPos", &MainProbe::SetPos);
        t.on("ClonePart", &MainProbe::ClonePart);
        t.on("GameFinished", &MainProbe::GameFinished);
    }
    // One list for all three messages in order of arrival, so a test can check their sequence as
    // well as their number. `at` grows only with SetPos, so at[0] belongs to the first effect.
    std::vector<std::string> journal;
    std::vector<vec3> at;
    void SetPos(vec3 p) {
        journal.push_back("SetPos");
        at.push_back(p);
    }
    void ClonePart(int i) { journal.push_back("ClonePart" + std::to_string(i)); }
    void GameFinished() {
        journal.push_back("GameFinished");
        // Reported while the message is being handled, so this event comes before anything the
        // farmer reports after sending GameFinished.
        analytics::report("level_finish");
        // The panel starts out playing, so finding it silent later proves that the catch stopped
        // it.
        world().create("EndLevel")->add<AudioSource>().play();
    }
};

struct FarmerFixture : test::WorldFixture {
    ObjectRef cam, main, hero, bot, pet, farmer, alert, defeat, music;
    FarmerFixture(vec3 heroAt = {0, 0, 40}, float speedRotate = 0, bool notTurnAtk = false) {
        // Events are collected outside the fixture, so those of an earlier test would otherwise be
        // counted here.
        analytics::clearTapped();
        SceneBuilder b(world);
        cam = addMainCamera({300, 0, -10});  // looking elsewhere
        main = b.object("_MainSystem").add<MainProbe>();
        defeat = b.object("DefeatSound").add<AudioSource>();
        // Already playing, so a test can see the catch stop it.
        music = b.object("Music").add<AudioSource>([](AudioSource& a) { a.playing = true; });
        hero = b.object("Hero")
                   .tag("MainMinion")
                   .at(heroAt)
                   .add<Controll>([](Controll& c) {
                       c.clonned = true;
                       // Switching the component off stops its own updates, but the farmer can
                       // still find it and read or change its fields on contact.
                       c.enabled = false;
                   })
                   .add<CircleCollider>()
                   .add<Rigidbody>();
        bot = b.object("2Bot")
                  .tag("MainMinion")
                  .at({-40, 0, 0})
                  .add<Controll>([](Controll& c) {
                      c.clonned = true;
                      c.enabled = false;
                      c.bot = true;
                      c.countPet = 3;
                  })
                  .add<CircleCollider>()
                  .add<Rigidbody>();
        pet = b.object("2BotMinion")
                  .tag("Minion")
                  .at({40, 0, 0})
                  .add<Minion>([](Minion& m) { m.enabled = false; })
                  .add<CircleCollider>()
                  .add<Rigidbody>([](Rigidbody& r) { r.mass = 0.1f; });
        ObjectBuilder fb =
            b.object("farmer").at({0, 0, 5}).add<MeshRenderer>().add<CircleCollider>().add<AudioSource>();
        // The Farmer setup captures by value, so it needs a local copy; naming the member `alert`
        // there would capture `this` instead. The child has to exist before the Farmer is added.
        ObjectRef mark = alert = fb.child("alert").at({0, 3, 0});
        farmer = fb.add<Farmer>([=](Farmer& fm) {
            fm.speedRotate = speedRotate;
            fm.notTurnAtk = notTurnAtk;
            fm.alert = mark;
        });
        // Makes the bot the pet's leader, so catching the pet is charged to the bot's countPet.
        obj(pet).get<Minion>()->Hero = bot;
    }
    Farmer& F() { return *obj(farmer).get<Farmer>(); }
    MainProbe& M() { return *obj(main).get<MainProbe>(); }
    // From here the farmer is 15 units straight ahead. Moving the camera changes nothing by
    // itself: the farmer reacts in the next step.
    void look() { cam->setPosition({0, 0, -10}); }
    void lookAway() { cam->setPosition({300, 0, -10}); }
    // Puts the body on the farmer's centre so that their colliders overlap, then steps so that
    // physics can report the contact.
    void touch(ObjectRef who) {
        who->setPosition(farmer->position());
        step(3);
    }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (auto& e : analytics::takeTapped()) out.push_back(e.name);
        return out;
    }
};

// ---------------------------------------------------------------- waking and returning

struct RateCase {
    float set;
    float used;
};
// GoogleTest finds this by the argument's namespace, so it must stay in the same namespace as
// RateCase.
void PrintTo(const RateCase& c, std::ostream* os) { ::pp::test::printFields(os, c.set, c.used); }
class FarmerCreation : public ::testing::TestWithParam<RateCase> {};

// The first checks run before any step, so the post, the Hero and the turn rate must all be
// settled at creation. A rate of 0 is replaced by 8, while 3 is kept.
TEST_P(FarmerCreation, IdleAtItsPostWithTheHeroFound) {
    FarmerFixture f({0, 0, 40}, GetParam().set);
    EXPECT_FLOAT_EQ(f.F().speedRotate, GetParam().used);
    EXPECT_FALSE(f.F().enabled);
    EXPECT_FLOAT_EQ(f.F().timer, -1);
    EXPECT_EQ(f.F().startPos, vec3(0, 0, 5));
    EXPECT_EQ(f.F().Hero, f.hero);
    f.stepSeconds(1);
    EXPECT_EQ(f.farmer->position(), vec3(0, 0, 5));  // stands still unseen
}
INSTANTIATE_TEST_SUITE_P(FarmerTest, FarmerCreation, ::testing::Values(RateCase{0, 8}, RateCase{3, 3}),
                         ::pp::test::CaseName());

TEST(FarmerTest, SeenItTurnsToTheHeroCallsOutAndChases) {
    // The hero stands at the farmer's own z and 40 along x, so facing it means a yaw of exactly 90
    // degrees.
    FarmerFixture f({40, 0, 5});
    f.look();
    f.step();
    EXPECT_TRUE(f.F().enabled);
    EXPECT_FLOAT_EQ(f.F().timer, 9999);
    EXPECT_FALSE(f.F().noActive);
    // Reached in a single step: this is the sudden turn, as the limited rate of 80 degrees/s would
    // allow only about 1.3 degrees.
    EXPECT_NEAR(yawDegrees(f.farmer->rotation()), 90, 0.01f);
    EXPECT_EQ(f.obj(f.farmer).get<AudioSource>()->playCount, 1);
    f.stepSeconds(1);
    // The walking speed is 1.3 units/s; the tolerance covers a step more or less, about 0.02
    // units.
    EXPECT_NEAR(f.farmer->position().x, 1.3f, 0.05f);
}

// A quiet farmer skips the sudden turn, but calls out as it starts to chase like every farmer.
TEST(FarmerTest, NotTurnAtkComesInWithoutTurningAndTurnsAtTheLimitedRate) {
    FarmerFixture f({40, 0, 5}, 0, true);
    f.look();
    f.step();
    EXPECT_TRUE(f.F().enabled);
    EXPECT_EQ(f.obj(f.farmer).get<AudioSource>()->playCount, 1);
    // The waking step itself must not turn: one step at the limited rate would already show as 1.3
    // degrees.
    EXPECT_NEAR(yawDegrees(f.farmer->rotation()), 0, 0.01f);
    f.step(30);  // half a second at 80 degrees/s
    EXPECT_NEAR(yawDegrees(f.farmer->rotation()), 40, 0.5f);
}

// The alert mark over its head follows the chase: hidden at the post, shown (with a call) from
// the moment it is seen until it gives up and walks back, shown again when it sets off again.
TEST(FarmerTest, TheAlertMarkShowsFromTheStartOfTheChaseUntilItGivesUp) {
    FarmerFixture f;
    f.step();
    EXPECT_FALSE(f.alert->activeSelf());
    f.look();
    f.step();
    EXPECT_TRUE(f.alert->activeSelf());
    EXPECT_EQ(f.obj(f.farmer).get<AudioSource>()->playCount, 1);
    f.lookAway();
    f.stepSeconds(4);
    EXPECT_TRUE(f.alert->activeSelf());  // still after the hero, out of view
    // Together with the 4 seconds above this makes 5.3, just past the 5 seconds it goes on unseen.
    f.stepSeconds(1.3f);
    EXPECT_FALSE(f.F().enabled);
    EXPECT_FALSE(f.alert->activeSelf());
    f.look();
    f.step();
    EXPECT_TRUE(f.alert->activeSelf());
    // One call for each time it sets off, none while the chase lasts.
    EXPECT_EQ(f.obj(f.farmer).get<AudioSource>()->playCount, 2);
}

struct AwayCase {
    float seconds;
    bool backAtPost;
};
void PrintTo(const AwayCase& c, std::ostream* os) { ::pp::test::printFields(os, c.seconds, c.backAtPost); }
class FarmerAway : public ::testing::TestWithParam<AwayCase> {};

TEST_P(FarmerAway, BackAtItsPostOnlyAfterFiveSecondsUnseen) {
    FarmerFixture f;
    f.look();
    f.stepSeconds(2);
    f.lookAway();
    f.step();
    EXPECT_TRUE(f.F().noActive);
    // The countdown starts at 5 once it is out of view; the tolerance allows for one step of 1/60
    // s already taken off.
    EXPECT_NEAR(f.F().timer, 5, 0.02f);
    f.stepSeconds(GetParam().seconds);
    float z = f.farmer->position().z;
    if (GetParam().backAtPost) {
        EXPECT_FALSE(f.F().enabled);
        EXPECT_NEAR(z, 5, 0.05f);  // the step that returns it still walks once
        // Compared with the position just read, not with the post, so the small leftover walk
        // doesn't matter but any further movement fails.
        f.stepSeconds(1);
        EXPECT_FLOAT_EQ(f.farmer->position().z, z);
    } else {
        EXPECT_TRUE(f.F().enabled);
        // It has walked about 6 seconds by now, 2 seen and 4 unseen, which gives z near 12.8; the
        // limit is 12.15.
        EXPECT_GT(z, 5 + 1.3f * 5.5f);  // walked on while unseen
        f.look();
        f.step();
        EXPECT_FLOAT_EQ(f.F().timer, 9999);
        EXPECT_FALSE(f.F().noActive);
        f.stepSeconds(1);
        EXPECT_GT(f.farmer->position().z, z + 1.2f);  // keeps chasing from where it is
    }
}
INSTANTIATE_TEST_SUITE_P(FarmerTest, FarmerAway, ::testing::Values(AwayCase{4, false}, AwayCase{5.3f, true}),
                         ::pp::test::CaseName());

TEST(FarmerTest, WalksStraightOnWithoutTheHero) {
    FarmerFixture f({40, 0, 5});
    f.look();
    f.step();
    f.world.destroy(f.hero);
    f.step();
    // Taken after a step without the hero, so it is the heading the farmer settled on by itself.
    // Unit quaternions with a dot product of 1 mean the same rotation.
    quat before = f.farmer->rotation();
    f.stepSeconds(1);
    EXPECT_NEAR(glm::dot(before, f.farmer->rotation()), 1, 1e-5f);
}

// ---------------------------------------------------------------- turning

struct TurnCase {
    vec3 target;
    bool turns;
};
void PrintTo(const TurnCase& c, std::ostream* os) { ::pp::test::printFields(os, c.target, c.turns); }
class FarmerTurn : public ::testing::TestWithParam<TurnCase> {};

// The first two targets lie at the farmer's own spot or straight above it, so there is no level
// direction to face and the rotation must stay exactly as it was. Normalizing such a zero vector
// would give NaN. The other two lie to the side and behind.
TEST_P(FarmerTurn, OnTopOfTheTargetKeepsItsFacingAndNeverNaN) {
    FarmerFixture f({40, 0, 5});
    f.farmer->setEulerAngles({0, 30, 0});
    quat before = f.farmer->rotation();
    // Called directly with no world step, so nothing else can change the rotation. One frame at
    // rate 8 allows 8 * 10 / 60, about 1.33 degrees.
    f.F().turnTowards(GetParam().target, 8, 1.0f / 60);
    quat after = f.farmer->rotation();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(after[i]));
    // The dot product is the cosine of half the angle turned: 1.33 degrees gives about 0.99993,
    // clearly below the limit.
    if (GetParam().turns)
        EXPECT_LT(glm::dot(before, after), 1 - 1e-6f);
    else
        EXPECT_EQ(after, before);
    EXPECT_NEAR(glm::length(after), 1, 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(FarmerTest, FarmerTurn,
                         ::testing::Values(TurnCase{{0, 0, 5}, false}, TurnCase{{0, 7, 5}, false},
                                           TurnCase{{-10, 0, 5}, true}, TurnCase{{0, 0, -10}, true}),
                         ::pp::test::CaseName());

TEST(FarmerTest, TurnsLevelWithTheGroundAndNoFurtherThanTheTarget) {
    FarmerFixture f({40, 0, 5});
    f.F().turnTowards({10, 30, 5}, 8, 10.0f);  // 800 degrees allowed: reaches the facing
    EXPECT_NEAR(yawDegrees(f.farmer->rotation()), 90, 0.01f);
    // The target is 30 up and 10 across, so following its height would tilt the farmer steeply;
    // forward().y of 0 shows that height is ignored.
    EXPECT_NEAR(f.farmer->forward().y, 0, 1e-5f);
    f.F().turnTowards({10, 0, 5}, 8, 0);  // held time turns nothing
    EXPECT_NEAR(yawDegrees(f.farmer->rotation()), 90, 0.01f);
}

// ---------------------------------------------------------------- catching

TEST(FarmerTest, ShieldedHeroCaughtEndsTheMatchBeforeTheFarmerReports) {
    FarmerFixture f;
    // A running shield doesn't save the hero from a farmer. The camera never looks here either, so
    // the catch works while the Farmer component is disabled.
    f.obj(f.hero).get<Controll>()->iShield = 10;
    f.touch(f.hero);
    EXPECT_FALSE(f.hero.exists());
    auto& j = f.M().journal;
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[0], "SetPos");
    EXPECT_EQ(j[1], "ClonePart1");
    EXPECT_EQ(j[2], "GameFinished");
    // The effect is placed half a unit above the ground.
    EXPECT_NEAR(f.M().at[0].y, 0.5f, 1e-4f);
    EXPECT_EQ(f.events(), (std::vector<std::string>{"level_finish", "gp_farmerKill"}));
    EXPECT_EQ(f.obj(f.defeat).get<AudioSource>()->playCount, 1);
    EXPECT_FALSE(f.obj(f.music).get<AudioSource>()->playing);
    ObjectRef panel = f.world.find("EndLevel");
    // Must hold before the next line, which reads a component of the panel.
    ASSERT_TRUE(panel.exists());
    EXPECT_FALSE(f.obj(panel).get<AudioSource>()->playing);
}

TEST(FarmerTest, BotCaughtIsDestroyedAndTheMatchGoesOn) {
    FarmerFixture f;
    f.touch(f.bot);
    EXPECT_FALSE(f.bot.exists());
    // The same effect as for the hero, but no GameFinished, no event and no defeat sound.
    EXPECT_EQ(f.M().journal, (std::vector<std::string>{"SetPos", "ClonePart1"}));
    EXPECT_TRUE(f.events().empty());
    EXPECT_EQ(f.obj(f.defeat).get<AudioSource>()->playCount, 0);
    EXPECT_TRUE(f.hero.exists());
}

TEST(FarmerTest, HeroCaughtTwiceInOneStepEndsTheMatchOnce) {
    FarmerFixture f;
    // Both calls come with no step between them, as when two contacts with the same body begin
    // together. Without a guard, the journal and the events would each hold the ending twice.
    f.F().onContactBegin(Contact{f.hero, f.hero});
    f.F().onContactBegin(Contact{f.hero, f.hero});
    EXPECT_EQ(std::count(f.M().journal.begin(), f.M().journal.end(), "GameFinished"), 1);
    EXPECT_EQ(f.events(), (std::vector<std::string>{"level_finish", "gp_farmerKill"}));
}

struct PetCase {
    int before;
    int after;
};
void PrintTo(const PetCase& c, std::ostream* os) { ::pp::test::printFields(os, c.before, c.after); }
class FarmerPet : public ::testing::TestWithParam<PetCase> {};

TEST_P(FarmerPet, PetCaughtCostsItsLeaderExactlyOne) {
    FarmerFixture f;
    f.obj(f.bot).get<Controll>()->countPet = GetParam().before;
    // Saved before the contact; the effect is expected half a unit above this spot, with 0.3 of
    // slack.
    vec3 at = f.farmer->position();
    f.touch(f.pet);
    // The pet is already parked by now, so this contact must neither charge the leader again (3
    // goes to 2, not 1) nor add a second effect to the journal.
    f.F().onContactBegin(Contact{f.pet, f.pet});  // a late second contact of the same step
    EXPECT_EQ(f.obj(f.bot).get<Controll>()->countPet, GetParam().after);
    ASSERT_TRUE(f.pet.exists());  // parked, never destroyed
    EXPECT_FALSE(f.pet->activeSelf());
    EXPECT_EQ(f.pet->position(), vec3(0, 999, 0));
    EXPECT_EQ(f.M().journal, (std::vector<std::string>{"SetPos", "ClonePart1"}));
    EXPECT_NEAR(glm::distance(f.M().at[0], at + vec3(0, 0.5f, 0)), 0, 0.3f);
}
// The last case shows that the count stops at 0 and doesn't go negative.
INSTANTIATE_TEST_SUITE_P(FarmerTest, FarmerPet, ::testing::Values(PetCase{3, 2}, PetCase{1, 0}, PetCase{0, 0}),
                         ::pp::test::CaseName());

TEST(FarmerTest, OtherTagsAreIgnored) {
    FarmerFixture f;
    // The hero keeps its Controll and its body, so only the tag decides that it is left alone.
    f.hero->setTag("Untagged");
    f.touch(f.hero);
    EXPECT_TRUE(f.hero.exists());
    EXPECT_TRUE(f.M().journal.empty());
    // A contact with empty references must simply return; reaching the end of the test is the
    // check.
    f.F().onContactBegin(Contact{ObjectRef{}, ObjectRef{}});
}

TEST(FarmerTest, HeroCaughtWithoutSoundObjectsOnlyLogs) {
    FarmerFixture f;
    f.world.destroy(f.defeat);
    f.world.destroy(f.music);
    // Lets the removal of both sounds settle before the log is captured, so that only messages
    // from the catch are counted.
    f.step();
    test::LogCapture log;
    f.touch(f.hero);
    EXPECT_FALSE(f.hero.exists());
    EXPECT_EQ(log.count("DefeatSound"), 1);
    EXPECT_EQ(log.count("Music"), 1);
}

}  // namespace

// ---------------------------------------------------------------- the warning at the edge

// A mark for a thing off the screen sits on the border, inset, along its direction from the middle.
struct EdgeCase {
    vec2 dir, want;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { ::pp::test::printFields(os, vec3(c.dir, 0), vec3(c.want, 0)); }
class FarmerEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(FarmerEdge, TheMarkSitsOnTheBorderAlongTheBearing) {
    vec2 got = Farmer::edgePoint(GetParam().dir, {0.65f, 1.15f});
    EXPECT_NEAR(got.x, GetParam().want.x, 1e-4f);
    EXPECT_NEAR(got.y, GetParam().want.y, 1e-4f);
}
INSTANTIATE_TEST_SUITE_P(FarmerTest, FarmerEdge,
                         ::testing::Values(EdgeCase{{0, 5}, {0, 1.05f}}, EdgeCase{{-3, 0}, {-0.55f, 0}},
                                           EdgeCase{{2, 2}, {0.55f, 0.55f}}, EdgeCase{{1, -4}, {0.2625f, -1.05f}},
                                           EdgeCase{{0, 0}, {0, -1.05f}}),
                         ::pp::test::CaseName());

// At the top the mark keeps under the clock's row; the other edges keep their inset.
TEST(FarmerTest, TheMarkKeepsUnderTheClockAtTheTop) {
    EXPECT_NEAR(Farmer::edgePoint({0, 5}, {0.65f, 1.15f}, 0.35f).y, 0.8f, 1e-4f);
    EXPECT_NEAR(Farmer::edgePoint({2, 2}, {0.65f, 1.15f}, 0.35f).x, 0.55f, 1e-4f);
    EXPECT_NEAR(Farmer::edgePoint({0, -5}, {0.65f, 1.15f}, 0.35f).y, -1.05f, 1e-4f);
}

// Chasing from off the screen, its mark shows at the edge it comes in by, with one call; walking
// away from the hero, in view again or back at its post, the mark is gone.
TEST(FarmerTest, OffTheScreenWalkingAtTheHeroItsMarkShowsAtTheEdgeWithOneCall) {
    FarmerFixture f({0, 0, 40});
    f.world.setScreenSize({720, 1280});
    ObjectRef mark = SceneBuilder(f.world).object("edgeMark", f.cam).at(Farmer::kHiddenLocal);
    f.F().edgeMark = mark;
    auto* call = f.obj(f.farmer).get<AudioSource>();
    f.look();
    f.step();
    EXPECT_EQ(mark->localPosition(), Farmer::kHiddenLocal) << "in view it needs none";
    EXPECT_EQ(call->playCount, 1);
    f.lookAway();
    f.step(2);
    vec3 at = mark->localPosition();
    ASSERT_NE(at, Farmer::kHiddenLocal);
    EXPECT_FLOAT_EQ(at.z, 2);
    EXPECT_EQ(call->playCount, 2);
    f.stepSeconds(2);
    EXPECT_EQ(call->playCount, 2) << "once, not every frame";
    f.F().speedRotate = 0.001f;
    f.farmer->setRotation(eulerDegrees({0, 180, 0}));
    f.step();
    EXPECT_EQ(mark->localPosition(), Farmer::kHiddenLocal) << "walking away";
    f.farmer->setRotation(eulerDegrees({0, 0, 0}));
    f.step();
    EXPECT_NE(mark->localPosition(), Farmer::kHiddenLocal);
    f.look();
    f.step();
    EXPECT_EQ(mark->localPosition(), Farmer::kHiddenLocal);
    f.lookAway();
    f.stepSeconds(6);
    EXPECT_FALSE(f.F().enabled);
    EXPECT_EQ(mark->localPosition(), Farmer::kHiddenLocal) << "back at its post";
    EXPECT_FALSE(f.F().edgeCalled);
}
