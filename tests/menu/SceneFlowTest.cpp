#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ParamNames.h"
#include "menu/CheckInternet.h"
#include "menu/ExitButtonShow.h"
#include "menu/FirstScene.h"
#include "menu/translateLanguages.h"
#include "menu/wwwBlock.h"
#include "platform/Device.h"
#include "platform/LoopbackServer.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/SceneTestUtil.h"
#include "scene/TextMesh.h"
#include "scene/UIText.h"
#include "services/analytics/Analytics.h"

namespace pp {
namespace {

// ---------- FirstScene

struct WaitCase {
    int firstStart;
    float seconds;
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { ::pp::test::printFields(os, c.firstStart, c.seconds); }

class FirstSceneWaits : public test::WorldFixture, public ::testing::TestWithParam<WaitCase> {
protected:
    void SetUp() override {
        // Registered scenes outlive a single test, so the empty menu scene is added only when none
        // is there yet.
        if (!World::sceneExists("menu")) World::registerScene("menu", [](SceneBuilder&) {});
        installProfile(nullptr);
        analytics::clearTapped();
    }
    // The profile is reset on both sides of a test, so a stored firstStart does not reach the next
    // one.
    void TearDown() override { installProfile(nullptr); }
};

TEST_P(FirstSceneWaits, LoadsTheMenuOnceAfterItsDelay) {
    profile().setInt(keys::firstStart, GetParam().firstStart);
    ObjectRef o = world.create("FirstScene");
    obj(o).add<FirstScene>();
    // Loads are compared with this count rather than with a fixed number.
    int loads = world.sceneLoadCount();

    // The two steps stop 0.1 s before and 0.1 s after the delay. For 2.5 s that is 2.4 and then
    // 2.6, which pins the moment of loading without depending on an exact frame. The event must
    // already be out before the load.
    stepSeconds(GetParam().seconds - 0.1f);
    EXPECT_EQ(world.sceneLoadCount(), loads);
    auto events = analytics::takeTapped();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "firstScene");
    EXPECT_TRUE(events[0].params.empty());

