// The automation console and the headless runner: script lines in-process on the sandbox
// scene, and the real executable end to end on a temporary data folder.
#include <gtest/gtest.h>

#include "ExecutableRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ParamNames.h"
#include "app/App.h"
#include "app/Console.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/TestScene.h"
#include "base/Log.h"
#include "menu/CheckInternet.h"
#include "platform/WebOpener.h"
#include "profile/ProfileStore.h"
#include "scene/Joystick.h"
#include "scene/TextMesh.h"
#include "services/analytics/Analytics.h"

namespace pp::app {
namespace {

namespace fs = std::filesystem;

// A final newline adds no empty entry, and empty text gives an empty list, so size() is the number
// of lines printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// An empty part is found in any text. A table row with an empty expected message therefore checks
// nothing here, and callers that need "no error" compare with "" themselves.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A sandbox world with a console on it, a fresh in-memory profile and no pending events.
struct ConsoleFixture : ::testing::Test {
    // The order of these members matters: the runner holds the world, and the console holds the
    // runner and both streams. Each is built before what refers to it and destroyed after it.
    World world;
    Runner runner{world, 1.0f / 60.0f};
    std::ostringstream out, err;
    Console console{runner, out, err};

    ConsoleFixture() {
        world.makeCurrent();
        // The scene has to be registered before the next line can load it by name.
        registerSandboxScene();
        world.loadSceneNow(kSandboxScene);
        installProfile(nullptr);
        analytics::clearTapped();
        setLogSink([](const std::string&) {});
    }
    // The sink outlives a fixture, and one test below installs a sink that captures a local
    // vector. Clearing it here happens before the members are destroyed, so nothing the world logs
    // while going down reaches that vector.
    ~ConsoleFixture() override { setLogSink(nullptr); }

