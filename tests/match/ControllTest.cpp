// Index of this file (search for "[SECTION]"):
//   start
//   score
//   boosts
//   steering
//   contacts

#include <cmath>
#include <set>

#include "CrowdFixture.h"
#include "services/SkinCollector.h"

namespace pp::test {
namespace {

using ControllTest = CrowdFixture;

// The name should carry the bot's rank digit, as "3Bot" does, or a message is logged. The pool is
// one smaller than maxMinions, so the default of 6 gives five pets.
LeaderSpec botAt(const std::string& name, vec3 at, int maxMinions = 6) {
    LeaderSpec s;
    s.name = name;
    s.at = at;
    s.bot = true;
    s.maxMinions = maxMinions;
    return s;
}

// ----- [SECTION] start

TEST_F(ControllTest, StartBuildsParkedPoolUnderContainer) {
    build({LeaderSpec{"Hero", {0, 0, 0}, false, 17}});
    step();
    Controll& h = ctl(leaders[0]);
    // One fewer than maxMinions: 17 gives 16 pets.
    ASSERT_EQ(h.allMinions.size(), 16u);
    ObjectRef container = world.find("HeroMain");
    ASSERT_TRUE(container.exists());
    int animated = 0;
    for (ObjectRef p : h.allMinions) {
        EXPECT_EQ(p->name(), "HeroMinion");
        EXPECT_EQ(p->parent(), container);
        EXPECT_EQ(p->layer(), 9);
        Minion* m = p->get<Minion>();
        EXPECT_EQ(m->Hero, leaders[0]);
        if (m->body->get<Animation>()->enabled) ++animated;
        auto* body = m->body->get<MeshRenderer>();
        ASSERT_GE(body->materials.size(), 2u);
        // The skin's materials are shared out by position: the body takes m0 and m2, the backpack
        // m1. Reordering a skin's list would therefore recolour the wrong part.
        EXPECT_EQ(body->materials[0].name, "m0");
        EXPECT_EQ(body->materials[1].name, "m2");
        EXPECT_EQ(m->backpack->get<MeshRenderer>()->materials[0].name, "m1");
    }
    // Two of the sixteen pets have their body animation switched off.
    EXPECT_EQ(animated, 14);
    EXPECT_FALSE(h.minionLoad->activeSelf());
    EXPECT_FLOAT_EQ(h.minionLoad->get<Rigidbody>()->mass, 0.1f);
    // the box rides free, its icon cleared and its shield hidden
    EXPECT_TRUE(h.countPetsBox->parent().isNone());
    EXPECT_EQ(h.boostIco->get<SpriteRenderer>()->sprite, "");
    EXPECT_FALSE(h.shieldEffect->activeSelf());
    EXPECT_TRUE(h.skinnn.exists());
    EXPECT_EQ(h.skinnn->parent(), leaders[0]);
}

TEST(ControllStartTest, HeroStartCrowdFromUpgradeAndBonus) {
    struct Case {
        int skill2, bonus, expected;
    };
    // The hero starts with 1 + skill2 + bonus: 1 + 0 + 20 = 21 and 1 + 3 + 0 = 4.
    for (Case c : {Case{0, 0, 1}, Case{0, 20, 21}, Case{3, 0, 4}}) {
        SCOPED_TRACE(c.expected);
        CrowdScene s;
        // The profile is filled before the build because the leader reads its upgrades and name
        // while starting.
        profile().setInt(keys::skill2, c.skill2);
        profile().setInt(keys::crowdBonus, c.bonus);
        profile().setString(keys::Nickname, "Ann");
        s.build({LeaderSpec{"Hero", {0, 0, 0}, false, 30}});
        s.step();
        Controll& h = s.ctl(s.leaders[0]);
        EXPECT_EQ(h.countPet, c.expected);
        EXPECT_EQ(h.names, "Ann");
        EXPECT_EQ(h.textName->get<TextMesh>()->text, "Ann");
        EXPECT_EQ(h.text->get<TextMesh>()->text, std::to_string(c.expected));
        EXPECT_FALSE(h.StartedGame);
        // Pets come out over several frames, so this allows one step for each and two to spare.
        // CreateMinionUpd drops once the whole starting crowd is out.
        s.step(c.expected + 2);
        EXPECT_EQ(s.shownPets(s.leaders[0]), c.expected);
        EXPECT_FALSE(h.CreateMinionUpd);
    }
}

// The hero's name as stored, read as the nickname field would hold it: the first 16 code points,
// and the fallback for a name that shows nothing (blanks or combining marks alone).
TEST(ControllStartTest, TheStoredNameIsReadAsTheFieldHoldsIt) {
    const std::string acute = "\xCC\x81";
    std::string marks;
    for (int i = 0; i < 12; ++i) marks += acute;
    struct Case {
        std::string stored, shown;
    };
    const Case cases[] = {
        {std::string(10000, 'W'), std::string(16, 'W')},
        {"\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA" + std::string(20, 'x'),
         "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA" + std::string(12, 'x')},
        {marks, ""},  // nothing to show: the scene's fallback name
        {" \t ", ""},
        {"e" + acute, "e" + acute},
    };
    for (const Case& c : cases) {
        CrowdScene s;
        profile().setString(keys::Nickname, c.stored);
        s.build({LeaderSpec{"Hero", {0, 0, 0}, false, 30}});
        s.step();
        Controll& h = s.ctl(s.leaders[0]);
        EXPECT_EQ(h.names, c.shown.empty() ? h.nameIfNone : c.shown) << c.stored.size();
        EXPECT_EQ(profile().getString(keys::Nickname), c.stored);  // the store keeps what it holds
    }
}

TEST_F(ControllTest, BotRankAndUpgradesFromNameAndProfile) {
    // Level 2 of skill3 gives a double chance of 10, and level 5 of skill1 lifts a base speed of 1
    // to 1.1. The rank comes from the 3 in the name.
    profile().setInt(keys::skill3, 2);
    profile().setInt(keys::skill1, 5);
    LeaderSpec s = botAt("3Bot", {0, 0, 0});
    s.speed = 1;
    build({s});
    step();
    Controll& b = ctl(leaders[0]);
    EXPECT_EQ(b.countRank, 3);
    EXPECT_EQ(b.chanceDouble, 10);
    EXPECT_FLOAT_EQ(b.speed, 1.1f);
    EXPECT_GE(b.countPet, 2);
    EXPECT_LE(b.countPet, 18);
    EXPECT_EQ(b.countPet, 17);  // the seeded draw
    EXPECT_TRUE(b.StartedGame);
    EXPECT_FALSE(b.CreateMinionUpd);
    // A bot's starting crowd is a number only: it counts 17 but shows no pets until it gains some.
    EXPECT_EQ(shownPets(leaders[0]), 0);
}

TEST_F(ControllTest, BotWithoutRankDigitLogsAndKeepsZero) {
    // Capturing starts before the build, because the rank is read and the message logged during
    // it, without a step.
    LogCapture log;
    build({botAt("Bot", {0, 0, 0})});
    EXPECT_EQ(ctl(leaders[0]).countRank, 0);
    EXPECT_EQ(log.count("rank digit"), 1);
}

TEST_F(ControllTest, SpawnPointsAreNeverShared) {
    std::vector<vec3> points{{10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
    build({botAt("1a", {0, 0, -50}), botAt("2b", {0, 0, -60}), botAt("3c", {0, 0, -70})}, [&](SceneBuilder& b) {
        for (vec3 p : points) b.object("spawn").tag("Respawn").at(p);
    });
    // A set drops duplicates, so two leaders on one point would leave fewer than three values.
    std::set<float> xs;
    for (ObjectRef l : leaders) xs.insert(l->position().x);
    EXPECT_EQ(xs, (std::set<float>{10, 20, 30}));
    // A taken point no longer answers to its tag, so a later leader cannot draw it again.
    EXPECT_TRUE(world.findWithTag("Respawn").empty());
}

// These leaders have no joystick, labels, sounds or effects around them, and each code path that
// wants one has to carry on without it.
TEST_F(ControllTest, BareSceneIsLoggedNotFatal) {
    LogCapture log;
    {
        SceneBuilder b(world);
        b.object("Hero").tag("MainMinion").add<Controll>([](Controll& c) { c.maxMinions = 4; });
        b.object("5Bot").tag("MainMinion").add<Controll>([](Controll& c) {
            c.bot = true;
            c.maxMinions = 1;
        });
    }
    world.input().horizontal = 1;
    for (int i = 0; i < 200; ++i) {
        // Makes a decision due in every step, so the bot goes through its decision code 200 times
        // instead of a few.
        world.resolve(world.find("5Bot"))->get<Controll>()->timer2 = 1;
        step();
    }
    Controll& h = *world.findComponent<Controll>("Hero");
    h.SetScore(20);
    h.SetScore(20);
    h.SetScore(20);
    h.onContactBegin(Contact{world.find("5Bot"), world.find("5Bot")});
    // The count goes from 1 to 2: three gains make 150 points, which is enough for one pet.
    EXPECT_EQ(h.countPet, 2);
    EXPECT_GT(log.lines.size(), 0u);
    // The axis is held for 200 frames, yet the absent joystick may be reported once at most, not
    // in each frame.
    EXPECT_LT(log.count("joystick"), 2);
}

// ----- [SECTION] score

TEST(ControllScoreTest, GainsTurnScoreIntoPets) {
    struct Case {
        int gains, score, pets;
    };
    // A gain adds 50, whatever the 20 passed here suggests, and a pet costs 99 once the score is
    // above 100. Two gains make exactly 100 and no pet; the third makes 150, leaving 51 and one
    // pet; the fourth makes 101, leaving 2 and a second pet.
    for (Case c : {Case{1, 50, 0}, Case{2, 100, 0}, Case{3, 51, 1}, Case{4, 2, 2}, Case{5, 52, 2}, Case{6, 3, 3},
                   Case{8, 4, 4}}) {
        SCOPED_TRACE(c.gains);
        CrowdScene s;
        s.build({LeaderSpec{"Hero", {0, 0, 0}, false, 30}});
        s.step();
        Controll& h = s.ctl(s.leaders[0]);
        // Stops the starting crowd from coming out and hides what is already shown, so that
        // shownPets counts gained pets only.
        h.CreateMinionUpd = false;
        for (ObjectRef p : h.allMinions) p->setActive(false);
        for (int i = 0; i < c.gains; ++i) h.SetScore(20);
        EXPECT_EQ(h.score, c.score);
        // The running total keeps every point; only score is reduced when a pet is paid for.
        EXPECT_EQ(h.scoreAll, 50 * c.gains);
        EXPECT_EQ(h.countPet, 1 + c.pets);
        EXPECT_EQ(s.shownPets(s.leaders[0]), c.pets);
        EXPECT_EQ(h.text->get<TextMesh>()->text, std::to_string(1 + c.pets));
    }
}

TEST(ControllScoreTest, BotTakesSecondPetByChance) {
    CrowdScene s;
    profile().setInt(keys::skill3, 32);  // 100 per cent: always a second pet
    s.build({LeaderSpec{"1Bot", {0, 0, 0}, true, 30}});
    s.step();
    Controll& b = s.ctl(s.leaders[0]);
    int start = b.countPet;
    for (int i = 0; i < 3; ++i) b.SetScore(20);
    // Three gains pay for one pet, and the certain chance adds the second.
    EXPECT_EQ(b.countPet, start + 2);
    EXPECT_EQ(s.shownPets(s.leaders[0]), 2);
}

TEST_F(ControllTest, CursorWrapsAndLargeCrowdsExistOnlyAsCount) {
    build({LeaderSpec{"Hero", {0, 0, 0}, false, 4}});  // pool of 3
    step(3);
    Controll& h = ctl(leaders[0]);
    for (int i = 0; i < 20; ++i) h.SetScore(20);
    EXPECT_GT(h.countPet, 3);
    EXPECT_EQ(shownPets(leaders[0]), 3);
    EXPECT_GE(h.numMinion, 0);
    EXPECT_LE(h.numMinion, 2);
    // Twenty gains pay for ten pets on top of the starting 1. The pool has only three, so the
    // others exist in the count alone while the cursor goes round indices 0 to 2.
    EXPECT_EQ(h.countPet, 11);
    EXPECT_EQ(h.numMinion, 2);
}

TEST_F(ControllTest, HeroCheersEverySeventhGainAtMost) {
    build({LeaderSpec{}});
    step();
    for (int i = 0; i < 7; ++i) ctl(leaders[0]).SetScore(20);
    EXPECT_EQ(sound("wohoo").playCount, 1);
    EXPECT_GE(sound("wohoo").pitch, 1.0f);
    EXPECT_LE(sound("wohoo").pitch, 1.221f);
    // A cheer sets the counter back by a drawn amount to zero or below, so the gap before the next
    // one varies.
    EXPECT_LE(ctl(leaders[0]).wohooCount, 0);
    EXPECT_FLOAT_EQ(sound("wohoo").pitch, 1.05520093f);  // the seeded draw
    EXPECT_EQ(ctl(leaders[0]).wohooCount, -6);
}

TEST_F(ControllTest, MinusPetStopsAtZero) {
    build({LeaderSpec{}});
    step();
    Controll& h = ctl(leaders[0]);
    h.countPet = 1;
    h.MinusPet();
    // This call finds the count already at zero; neither the count nor the label may go below it.
    h.MinusPet();
    EXPECT_EQ(h.countPet, 0);
    EXPECT_EQ(h.text->get<TextMesh>()->text, "0");
}

TEST_F(ControllTest, SetColorPetsTintsSpritesAndRaisesAlpha) {
    build({botAt("1Bot", {0, 0, 0})});
    step();
    world.send(leaders[0], "SetColorPets", Color{0.2f, 0.4f, 0.6f, 0.5f});
    Controll& b = ctl(leaders[0]);
    // The stored colour has its alpha raised by one, 0.5 to 1.5, while the two sprites take the
    // colour as it was sent.
    EXPECT_EQ(b.colorPlayer, (Color{0.2f, 0.4f, 0.6f, 1.5f}));
    EXPECT_EQ(b.countPetsBox->get<SpriteRenderer>()->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(b.score_box->get<SpriteRenderer>()->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST_F(ControllTest, CountBoxRidesAboveLeaderWithoutItsTurn) {
    LeaderSpec s = botAt("1Bot", {3, 0, 4});
    s.speed = 2;
    build({s});
    step(10);
    Controll& b = ctl(leaders[0]);
    vec3 p = leaders[0]->position();
    EXPECT_NEAR(b.countPetsBox->position().x, p.x, 1e-4f);
    // The box has no parent to carry it, so it must be moved along with the walking leader, two
    // units above it.
    EXPECT_NEAR(b.countPetsBox->position().y, p.y + 2, 1e-4f);
    EXPECT_NEAR(b.countPetsBox->position().z, p.z, 1e-4f);
}

// ----- [SECTION] boosts

TEST_F(ControllTest, SpeedBoostShowsIconAndSpeedsUpForItsTime) {
    build({LeaderSpec{}});
    step();
    Controll& h = ctl(leaders[0]);
    // Setting the remaining seconds is all that starts a boost; the next step picks it up.
    h.iSpeed = 10;
    step();
    EXPECT_FLOAT_EQ(h.speedBonus, 1.5f);
    EXPECT_EQ(h.boostIco->get<SpriteRenderer>()->sprite, "boost");
    // With the step above this comes to about 9.92 seconds, just short of ten; the 0.2 that
    // follows passes it.
    stepSeconds(9.9f);
    EXPECT_FLOAT_EQ(h.speedBonus, 1.5f);
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(h.speedBonus, 1.0f);
    EXPECT_EQ(h.boostIco->get<SpriteRenderer>()->sprite, "");
}

TEST_F(ControllTest, ShieldShowsThenTurnsOffOnce) {
    build({LeaderSpec{}});
    step();
    Controll& h = ctl(leaders[0]);
    h.iShield = 10;
    step();
    EXPECT_TRUE(h.shieldEffect->activeSelf());
    stepSeconds(10.1f);
    EXPECT_FALSE(h.shieldEffect->activeSelf());
    // Switching off sets the value to about -999, which tells a finished shield from one that has
    // just reached zero and keeps the switch-off from repeating.
    EXPECT_LT(h.iShield, -998);  // marked off (and counting on)
}

TEST_F(ControllTest, WalksOnlyOnceStarted) {
    LeaderSpec s;
    s.speed = 3;
    s.staticBody = true;  // its own pets cannot push it
    build({s});
    step(5);
    // Speed alone does not move the leader: it stays put until StartedGame is set, then covers 3 *
    // dt in one step.
    EXPECT_FLOAT_EQ(leaders[0]->position().z, 0);
    ctl(leaders[0]).StartedGame = true;
    vec3 before = leaders[0]->position();
    step();
    EXPECT_NEAR(leaders[0]->position().z - before.z, 3 * dt, 1e-3f);
}

// ----- [SECTION] steering

TEST_F(ControllTest, LookAtXZTurnsAtLimitedRate) {
    struct Case {
        vec3 offset;
        float rate;
        float yaw;
    };
    build({LeaderSpec{}});
    step();
    // The rate is in tenths of a degree-per-second limit: 22 allows 220 degrees a second, or 3.67
    // in a step of 1/60. A turn to the left by 35 * 10 / 60 = 5.83 reads as 354.17. The last
    // target is only 2 degrees off and 3 units up: the turn stops on it without overshooting, and
    // the height is ignored.
    for (Case c : {Case{{10, 0, 0}, 22, 22 * 10 * (1 / 60.0f)}, Case{{-10, 0, 0}, 35, 360 - 35 * 10 * (1 / 60.0f)},
                   Case{{0, 0, 5}, 22, 0}, Case{{std::tan(glm::radians(2.0f)), 3, 1}, 22, 2}}) {
        SCOPED_TRACE(c.rate);
        leaders[0]->setRotation(quat(1, 0, 0, 0));
        ctl(leaders[0]).LookAtXZ(leaders[0]->position() + c.offset, c.rate);
        float yaw = yawDegrees(leaders[0]->rotation());
        // A facing a hair left of +z reads as nearly 360, which would fail against an expected 0.
        if (yaw > 359.99f) yaw -= 360;
        EXPECT_NEAR(yaw, c.yaw, 0.05f);
    }
}

TEST_F(ControllTest, LookAtXZOnItselfKeepsFacing) {
    build({LeaderSpec{}});
    step();
    leaders[0]->setEulerAngles({0, 30, 0});
    quat before = leaders[0]->rotation();
    Controll& h = ctl(leaders[0]);
    // Own position and a point straight above both leave no direction on the ground, and
    // normalising a zero vector would put NaN into the rotation. The third target brings NaN in
    // directly.
    h.LookAtXZ(leaders[0]->position(), 35);
    h.LookAtXZ(leaders[0]->position() + vec3(0, 4, 0), 35);
    h.LookAtXZ(vec3(NAN, 0, 0), 35);
    quat after = leaders[0]->rotation();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z) && std::isfinite(after.w));
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-6f);
}

TEST_F(ControllTest, JoystickTurnsHeroAndReleaseKeepsHeading) {
    build({LeaderSpec{}}, [](SceneBuilder& b) { b.object("JoystickBase").at({0, 0, 0}).child("Stick").at({1, 0, 0}); });
    ObjectRef base = world.find("JoystickBase");
    Controll& h = ctl(leaders[0]);
    h.JoystickBase = base;
    h.Stick = base->findChild("Stick");
    step();
    world.input().horizontal = 1;
    // The knob stands to the +x side of its base and the axis points the same way, so the hero
    // must end at a yaw of 90.
    stepSeconds(1);
    EXPECT_NEAR(yawDegrees(leaders[0]->rotation()), 90, 0.1f);
    world.input().horizontal = 0;
    h.Stick->setLocalPosition({0, 1, 0});  // a knob that was left would face +z
    stepSeconds(0.5f);
    EXPECT_NEAR(yawDegrees(leaders[0]->rotation()), 90, 0.1f);
}

// A bot 'd' units from the hero along x, deciding at held time (no physics, no walking).
struct Decision {
    float d;
    int botPets, heroPets;
    const char* what;  // "chase", "flee", "roam"
};

TEST(ControllBotTest, EngagesInsideSevenPointOneElseRoams) {
    for (Decision c : {Decision{7.0f, 10, 10, "chase"}, Decision{7.0f, 11, 10, "chase"}, Decision{7.0f, 9, 10, "flee"},
                       Decision{7.1f, 10, 10, "roam"}, Decision{20, 1, 10, "roam"}}) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.d));
        CrowdScene s;
        s.build({LeaderSpec{"Hero", {0, 0, 0}, false, 2, 0, true}, botAt("1Bot", {c.d, 0, 0})});
        s.step();
        s.hold();
        Controll& b = s.ctl(s.leaders[1]);
        s.ctl(s.leaders[0]).countPet = c.heroPets;
        b.countPet = c.botPets;
        b.gradkaCount = 0;
        b.voiceTimer = -1;
        b.timer2 = 1;
        s.step();
        std::string w = c.what;
        if (w == "chase") {
            EXPECT_EQ(b.target, vec3(0, 0, 0));
        }
        if (w == "flee") {
            EXPECT_EQ(b.target, vec3(c.d + 5 * c.d, 0, 0));
        }
        if (w == "roam") {
            EXPECT_EQ(b.target.z, 200);
            EXPECT_EQ(b.gradkaCount, 1);
        }
        int voices = 0;
        for (int i = 1; i <= 11; ++i) voices += s.sound("voice" + std::to_string(i)).playCount;
        EXPECT_EQ(voices, w == "roam" ? 0 : 1);
        EXPECT_LE(b.timer2, 0.11f);
        EXPECT_GE(b.timer2, -0.3f);
        EXPECT_FLOAT_EQ(b.timer2, 0.0293269027f);  // the seeded draw, the same in every fresh scene
    }
}

TEST_F(ControllTest, BotsWithoutHeroOnlyRoam) {
    build({botAt("1Bot", {0, 0, 0})});
    step();
    hold();
    Controll& b = ctl(leaders[0]);
    b.timer2 = 1;
    step();
    EXPECT_EQ(b.target.z, 200);
}

TEST_F(ControllTest, RoamKeepsBedForSixteenDecisions) {
    build({botAt("1Bot", {0, 0, 0})});
    step();
    hold();
    Controll& b = ctl(leaders[0]);
    b.timer2 = 1;
    step();
    vec3 bed = b.target;
    for (int i = 1; i < 16; ++i) {
        b.timer2 = 1;
        step();
        EXPECT_EQ(b.target, bed);
    }
    // The first decision and the fifteen above make sixteen with one bed. The counter then wraps
    // to zero, ready for a new choice.
    EXPECT_EQ(b.gradkaCount, 0);
}

// Crowd adjustment far from the hero: cases from the rules (H hero, n bot).
struct Adjust {
    float d;
    int H, n;
    // Bounds for the change of the bot's count in a single decision.
    int minDelta, maxDelta;
    int sum;  // of the 200 seeded deltas
};

TEST(ControllBotTest, CountSettingOnlyBeyondTwentySix) {
    for (Adjust c : {Adjust{26, 30, 50, 0, 0, 0}, Adjust{26.5f, 30, 50, -3, -1, -373}, Adjust{30, 40, 50, 0, 6, 184},
                     Adjust{30, 59, 10, 0, 7, 226}, Adjust{30, 60, 10, 0, 8, 290}, Adjust{30, 140, 10, 0, 16, 561},
                     Adjust{30, 220, 10, 0, 24, 742}, Adjust{30, 300, 10, 0, 32, 1120}}) {
        SCOPED_TRACE("H=" + std::to_string(c.H) + " n=" + std::to_string(c.n) + " d=" + std::to_string(c.d));
        CrowdScene s;
        s.build({LeaderSpec{"Hero", {0, 0, 0}, false, 2, 0, true}, botAt("0Bot", {c.d, 0, 0})});
        s.step();
        s.hold();
        Controll& b = s.ctl(s.leaders[1]);
        s.ctl(s.leaders[0]).countPet = c.H;
        int lo = c.H < 240 ? (c.H / 20 + 1) / 4 : 3;
        int minGain = 1000, changes = 0, sum = 0;
        for (int i = 0; i < 200; ++i) {
            b.countPet = c.n;
            b.timer2 = 1;
            s.step();
            int delta = b.countPet - c.n;
            EXPECT_GE(delta, c.minDelta);
            EXPECT_LE(delta, c.maxDelta);
            sum += delta;
            if (delta != 0) ++changes;
            if (delta > 0) minGain = std::min(minGain, delta);
            if (c.d > 26) {
                EXPECT_EQ(b.text->get<TextMesh>()->text, std::to_string(b.countPet));
            }
        }
        EXPECT_EQ(sum, c.sum);  // the seeded draws
        if (c.maxDelta == 0) {
            EXPECT_EQ(changes, 0);
        }
        if (c.minDelta < 0) {
            EXPECT_EQ(changes, 200);
        }
        if (c.maxDelta > 0) {
            EXPECT_GT(changes, 0);
            if (lo > 0) {
                EXPECT_GE(minGain, lo);
            }
        }
    }
}

TEST(ControllBotTest, ObstacleProbeSwervesOnlyForScenery) {
    for (const char* tag : {"Untagged", "Minion", "MainMinion", "Food"}) {
        SCOPED_TRACE(tag);
        CrowdScene s;
        std::string t = tag;
        s.build({botAt("1Bot", {0, 0, 0})}, [&](SceneBuilder& b) {
            // A probe at 45 degrees meets this wall about two units to the side, well within its
            // half width of ten, so neither diagonal gets past it.
            b.object("wall").tag(t).at({0, 0, 2}).add<BoxCollider>([](BoxCollider& c) { c.size = {20, 1, 0.5f}; });
        });
        s.step();
        s.hold();
        Controll& b = s.ctl(s.leaders[0]);
        b.timer2 = 1;
        s.step();
        if (t == "Untagged") {
            // both 45-degree probes hit the long wall; the quarter turn to one side is clear
            EXPECT_NEAR(std::abs(b.target.x), 100, 1e-2f);
            EXPECT_NEAR(b.target.z, 0, 1e-2f);
        } else {
            EXPECT_EQ(b.target.z, 200);  // still heading for its bed
        }
    }
}

TEST_F(ControllTest, PetAheadHidesTheWallBehindIt) {
    build({botAt("1Bot", {0, 0, 0})}, [](SceneBuilder& b) {
        // The pet's near edge is at z = 0.8 and the wall's at 1.75, so the probe meets the pet
        // first.
        b.object("pet").tag("Minion").at({0, 0, 1}).add<CircleCollider>([](CircleCollider& c) { c.radius = 0.2f; });
        b.object("wall").at({0, 0, 2}).add<BoxCollider>([](BoxCollider& c) { c.size = {20, 1, 0.5f}; });
    });
    step();
    hold();
    Controll& b = ctl(leaders[0]);
    b.timer2 = 1;
    step();
    EXPECT_EQ(b.target.z, 200);  // the nearest hit is a pet: no swerve
}

TEST_F(ControllTest, ObstacleProbeTakesTheClearDiagonal) {
    build({botAt("1Bot", {0, 0, 0})}, [](SceneBuilder& b) {
        // a post straight ahead and one on the right diagonal: only the left diagonal is clear
        b.object("post").at({0, 0, 2}).add<CircleCollider>([](CircleCollider& c) { c.radius = 0.3f; });
        b.object("post2").at({1.5f, 0, 1.5f}).add<CircleCollider>([](CircleCollider& c) { c.radius = 0.3f; });
    });
    step();
    hold();
    Controll& b = ctl(leaders[0]);
    b.timer2 = 1;
    step();
    // The bot stands at the origin, so its target read as a vector is also its direction.
    vec3 dir = glm::normalize(b.target);
    EXPECT_NEAR(dir.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(dir.z, std::sqrt(0.5f), 1e-3f);
}

// ----- [SECTION] contacts

struct ContactScene : CrowdScene {
    // Hero plus two bots, far apart and held, counts set by hand.
    void setUpCrowds(int hero, int a, int b) {
        // The bots are 20 units from the hero, well outside the distance at which they would
        // engage it.
        build({LeaderSpec{"Hero", {0, 0, 0}, false, 6, 0, true}, botAt("1A", {20, 0, 0}), botAt("2B", {-20, 0, 0})});
        step(10);
        hold();
        // Counts are written after the steps because start sets its own. They need not match the
        // pets shown.
        ctl(leaders[0]).countPet = hero;
        ctl(leaders[1]).countPet = a;
        ctl(leaders[2]).countPet = b;
    }
    // Runs the handler of one side only, without physics; self is the one that may win or eat.
    void touch(ObjectRef self, ObjectRef other) { ctl(self).onContactBegin(Contact{other, other}); }
    void touchBoth(ObjectRef x, ObjectRef y) {
        touch(x, y);
        touch(y, x);
    }
    // The first pet out of the pool, or an empty reference when none is out, which callers check
    // with exists.
    ObjectRef shownPet(ObjectRef leader) {
        for (ObjectRef p : ctl(leader).allMinions)
            if (p->activeSelf()) return p;
        return {};
    }
};

class ControllContactTest : public ::testing::Test, public ContactScene {};

TEST_F(ControllContactTest, EqualCrowdsBounceOff) {
    setUpCrowds(3, 10, 10);
    touchBoth(leaders[1], leaders[2]);
    // A beaten leader is removed only in the following step, so checking without this one would
    // prove nothing.
    step();
    EXPECT_TRUE(leaders[1].exists());
    EXPECT_TRUE(leaders[2].exists());
    EXPECT_EQ(ctl(leaders[1]).scoreAll, 0);
    EXPECT_EQ(ctl(leaders[2]).scoreAll, 0);
}

TEST(ControllContactTableTest, ShieldedSmallerCrowdBouncesOff) {
    // A shield at 0 still protects although its time is up; it has to be marked off. Tests that
    // want a leader beaten therefore set iShield to -999 themselves.
    for (float shield : {5.0f, 0.0f}) {
        SCOPED_TRACE(shield);
        ContactScene s;
        s.setUpCrowds(3, 11, 10);
        s.ctl(s.leaders[2]).iShield = shield;
        s.touchBoth(s.leaders[1], s.leaders[2]);
        s.step();
        EXPECT_TRUE(s.leaders[2].exists());
        EXPECT_EQ(s.ctl(s.leaders[1]).scoreAll, 0);
    }
}

TEST(ControllContactTableTest, BiggerCrowdBeatsLeaderWithBonus) {
    struct Case {
        int skill4;
        const char* label;
        int gains;
    };
    // The bonus is 5 + 5 * skill4 gains of 50 points: 250 without the upgrade and 750 at level 2.
    for (Case c : {Case{0, "+5", 5}, Case{2, "+15", 15}}) {
        SCOPED_TRACE(c.label);
        ContactScene s;
        profile().setInt(keys::skill4, c.skill4);
        s.setUpCrowds(3, 11, 10);
        s.ctl(s.leaders[2]).iShield = -999;
        s.touchBoth(s.leaders[1], s.leaders[2]);
        EXPECT_EQ(LabelProbe::shown(), std::vector<std::string>{c.label});
        EXPECT_EQ(s.ctl(s.leaders[1]).scoreAll, 50 * c.gains);
        EXPECT_EQ(s.probe().finished, 0);
        // The effect appears at the beaten leader's place, half a unit above the ground.
        EXPECT_NEAR(s.killEffect->position().x, -20, 1e-4f);
        EXPECT_NEAR(s.killEffect->position().y, 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(s.obj(s.killEffect).get<GoAwayCoordinate999>()->t, 0.5f);
        EXPECT_EQ(s.obj(s.leaders[1]).get<AudioSource>()->playCount, 0);  // only the hero cheers
        s.step();
        EXPECT_FALSE(s.leaders[2].exists());
        EXPECT_EQ(s.sound("DefeatSound").playCount, 0);
    }
}

TEST_F(ControllContactTest, BeatenHeroFinishesMatchBeforeRemoval) {
    setUpCrowds(5, 6, 1);
    ctl(leaders[0]).iShield = -999;
    touchBoth(leaders[1], leaders[0]);
    EXPECT_EQ(probe().finished, 1);
    // The finish must run while the hero is still in the world, since whatever handles it may look
    // the hero up.
    EXPECT_TRUE(probe().heroPresentAtFinish);
    EXPECT_EQ(sound("ouch").playCount, 1);
    EXPECT_EQ(sound("DefeatSound").playCount, 1);
    EXPECT_EQ(sound("Music").stopCount, 1);
    EXPECT_EQ(sound("EndLevel").stopCount, 1);
    // a second contact in the same step does not beat it again
    ctl(leaders[2]).countPet = 9;
    touch(leaders[2], leaders[0]);
    EXPECT_EQ(probe().finished, 1);
    EXPECT_EQ(ctl(leaders[2]).scoreAll, 0);
    step();
    EXPECT_FALSE(world.find("Hero").exists());
}

TEST_F(ControllContactTest, HeroWinningPlaysItsSound) {
    setUpCrowds(9, 4, 1);
    ctl(leaders[1]).iShield = -999;
    touchBoth(leaders[0], leaders[1]);
    EXPECT_EQ(obj(leaders[0]).get<AudioSource>()->playCount, 1);
    EXPECT_EQ(probe().finished, 0);
}

TEST_F(ControllContactTest, LeaderEatsTaggedPetOfAnotherCrowd) {
    setUpCrowds(3, 10, 10);
    world.time().timeScale = 1;
    // Undoes the hold, because a pet gets its "Minion" tag only after its first second out.
    stepSeconds(1.2f);  // the hero's pets are tagged now
    hold();
    ObjectRef pet = shownPet(leaders[0]);
    ASSERT_TRUE(pet.exists());
    ASSERT_TRUE(pet->compareTag("Minion"));
    int heroPets = ctl(leaders[0]).countPet;
    touch(leaders[1], pet);
    EXPECT_FALSE(pet->activeSelf());
    // An eaten pet is not destroyed: it is switched off and parked high up, so the pool keeps its
    // size.
    EXPECT_EQ(pet->position(), vec3(0, 999, 0));
    EXPECT_EQ(ctl(leaders[0]).countPet, heroPets - 1);
    // A pet is worth a single gain, and its own crowd's count drops by one.
    EXPECT_EQ(ctl(leaders[1]).scoreAll, 50);
    EXPECT_FLOAT_EQ(obj(killEffect).get<GoAwayCoordinate999>()->t, 0.5f);
}

TEST_F(ControllContactTest, PetsThatCannotBeEaten) {
    setUpCrowds(3, 10, 10);
    ObjectRef fresh = shownPet(leaders[0]);
    ASSERT_TRUE(fresh.exists());
    touch(leaders[1], fresh);  // first second: not yet a "Minion"
    EXPECT_TRUE(fresh->activeSelf());

    world.time().timeScale = 1;
    stepSeconds(1.2f);
    hold();
    ObjectRef pet = shownPet(leaders[0]);
    touch(leaders[0], pet);  // own crowd
    EXPECT_TRUE(pet->activeSelf());

    pet->get<Minion>()->shieldEffect->setActive(true);  // shield showing
    touch(leaders[1], pet);
    EXPECT_TRUE(pet->activeSelf());
    EXPECT_EQ(ctl(leaders[1]).scoreAll, 0);
    // Still the 3 set at the start: none of the three refused contacts took a pet.
    EXPECT_EQ(ctl(leaders[0]).countPet, 3);
}

// A far bot's crowd is trimmed from 46 pets on, and only while it is more than 11 ahead of the
// hero's: the rows on either side of both edges.
TEST(ControllBotTrim, TrimsFrom46AndOnlyMoreThan11AheadOfTheHero) {
    struct Case {
        int hero, bot;
        bool trimmed;
    };
    const Case cases[] = {{0, 45, false}, {0, 46, true}, {40, 51, false}, {40, 52, true}};
    for (const Case& c : cases) {
        CrowdScene s;
        s.build({LeaderSpec{"Hero", {0, 0, 0}, false, 30}, botAt("3Bot", {30, 0, 30}, 60)});
        s.step();
        Controll& hero = s.ctl(s.leaders[0]);
        Controll& bot = s.ctl(s.leaders[1]);
        for (int i = 0; i < 40; ++i) {  // every draw of the bot's chance
            hero.countPet = c.hero;
            bot.countPet = c.bot;
            bot.BotCountSetting();
            if (c.trimmed) {
                EXPECT_GE(bot.countPet, c.bot - 3) << c.hero << "/" << c.bot;
                EXPECT_LE(bot.countPet, c.bot - 1) << c.hero << "/" << c.bot;
            } else {
                EXPECT_GE(bot.countPet, c.bot) << c.hero << "/" << c.bot;
            }
        }
    }
}

}  // namespace
}  // namespace pp::test

namespace pp::test {
namespace {

TEST_F(ControllTest, PhysicsContactBeatsSmallerLeader) {
    LeaderSpec big{"1Big", {0, 0, 0}, true, 2};
    // At 0.8 units apart the two bodies touch, so the engine itself has to deliver the contact
    // within the steps below.
    LeaderSpec small{"2Small", {0.8f, 0, 0}, true, 2};
    build({big, small});
    step();
    ctl(leaders[0]).countPet = 12;
    ctl(leaders[1]).countPet = 3;
    step(5);
    EXPECT_FALSE(leaders[1].exists());
    // Five gains of 50, the bonus without upgrades.
    EXPECT_EQ(ctl(leaders[0]).scoreAll, 250);
}

}  // namespace
}  // namespace pp::test