    stepSeconds(0.2f);
    EXPECT_EQ(world.sceneLoadCount(), loads + 1);
    EXPECT_EQ(world.sceneName(), "menu");
}

// Only a stored firstStart of 0 waits 2.5 s; 1 and 4 both wait 1.5 s.
INSTANTIATE_TEST_SUITE_P(FirstScene, FirstSceneWaits,
                         ::testing::Values(WaitCase{0, 2.5f}, WaitCase{1, 1.5f}, WaitCase{4, 1.5f}),
                         ::pp::test::CaseName());

// ---------- ExitButtonShow

TEST(ExitButtonShowTest, StaysOutOfViewForItsDelayThenReturns) {
    test::WorldFixture f;
    ObjectRef o;
    {
        SceneBuilder b(f.world);
        // Turned by 90 degrees so that the object's right is not the world's x axis. A component
        // that moved along the world axis would miss the expected spot.
        o = b.object("b_exit").at({1, 2, 3}).rot({0, 90, 0}).add<ExitButtonShow>([](ExitButtonShow& e) {
            e.timer = 0.5f;
        });
    }
    SceneObject& so = f.obj(o);
    vec3 home(1, 2, 3);
    vec3 away = home + so.right() * 999.0f;

    f.step(1);
    EXPECT_NEAR(glm::distance(so.position(), away), 0, 1e-3);
    // With the single frame before it this stays just under the timer of 0.5 s; the 0.2 s that
    // follow go past it.
    f.stepSeconds(0.4f);
    EXPECT_NEAR(glm::distance(so.position(), away), 0, 1e-3);
    ASSERT_NE(so.get<ExitButtonShow>(), nullptr);

    f.stepSeconds(0.2f);
    EXPECT_NEAR(glm::distance(so.position(), home), 0, 1e-3);
    // The component removes itself once the button is back. Another half second, as long as the
    // timer, then shows that the button is not sent away again.
    EXPECT_EQ(so.get<ExitButtonShow>(), nullptr);
    f.stepSeconds(0.5f);
    EXPECT_NEAR(glm::distance(so.position(), home), 0, 1e-3);
}

// ---------- translateLanguages

struct TranslateCase {
    std::string language;
    bool canvass;
    std::string expected;
};
void PrintTo(const TranslateCase& c, std::ostream* os) {
    ::pp::test::printFields(os, c.language, c.canvass, c.expected);
}

class translateLanguagesByDevice : public test::WorldFixture, public ::testing::TestWithParam<TranslateCase> {
protected:
    void TearDown() override { device::clearLanguage(); }
    ObjectRef build(bool canvass, const std::string& rus = "Играть*сейчас") {
        SceneBuilder b(world);
        auto ob = b.object("t_label");
        if (canvass)
            ob.add<UIText>([](UIText& t) { t.text = "Play"; });
        else
            ob.add<TextMesh>([](TextMesh& t) { t.text = "Play"; });
        ob.add<translateLanguages>([&](translateLanguages& t) {
            t.rus = rus;
            t.Oman = "العب";
            t.France = "Jouer\\nmaintenant";
            t.Brazil = "Jogar";
            t.Vietnam = "";  // nothing set: the label keeps its text
            t.canvass = canvass;
        });
        return ob;
    }
    // the label's text, or what it lacks (which the expectation then shows)
    std::string label(ObjectRef o, bool canvass) {
        SceneObject& ob = obj(o);
        if (canvass) {
            const auto* t = ob.get<UIText>();
            return t ? t->text : "(no UIText)";
        }
        const auto* t = ob.get<TextMesh>();
        return t ? t->text : "(no TextMesh)";
    }
};

TEST_P(translateLanguagesByDevice, SetsTheLabelOnCreation) {
    // Must come before build: the label is translated while the object is created, and no frame is
    // stepped before it is read.
    device::setLanguage(GetParam().language);
    ObjectRef o = build(GetParam().canvass);
    EXPECT_EQ(label(o, GetParam().canvass), GetParam().expected);
}

// "ar" takes the Oman text and "pt" the Brazil text. "vi" has an empty text, and "de" and "en"
// have none, so all three keep "Play".
INSTANTIATE_TEST_SUITE_P(translateLanguages, translateLanguagesByDevice,
                         ::testing::Values(TranslateCase{"ru", false, "Играть\nсейчас"},
                                           TranslateCase{"ru", true, "Играть\nсейчас"},
                                           TranslateCase{"ar", false, "العب"},
                                           TranslateCase{"fr", true, "Jouer\nmaintenant"},
                                           TranslateCase{"pt", false, "Jogar"}, TranslateCase{"vi", false, "Play"},
                                           TranslateCase{"de", false, "Play"}, TranslateCase{"en", true, "Play"}),
                         [](const ::testing::TestParamInfo<TranslateCase>& i) {
                             // Test names must be unique and may not contain punctuation other
                             // than underscores. The suffix keeps the two "ru" cases apart.
                             return i.param.language + (i.param.canvass ? "_canvass" : "");
                         });

TEST(translateLanguagesTest, LineBreaksAtStarsAndWrittenNewlines) {
    EXPECT_EQ(translateLanguages::withLineBreaks("a*b\\nc**"), "a\nb\nc\n\n");
    // Only a backslash followed by n is a line break. Others stay as they are, including one at
    // the very end, where no character follows.
    EXPECT_EQ(translateLanguages::withLineBreaks("back\\slash\\"), "back\\slash\\");
}

TEST(translateLanguagesTest, MissingLabelLogsAndSkips) {
    test::WorldFixture f;
    test::LogCapture log;
    device::setLanguage("ru");
    {
        SceneBuilder b(f.world);
        // The object has neither a TextMesh nor a UIText. The log line has to name it so that it
        // can be found in the scene.
        b.object("t_bare").add<translateLanguages>([](translateLanguages& t) { t.rus = "Да"; });
    }
    device::clearLanguage();
    EXPECT_EQ(log.count("t_bare"), 1);
}

// ---------- CheckInternet

class CheckInternetProbe : public test::WorldFixture, public ::testing::Test {
protected:
    // These tests serve the probe page themselves, on 127.0.0.1.
    std::string kept = CheckInternet::addressOverride();
    // The override applies to the whole class, so an outer one would send these probes elsewhere.
    // It is cleared here and put back by the destructor.
    CheckInternetProbe() { CheckInternet::setAddressOverride(""); }
    ~CheckInternetProbe() override { CheckInternet::setAddressOverride(kept); }