    // Returns 0 when the script went well and 1 when something in it failed. The console and its
    // streams stay for the whole test, so a second call adds to the output and carries on in the
    // same world.
    int run(const std::string& script) {
        std::istringstream in(script);
        return console.run(in);
    }
    // Dereferences without a check, so the sandbox scene must be loaded and have its button.
    int presses() { return world.findComponent<SandboxButton>("b_test")->presses; }
};

// "autoplay off" holds the run's autopilot back, frames then play only what the console does;
// "autoplay on" gives it back.
TEST_F(ConsoleFixture, AutoplayOffHoldsTheAutopilotBack) {
    int calls = 0;
    runner.autopilot = [&](World&) { ++calls; };
    EXPECT_EQ(run("frames 2\nautoplay off\nframes 3\nautoplay off\nautoplay on\nframes 4\n"), 0) << err.str();
    EXPECT_EQ(calls, 6);
}

// ---------------------------------------------------------------- bad lines

struct BadLine {
    const char* line;
    const char* message;
};
// Googletest finds this by the argument's type, so it has to stay in the namespace of the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) { ::pp::test::printFields(os, c.line, c.message); }

class ConsoleBadLines : public ConsoleFixture, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ConsoleBadLines, ReportLineNumberAndLaterLinesStillRun) {
    // The bad line comes second, which is why the message must start with "script:2: ". The two
    // profile lines after it prove that the script went on: after=7 can appear only if both ran.
    int status = run(std::string("frames 1\n") + GetParam().line + "\nprofile set after 7\nprofile get after\n");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(console.failed());
    EXPECT_EQ(err.str().rfind("script:2: ", 0), 0u) << err.str();
    EXPECT_TRUE(contains(err.str(), GetParam().message)) << err.str();
    // One mistake gives one message; a line that failed and was then also reported as something
    // else would show up here.
    EXPECT_EQ(lines(err.str()).size(), 1u) << err.str();
    EXPECT_TRUE(contains(out.str(), "after=7\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleBadLines,
    ::testing::Values(BadLine{"bogus 1", "unknown command \"bogus\""}, BadLine{"frames abc", "bad number \"abc\""},
                      BadLine{"frames -3", "bad number \"-3\""}, BadLine{"seconds 1e999", "bad number"},
                      BadLine{"hold b_test x", "bad number \"x\""}, BadLine{"profile set k 1.5", "bad number \"1.5\""},
                      BadLine{"profile set k 99999999999", "bad number"}, BadLine{"tap 10 y", "bad number \"y\""},
                      BadLine{"press nobody", "no active object named \"nobody\""},
                      BadLine{"hold nobody 3", "no active object named \"nobody\""},
                      BadLine{"until nobody 0.1", "no active object named \"nobody\" after 0.1 s"},
                      BadLine{"load nowhere", "no scene named \"nowhere\""}, BadLine{"date 2025-02-30", "date:"},
                      BadLine{"axis 1", "axis: missing argument"}, BadLine{"frames 1 2", "unexpected argument \"2\""},
                      BadLine{"profile drop k", "unknown subcommand \"drop\""},
                      BadLine{"screenshot shot.png", "cannot take a screenshot"},
                      BadLine{"autoplay maybe", "autoplay: say on or off"},
                      BadLine{"trace b_test x", "bad number \"x\" for trace"}),
    ::pp::test::CaseName());

// Every row of the command table is reachable by its name and listed by `help` once.
TEST_F(ConsoleFixture, ConsoleHelpListsEveryCommandItDispatches) {
    EXPECT_EQ(run("help\n"), 0) << err.str();
    auto listed = lines(out.str());
    // Together with the row-by-row check below, equal sizes mean that no command is missing from
    // the help and none is listed twice.
    ASSERT_EQ(listed.size(), Console::commands().size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const Console::Command& row = Console::commands()[i];
        // The space after the name keeps a command from passing on the line of another one whose
        // name merely starts the same way.
        EXPECT_EQ(listed[i].rfind(std::string(row.name) + " ", 0), 0u) << listed[i];
        EXPECT_TRUE(contains(listed[i], row.help)) << listed[i];
        std::ostringstream o, e;
        // A console of its own keeps these errors and a quit away from the fixture's console. The
        // commands run without arguments, so a complaint about a missing one is fine; "unknown"
        // would mean that the row is in the table but is not dispatched.
        Console probe(runner, o, e);
        probe.execute(row.name, 1);
        EXPECT_FALSE(contains(e.str(), "unknown")) << row.name << ": " << e.str();
    }
}

// Numbers past what the game can take, and huge text, are refused with a short message before
// anything runs: no frame, no pointer, no stored value.
TEST_F(ConsoleFixture, ConsoleAndOptionsRefuseOutOfRangeNumbersAndQuoteLongTextShort) {
    struct Line {
        std::string line;
        const char* message;
    };
    // 10 << 20 is 10 * 1048576 = 10485760 characters, the size that the messages below have to
    // quote.
    const std::string huge(10 << 20, 'x');
    // The sandbox screen is 720 by 1280 pixels, so 1281 is one past its edge. When both
    // coordinates are bad, x is the one reported. 1e39 fits a double but not a float, so the range
    // has to be checked before the value is narrowed.
    for (const Line& c : {Line{"tap 1e39 1e39", "for tap x (outside the screen: expected 0..720 pixels)"},
                          Line{"tap 10 1281", "for tap y (outside the screen: expected 0..1280 pixels)"},
                          Line{"tap -0.5 10", "\"-0.5\" for tap x (outside the screen"},
                          Line{"pointer down 1e300 1e300", "for pointer down x (outside the screen"},
                          Line{"pointer down 10 -1e300", "for pointer down y (outside the screen"},
                          Line{"seconds 1e300", "bad number \"1e300\" for seconds"},
                          Line{huge, "unknown command \"xxxxxxxx"}, Line{"press " + huge, "(10485760 bytes)"},
                          Line{"profile set k " + huge, "(10485760 bytes) for profile set"}}) {
        // The rows share one error stream. Left uncleared, a message from an earlier row could
        // satisfy the search, and the length limit would add up over the rows.
        err.str("");
        EXPECT_FALSE(console.execute(c.line, 3));
        EXPECT_TRUE(contains(err.str(), c.message)) << err.str().substr(0, 300);
        EXPECT_LT(err.str().size(), 300u) << err.str().substr(0, 300);
        // The world is shared by all rows too, so a single frame run by any of them would make
        // this fail from that row on.
        EXPECT_EQ(world.time().frameCount, 0) << c.line.substr(0, 40);
        EXPECT_FALSE(world.input().pointerHeld) << c.line.substr(0, 40);
    }
    // An unset number reads as 0, so the refused "profile set k" stored nothing.
    EXPECT_EQ(profile().getInt("k"), 0);

    struct Args {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Args& c : {Args{{"--frame-time", "1e-50"}, "--frame-time: expected seconds 0.0001..10, got \"1e-50\""},
                          Args{{"--frame-time", "11"}, "--frame-time: expected seconds 0.0001..10, got \"11\""},
                          Args{{"--seconds", "1e300"}, "--seconds: expected seconds 0..1000000, got \"1e300\""},
                          Args{{"--seconds", "-1"}, "--seconds: expected seconds 0..1000000, got \"-1\""}})
        EXPECT_EQ(parseOptions(c.args).error, c.message);
    // Both ends of a range belong to it: the smallest frame time and the longest run are accepted
    // as they stand.
    EXPECT_EQ(parseOptions({"--frame-time", "0.0001", "--seconds", "1000000"}).error, "");
}

TEST_F(ConsoleFixture, ConsoleSkipsBlankAndCommentLinesAndStopsAtQuit) {
    // The carriage return after "frames 2" must not become part of the number, so scripts with
    // Windows line ends work. If quit did not stop the reading, bogus would write an error and
    // turn the status into 1.
    EXPECT_EQ(run("\n   \n# a comment\nframes 2\r\nquit\nbogus\n"), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(world.time().frameCount, 2);
    EXPECT_TRUE(console.quitRequested());
}

// Game code that fails every frame.
class Throws : public ComponentOf<Throws> {
public:
    static constexpr const char* kName = "Throws";
    // Throws on each update, so one object with this component gives one fault a frame.
    void onUpdate() override { throw std::runtime_error("broken"); }
};

TEST_F(ConsoleFixture, ConsoleFaultsInGameCodeFailTheRunButItGoesOn) {
    world.resolve(world.create("broken"))->add<Throws>();
    std::vector<std::string> logged;
    // Replaces the fixture's silent sink so the faults can be read. The lambda refers to a local
    // vector; the fixture's destructor takes it out again.
    setLogSink([&](const std::string& l) { logged.push_back(l); });
    // Both lines of the script succeed as commands, yet the status is 1: a fault in game code
    // counts against the run even though no line is to blame.
    EXPECT_EQ(run("frames 3\nprofile set after 1\n"), 1);
    EXPECT_EQ(runner.faults(), 3);
    // A frame whose update threw still counts as a frame, so three are run and not one, and the
    // log gets one entry for each.
    EXPECT_EQ(world.time().frameCount, 3);
    EXPECT_EQ(profile().getInt("after"), 1);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_TRUE(contains(logged[0], "broken"));
}

// ---------------------------------------------------------------- pointer

struct PointerCase {
    const char* script;
    int presses;
    long frames;
};
void PrintTo(const PointerCase& c, std::ostream* os) { ::pp::test::printFields(os, c.script, c.presses, c.frames); }

class ConsolePointer : public ConsoleFixture, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ConsolePointer, PressesReachTheButtonThroughThePointerRay) {
    EXPECT_EQ(run(GetParam().script), 0) << err.str();
    EXPECT_EQ(presses(), GetParam().presses);
    // The label must agree with the counter, also in the rows that miss the button, where both
    // stay at 0.
    EXPECT_EQ(world.findComponent<TextMesh>("b_test")->text, std::to_string(GetParam().presses));
    EXPECT_EQ(world.time().frameCount, GetParam().frames);
    EXPECT_FALSE(world.input().pointerHeld);
}

// The frame counts follow from how a press is made: one frame with the pointer down and one for
// the release, so press takes 2. Holding for 5 frames takes 5 + 1 = 6, down, three frames and up
// take 1 + 3 + 1 = 5, and loading a scene adds 1 to the 2 of a press. A long hold is still one
// press.
INSTANTIATE_TEST_SUITE_P(Console, ConsolePointer,
                         ::testing::Values(PointerCase{"press b_test\n", 1, 2},
                                           PointerCase{"press b_test\npress b_test\n", 2, 4},
                                           PointerCase{"hold b_test 5\n", 1, 6}, PointerCase{"tap 360 10\n", 0, 2},
                                           PointerCase{"pointer down 10 10\nframes 3\npointer up\n", 0, 5},
                                           PointerCase{"load sandbox\npress b_test\n", 1, 3}),
                         ::pp::test::CaseName());

TEST_F(ConsoleFixture, ConsolePointerDownHoldsUntilUp) {
    // The pixel comes from the camera's own projection, so the test does not depend on where the
    // button lies on the screen.
    vec2 p = world.worldToScreen(world.find("b_test")->position());
    run("pointer down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes 2\n");
    EXPECT_TRUE(world.input().pointerHeld);
    EXPECT_FALSE(world.input().pointerDown);  // the edge lasted one frame
    // Three frames have passed with the pointer down, and the button counted the first one alone:
    // it reacts to the edge and not to the held state.
    EXPECT_EQ(presses(), 1);
    run("pointer up\n");
    EXPECT_FALSE(world.input().pointerHeld);
    // The command runs the frame of the release itself, so when it returns that edge is over as
    // well.
    EXPECT_FALSE(world.input().pointerUp);
}

TEST_F(ConsoleFixture, ConsoleAxesAreClampedAndStay) {
    // 2 is cut to 1, while -0.5 is within -1..1 and passes unchanged. The three frames show that
    // stepping the world does not put the axes back to zero. Both values are exact in a float, so
    // plain equality is enough.
    run("axis 2 -0.5\nframes 3\n");
    EXPECT_EQ(world.input().horizontal, 1.0f);
    EXPECT_EQ(world.input().vertical, -0.5f);
}

// ---------------------------------------------------------------- time

struct TimeCase {
    const char* script;
    long frames;
};
void PrintTo(const TimeCase& c, std::ostream* os) { ::pp::test::printFields(os, c.script, c.frames); }

class ConsoleTime : public ConsoleFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ConsoleTime, CommandsRunWholeFrames) {
    EXPECT_EQ(run(GetParam().script), 0) << err.str();
    EXPECT_EQ(world.time().frameCount, GetParam().frames);
}

// At 60 frames a second, 0.5 s makes 30 frames. The command until looks before it steps, so an
// object that is already there costs none. Setting the axes runs no frame either; they take effect
// with the next one.
INSTANTIATE_TEST_SUITE_P(Console, ConsoleTime,
                         ::testing::Values(TimeCase{"frames 0\n", 0}, TimeCase{"frames 7\n", 7},
                                           TimeCase{"seconds 0.5\n", 30}, TimeCase{"until b_test\n", 0},
                                           TimeCase{"load sandbox\n", 1}, TimeCase{"axis 1 1\n", 0}),
                         ::pp::test::CaseName());

TEST_F(ConsoleFixture, ConsoleUntilWaitsForAnObjectToAppear) {
    EXPECT_EQ(run("until t_ready 5\n"), 0) << err.str();
    EXPECT_TRUE(world.find("t_ready").exists());
    // The object appears after about half a second, 30 frames. The margin of a few frames leaves
    // room for rounding when float frame times are summed. The 5 in the script is just the limit,
    // far above it.
    EXPECT_GE(world.time().frameCount, 29);
    EXPECT_LE(world.time().frameCount, 32);
}

// ---------------------------------------------------------------- answers

struct AnswerCase {
    const char* script;
    const char* answer;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { ::pp::test::printFields(os, c.script, c.answer); }

class ConsoleAnswers : public ConsoleFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ConsoleAnswers, AnswerOnStandardOutput) {
    EXPECT_EQ(run(GetParam().script), 0) << err.str();
    // Exact equality, so a command that printed anything beyond its answer would fail here. That
    // matters to a program reading the output line by line.
    EXPECT_EQ(out.str(), GetParam().answer);
}

// An unset key reads as 0, but Nickname reads as empty text, so the answer depends on the key. In
// set-string the spaces before the value are dropped and those inside it stay. Asking dump or
// trace for an object that is not there is an answer with found false, not an error as it is for
// press.
INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleAnswers,
    ::testing::Values(
        AnswerCase{"profile set gold 120\nprofile get gold\n", "gold=120\n"},
        AnswerCase{"profile set gold -5\nprofile get gold\n", "gold=-5\n"},
        AnswerCase{"profile get missing\n", "missing=0\n"}, AnswerCase{"profile get Nickname\n", "Nickname=\n"},
        AnswerCase{"profile set-string Nickname  Rex the Dog\nprofile get Nickname\n", "Nickname=Rex the Dog\n"},
        AnswerCase{"count-tag Pet\ncount-tag Button\ncount-tag Nothing\n", "Pet=3\nButton=1\nNothing=0\n"},
        AnswerCase{"dump nobody\n", "{\"name\":\"nobody\",\"found\":false}\n"}, AnswerCase{"events\n", ""},
        AnswerCase{"trace b_test 2\n",
                   "{\"frame\":1,\"position\":[0.0,1.0,0.0],\"rotation\":[0.0,0.0,0.0,1.0]}\n"
                   "{\"frame\":2,\"position\":[0.0,1.0,0.0],\"rotation\":[0.0,0.0,0.0,1.0]}\n"},
        AnswerCase{"trace nobody 1\n", "{\"frame\":1,\"name\":\"nobody\",\"found\":false}\n"}),
    ::pp::test::CaseName());

TEST_F(ConsoleFixture, ConsoleEventsListEachReportOnceInOrder) {
    run("press b_test\npress b_test\nevents\nevents\n");
    auto got = lines(out.str());
    // Two presses and two events commands give two lines, not four: the first events takes the
    // reports out, and the second finds none left.
    ASSERT_EQ(got.size(), 2u) << out.str();
    // params is a list of name and value pairs, so [0][1] is the value of the first. It holds the
    // press count, and 1 before 2 shows the order.
    EXPECT_EQ(nlohmann::json::parse(got[0])["params"][0][1], 1);
    EXPECT_EQ(nlohmann::json::parse(got[1])["params"][0][1], 2);
    EXPECT_EQ(nlohmann::json::parse(got[1])["name"], "sandbox_press");
}

TEST_F(ConsoleFixture, ConsoleDumpListsTransformHierarchyAndFields) {
    ObjectRef button = world.find("b_test");
    ObjectRef child = world.create("knob", button);
    world.resolve(child)->setLocalPosition({0.5f, 0, 0});
    auto& stick = world.resolve(button)->add<Joystick>();  // only for its reference field
    stick.knob = child;
    stick.enabled = false;
    run("press b_test\ndump b_test\ndump knob\ndump @camera\ndump pet1\n");
    auto got = lines(out.str());
    ASSERT_EQ(got.size(), 4u) << out.str();

    auto b = nlohmann::ordered_json::parse(got[0]);
    std::vector<std::string> keys;
    for (auto& [k, v] : b.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "found", "active", "tag", "layer", "position", "localPosition",
                                              "rotation", "localScale", "parent", "children", "components", "text"}));
    EXPECT_EQ(b["tag"], "Button");
    EXPECT_EQ(b["layer"], 5);
    EXPECT_EQ(b["position"], nlohmann::ordered_json::parse("[0,1,0]"));
    EXPECT_EQ(b["parent"], nullptr);
    EXPECT_EQ(b["children"], nlohmann::ordered_json::parse("[\"knob\"]"));
    EXPECT_EQ(b["components"]["SandboxButton"]["presses"], 1);
    EXPECT_EQ(b["components"]["BoxCollider"]["size"], nlohmann::ordered_json::parse("[3,1,0.2]"));
    EXPECT_EQ(b["components"]["Joystick"]["knob"], "knob");
    EXPECT_EQ(b["components"]["Joystick"]["enabled"], false);
    EXPECT_EQ(b["text"], "1");

    auto k = nlohmann::json::parse(got[1]);
    EXPECT_EQ(k["parent"], "b_test");
    EXPECT_EQ(k["position"], nlohmann::json::parse("[0.5,1,0]"));
    EXPECT_EQ(nlohmann::json::parse(got[2])["tag"], "MainCamera");
    EXPECT_EQ(nlohmann::json::parse(got[3])["color"], nlohmann::json::parse("[1,1,1,1]"));
}

TEST_F(ConsoleFixture, ConsoleAutopilotRunsBeforeEveryFrame) {
    int calls = 0;
    runner.autopilot = [&](World& w) {
        ++calls;
        w.input().horizontal = 0.25f;
    };
    run("frames 3\npress b_test\n");
    // Three frames from the first line and two from the press: frames that a command runs on its
    // own account pass through the autopilot as well.
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(world.input().horizontal, 0.25f);
}

// ---------------------------------------------------------------- command line

struct OptionCase {
    std::vector<std::string> args;
    const char* error;  // empty: accepted
};
void PrintTo(const OptionCase& c, std::ostream* os) { ::pp::test::printFields(os, c.args, c.error); }

class ConsoleOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ConsoleOptions, ParseOrExplain) {
    auto r = parseOptions(GetParam().args);
    // The empty message needs its own branch, because contains() with an empty part would accept
    // any error.
    if (*GetParam().error == 0)
        EXPECT_EQ(r.error, "");
    else
        EXPECT_TRUE(contains(r.error, GetParam().error)) << r.error;
}

// The sizes show two ways to be wrong: 720 has no height, and 0x10 has the right form but a width
// of 0. A flag such as --headless refuses a value instead of ignoring it, so "=yes" cannot
// mislead.
INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleOptions,
    ::testing::Values(OptionCase{{}, ""}, OptionCase{{"--headless", "--autoplay", "--seed", "1"}, ""},
                      OptionCase{{"--frame-time=0.02", "--screen", "1080x1920", "--frames", "10"}, ""},
                      OptionCase{{"--script", "-", "--scene", "menu", "--seconds", "2.5", "--data-dir", "/tmp/x"}, ""},
                      OptionCase{{"--fullscreen"}, "unknown option \"--fullscreen\""},
                      OptionCase{{"stray"}, "unknown option \"stray\""}, OptionCase{{"--seed"}, "needs a value"},
                      OptionCase{{"--seed", "-1"}, "--seed"}, OptionCase{{"--screen", "720"}, "--screen"},
                      OptionCase{{"--screen", "0x10"}, "--screen"}, OptionCase{{"--frame-time", "0"}, "--frame-time"},
                      OptionCase{{"--frames", "ten"}, "--frames"}, OptionCase{{"--headless=yes"}, "takes no value"}),
    ::pp::test::CaseName());