    // An answer counts however slow a busy machine is; only a test of the timeout waits less.
    CheckInternet& probe(const std::string& url, bool startStatus, float timeout = 20) {
        ObjectRef o;
        {
            SceneBuilder b(world);
            o = b.object("internet").add<CheckInternet>([&](CheckInternet& c) {
                c.probeAddress = url;
                c.InternetStatus = startStatus;
                c.timeoutSeconds = timeout;
            });
        }
        return *obj(o).get<CheckInternet>();
    }
    // Steps frames until the probe's answer has been taken up (bounded).
    void finish(CheckInternet& c) {
        // The limit of 30 s is longer than the default timeout of 20 s, so even a probe that times
        // out ends before the loop gives up.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (c.probing() && std::chrono::steady_clock::now() < until) {
            step(1);
            // The answer arrives in real time, which stepping frames does not provide, so each
            // round also sleeps briefly.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        step(1);
    }
};

TEST_F(CheckInternetProbe, NoContentAnswerCountsAsOnline) {
    test::LoopbackServer server(204);
    auto& c = probe(server.url(), false);
    step(1);
    // A quick answer may already have been taken up within this frame. Then probing is over, and
    // the request seen by the server is the proof that it began.
    EXPECT_TRUE(c.probing() || server.requests() == 1);  // the first probe starts in the first frame
    finish(c);
    EXPECT_TRUE(c.InternetStatus);
    EXPECT_EQ(server.requests(), 1);
}

// How a probe's answer sets the status, and whether the marker was on the page.
struct ProbeCase {
    int status;  // 0: the server never answers
    const char* body;
    const char* marker;
    bool startStatus;
    bool online;
    bool markerFound;
};
void PrintTo(const ProbeCase& c, std::ostream* os) {
    ::pp::test::printFields(os, c.status, c.body, c.marker, c.startStatus, c.online, c.markerFound);
}

// The base already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class CheckInternetAnswer : public CheckInternetProbe, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(CheckInternetAnswer, SetsTheStatusAndChecksTheMarker) {
    const ProbeCase& p = GetParam();
    test::LoopbackServer server(p.status, p.body);
    auto& c = probe(server.url(), p.startStatus, p.status == 0 ? 0.3f : 20);  // a silent server times out
    // Set after the object is built but before the first frame, which is when the probe starts.
    c.marker = p.marker;
    step(1);
    finish(c);
    EXPECT_EQ(c.InternetStatus, p.online);
    EXPECT_EQ(c.markerFound(), p.markerFound);
}

// A marker missing from the page (a captive portal) leaves the status as the answer set it.
INSTANTIATE_TEST_SUITE_P(
    CheckInternet, CheckInternetAnswer,
    ::testing::Values(ProbeCase{404, "not here", "html", true, false, false},
                      ProbeCase{0, "", "html", true, false, false},
                      ProbeCase{200, "<!doctype html><title>portal</title>", "google", false, true, false},
                      ProbeCase{200, "<!doctype html><title>the probe page</title>", "probe page", false, true, true}),
    ::pp::test::CaseName());

// A harness override wins over the scene's address; lifting it restores the setting.
TEST_F(CheckInternetProbe, OverrideSendsTheProbeElsewhere) {
    test::LoopbackServer server(204), scene(204);
    auto& c = probe(scene.url(), false);
    // Set after the component was built with the scene's address, so the address has to be looked
    // up when the probe starts, not kept from creation.
    CheckInternet::setAddressOverride(server.url());
    EXPECT_EQ(c.address(), server.url());
    step(1);
    finish(c);
    EXPECT_TRUE(c.InternetStatus);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(scene.requests(), 0);
    CheckInternet::setAddressOverride("");
    EXPECT_EQ(c.address(), scene.url());
}

TEST_F(CheckInternetProbe, ProbesAgainEightySecondsLater) {
    test::LoopbackServer server(204);
    auto& c = probe(server.url(), false);
    step(1);
    finish(c);
    EXPECT_EQ(server.requests(), 1);
    // 79 s is still short of the interval, and the next 1.1 s bring the total to just past 80.
    stepSeconds(79);
    EXPECT_EQ(server.requests(), 1);
    stepSeconds(1.1f);
    finish(c);
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(CheckInternetProbe, NotAWebAddressCountsAsOffline) {
    // The status starts as true, so the false below shows that the refused address really set it.
    // No request is under way after the first frame.
    auto& c = probe("file:///etc/passwd", true);
    step(1);
    EXPECT_FALSE(c.probing());
    EXPECT_FALSE(c.InternetStatus);
}

struct PageCase {
    bool ok;
    int status;
    std::string body;
    std::string expected;
};
void PrintTo(const PageCase& c, std::ostream* os) { ::pp::test::printFields(os, c.ok, c.status, c.body, c.expected); }

class CheckInternetPage : public ::testing::TestWithParam<PageCase> {};

// An accepted page comes back as exactly 80 characters, cut or filled up with zero characters. An
// empty 204 therefore still gives a string that is not empty, and "" is left to mean no usable
// answer. The cases accept 200, 204 and 298 but refuse 199 and 299.
TEST_P(CheckInternetPage, KeepsEightyCharactersOfAnAnsweredPage) {
    http::Result r;
    r.ok = GetParam().ok;
    r.status = GetParam().status;
    r.body = GetParam().body;
    EXPECT_EQ(CheckInternet::pageFromResult(r), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CheckInternet, CheckInternetPage,
                         ::testing::Values(PageCase{true, 204, "", std::string(80, '\0')},
                                           PageCase{true, 200, "abc", "abc" + std::string(77, '\0')},
                                           PageCase{true, 298, std::string(200, 'x'), std::string(80, 'x')},
                                           PageCase{true, 299, "abc", ""}, PageCase{true, 199, "abc", ""},
                                           PageCase{true, 404, "abc", ""}, PageCase{false, 0, "", ""}),
                         ::pp::test::CaseName());

TEST(CheckInternetTest, BlockingFetchFollowsTheSameRule) {
    test::WorldFixture f;
    test::LoopbackServer ok(204), missing(404);
    // Used without a scene object or frames: GetHtmlFromUri waits for the answer and returns the
    // page itself.
    CheckInternet c;
    c.timeoutSeconds = 2;
    // The zeros need the counting constructor, since a string made from a literal would end at the
    // first zero.
    EXPECT_EQ(c.GetHtmlFromUri(ok.url()), std::string(80, '\0'));
    EXPECT_EQ(c.GetHtmlFromUri(missing.url()), "");
}

// The marker changes nothing: not its object, not its own field (no timer counts down), not
// the log, and a clone carries the field across.
TEST(wwwBlockTest, CarriesNoBehaviour) {
    test::WorldFixture f;
    test::LogCapture log;
    ObjectRef o = f.world.create("www");
    f.obj(o).setPosition({1, 2, 3});
    f.obj(o).add<wwwBlock>().timer = 5;
    // A timer that ran would have dropped from 5 to about 4 by now.
    f.stepSeconds(1);
    EXPECT_EQ(f.obj(o).position(), vec3(1, 2, 3));
    EXPECT_TRUE(f.obj(o).activeSelf());
    ASSERT_NE(f.obj(o).get<wwwBlock>(), nullptr);
    EXPECT_EQ(f.obj(o).get<wwwBlock>()->timer, 5);
    EXPECT_TRUE(log.lines.empty());
    ObjectRef copy = f.world.clone(o);
    EXPECT_EQ(f.obj(copy).get<wwwBlock>()->timer, 5);
}

}  // namespace
}  // namespace pp