TEST(ConsoleOptionValues, AreStored) {
    // Copies the options out of the temporary result, so they stay valid after this statement.
    // Both spellings, "--seed=9" and "--screen 1080x1920", are mixed to show that they fill the
    // same fields.
    auto o = parseOptions({"--headless", "--autoplay", "--seed=9", "--screen", "1080x1920", "--frame-time", "0.05",
                           "--scene", "menu", "--frames", "12"})
                 .options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
    EXPECT_FLOAT_EQ(o.frameTime, 0.05f);
    EXPECT_EQ(o.scene, "menu");
    EXPECT_EQ(o.frames, 12);
}

// ---------------------------------------------------------------- the real executable

using test::Outcome;
using test::readAll;

class ConsoleEndToEnd : public test::ExecutableRun {
protected:
    // The extra arguments come last. An option given there again replaces the one set here, which
    // the case with --scene nowhere relies on.
    Outcome play(const std::string& text, const std::string& extra = "") {
        return run("--seed 1 --scene sandbox --script " + script(text) + " " + extra);
    }
};

TEST_F(ConsoleEndToEnd, PressDumpAndProfileSurviveARestart) {
    Outcome first = play(
        "until b_test\npress b_test\ndump b_test\nprofile set console_key 42\nprofile get console_key\n"
        "events\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    auto got = lines(first.out);
    // Five of the script's commands before the quit would leave more lines if until, press and
    // profile set were not silent. What remains is the dump, the value and the event, in script
    // order.
    ASSERT_EQ(got.size(), 3u) << first.out;
    auto dump = nlohmann::json::parse(got[0]);
    EXPECT_EQ(dump["name"], "b_test");
    EXPECT_EQ(dump["components"]["SandboxButton"]["presses"], 1);
    EXPECT_EQ(dump["text"], "1");
    EXPECT_EQ(got[1], "console_key=42");
    EXPECT_EQ(nlohmann::json::parse(got[2])["name"], "sandbox_press");
    EXPECT_TRUE(contains(readAll(dir / "data" / "analytics.jsonl"), "sandbox_press"));

    // A new process on the same data folder, so the value can only come from disk. The script has
    // no quit: reaching its end also ends the run.
    Outcome second = play("profile get console_key\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "console_key=42\n");
}

TEST_F(ConsoleEndToEnd, ExitStatusTellsHowTheRunWent) {
    struct Case {
        const char* script;
        const char* extra;
        int status;
        const char* err;
    };
    // The three statuses are 0 for a run without trouble, 1 for one that ran but had a failing
    // line, and 2 for one that could not start, be it for a bad option or an unknown scene.
    for (const Case& c :
         {Case{"frames 2\n", "", 0, ""}, Case{"frames 1\nfly away\nframes 1\n", "", 1, "script:2: unknown command"},
          Case{"", "--bogus", 2, "unknown option \"--bogus\""},
          Case{"", "--scene nowhere", 2, "no scene named \"nowhere\""}}) {
        Outcome o = play(c.script, c.extra);
        EXPECT_EQ(o.status, c.status) << c.script << c.extra << "\n" << o.err;
        EXPECT_TRUE(contains(o.err, c.err)) << o.err;
    }
}

// Which probe address and browser a run gets, by its kind and --probe-address.
TEST(ConsoleRunIsolation, HeadlessRunsStayOnTheMachineTheWindowKeepsTheScenesSetting) {
    struct Case {
        std::vector<std::string> args;
        bool headless;
        std::string probe;  // the override; "" is the scene's own address
    };
    const std::string own = "http://127.0.0.1:8123/probe";
    // The order of the rows matters, as the setting is shared by the process. The third row
    // follows one that set an address of its own and expects it to be gone, so a run without the
    // option has to clear it, not just leave it alone.
    for (const Case& c : {Case{{}, true, kLoopbackProbe}, Case{{"--probe-address", own}, true, own},
                          Case{{}, false, ""}, Case{{"--probe-address=" + own}, false, own}}) {
        auto parsed = parseOptions(c.args);
        ASSERT_EQ(parsed.error, "");
        keepRunLocal(parsed.options, c.headless);
        EXPECT_EQ(CheckInternet::addressOverride(), c.probe) << c.headless;
        EXPECT_EQ(web::headless(), c.headless);
    }
    // Puts the process back into the headless state, since the last row leaves it in window mode
    // with an address set, and later tests in the same binary would inherit that.
    keepRunLocal(Options{}, true);  // as the whole test binary runs
    EXPECT_TRUE(contains(parseOptions({"--probe-address", "ftp://127.0.0.1/"}).error,
                         "--probe-address: expected an http:// or https:// address"));
}

// A press on a web link in a headless run logs the address and starts no browser: an opener
// on PATH that would leave a mark is never run.
TEST_F(ConsoleEndToEnd, HeadlessRunOpensNoBrowser) {
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\ntouch '" << (dir / "opened").string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* given = std::getenv("PATH");
    std::string path = given ? given : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    Outcome o = play("load menu\nuntil b_info\nseconds 1\npress b_info\nseconds 1\npress b_inst\nseconds 1\n");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.err, "web: open https://")) << o.err;
    EXPECT_FALSE(contains(o.err, "web: opened")) << o.err;
    EXPECT_FALSE(fs::exists(dir / "opened"));
}

// A run without a script lasts as many frames as its limits say (the smaller of two), then ends
// by itself: the start-up screen hands over to the menu after 2.5 s on a first start, and the
// menu's first start-up writes the starting gold.
// A per-frame trace of the hero is what two builds of the game compare: the same seed gives the
// same lines, a moving hero and a crowd.
TEST_F(ConsoleEndToEnd, HeroTraceOfASeededMatchRepeatsLineForLine) {
    std::string args = "--autoplay --seed 4 --scene game --script " + script("trace Hero 240\n");
    Outcome first = run(args);
    // The first run leaves a profile behind. The second has to start from an empty folder as well,
    // or it would begin from a different state and could not be expected to repeat.
    fs::remove_all(dir / "data");
    Outcome second = run(args);
    ASSERT_EQ(first.status, 0) << first.err;
    auto got = lines(first.out);
    ASSERT_EQ(got.size(), 240u) << first.out;
    EXPECT_EQ(second.out, first.out);
    auto begin = nlohmann::json::parse(got.front()), end = nlohmann::json::parse(got.back());
    EXPECT_EQ(begin["frame"], 1);
    EXPECT_EQ(end["frame"], 240);
    // A hero standing still would make the two traces equal for a trivial reason, so the
    // comparison counts only if it moved.
    EXPECT_NE(begin["position"], end["position"]);
    EXPECT_GE(end["crowd"].get<int>(), 1);
}

TEST_F(ConsoleEndToEnd, RunWithoutScriptEndsByItself) {
    struct Case {
        const char* limits;
        bool reachesMenu;
    };
    // At 60 frames a second the menu comes after 2.5 * 60 = 150 frames. So 30 and 120 (2 s) fall
    // short, while 200 and 210 (3.5 s) get there. The last two rows give both limits in either
    // order, and each time the smaller, 120 frames, ends the run.
    for (const Case& c : {Case{"--frames 30", false}, Case{"--frames 200", true}, Case{"--seconds 2", false},
                          Case{"--seconds 3.5", true}, Case{"--frames 200 --seconds 2", false},
                          Case{"--seconds 3.5 --frames 120", false}}) {
        // Each case has to be a first start; gold left by an earlier row would make a short run
        // look as if it had reached the menu.
        fs::remove_all(dir / "data");
        Outcome o = run(std::string("--autoplay --seed 1 ") + c.limits);
        EXPECT_EQ(o.status, 0) << c.limits << "\n" << o.err;
        EXPECT_TRUE(contains(readAll(dir / "data" / "analytics.jsonl"), "\"firstScene\"")) << c.limits;
        // A second process reads the stored gold in the sandbox scene, which does not go through
        // the menu and so cannot write the starting gold itself.
        Outcome after = play("profile get gold\n");
        EXPECT_EQ(after.out, c.reachesMenu ? "gold=3950\n" : "gold=0\n") << c.limits;
    }
}

}  // namespace
}  // namespace pp::app
