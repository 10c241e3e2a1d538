// Recorded sessions: typed text survives the script exactly, the replay lines feed one frame
// each as the window did, and bad replay lines say what is wrong and change nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/Console.h"
#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/TestScene.h"
#include "profile/ProfileStore.h"
#include "scene/World.h"

using namespace pp;
using namespace pp::app;

TEST(Recorder, QuotedTextReadsBackExactly) {
    // The last text ends in a lone lead byte, so quoting has to carry raw bytes through and not
    // only well-formed UTF-8.
    for (std::string text : {std::string(""), std::string("Zo\xC3\xAB"), std::string("a \"b\" \\c"),
                             std::string("\t\x01\x7f"), std::string("\xD0\x96 \xE6\x97\xA5"), std::string("ab\xC3")}) {
        std::string back;
        ASSERT_TRUE(Recorder::unquote(Recorder::quote(text), back)) << Recorder::quote(text);
        EXPECT_EQ(back, text);
        // The console executes one line at a time, so a quoted text must fit on a single script
        // line.
        EXPECT_EQ(Recorder::quote(text).find('\n'), std::string::npos);
    }
    std::string out;
    // Refused here are an absent quote at either end, a bare quote inside, an unknown escape and a
    // hex escape with one digit. In the last one the closing quote is itself escaped, so the text
    // never ends.
    for (const char* bad : {"", "\"", "abc", "\"abc", "abc\"", "\"a\"b\"", "\"a\\q\"", "\"a\\x4\"", "\"a\\\""})
        EXPECT_FALSE(Recorder::unquote(bad, out)) << bad;
}

namespace {
// The member order matters: the runner is built on the world, and the console on the runner and
// both streams.
struct Replay {
    World world;
    Runner runner{world, 1.0f / 60.0f};
    std::ostringstream out, err;
    Console console{runner, out, err};
    Replay() {
        world.makeCurrent();
        registerSandboxScene();
        world.setScreenSize({360, 640});
        world.loadSceneNow(kSandboxScene);
    }
    bool run(const std::string& line) { return console.execute(line, 1); }
};
}  // namespace

TEST(Recorder, ReplayLinesFeedTheNextFrameOnly) {
    Replay r;
    EXPECT_TRUE(r.run("input pointer 100 200.5 down held"));
    EXPECT_TRUE(r.run("input keys 0 1"));
    EXPECT_TRUE(r.run("input text \"Zo\xC3\xAB\""));
    EXPECT_TRUE(r.run("input erase 2"));
    EXPECT_TRUE(r.run("input enter"));
    // A reference to the live input, so the checks after the frame see what that frame cleared.
    const Input& in = r.world.input();
    EXPECT_TRUE(in.pointerDown && in.pointerHeld && !in.pointerUp);
    EXPECT_EQ(in.pointer, vec2(100, 200.5f));
    EXPECT_EQ(in.typedText, "Zo\xC3\xAB");
    EXPECT_EQ(in.erased, 2);
    EXPECT_TRUE(in.submitted);
    EXPECT_TRUE(r.run("frame 0.0213"));
    // The clock moves by the step given on the line, not by the runner's own 1/60.
    EXPECT_FLOAT_EQ(float(r.world.time().unscaledTime), 0.0213f);
    // a frame's edges are gone after it; what is held stays
    EXPECT_FALSE(in.pointerDown || in.submitted || in.erased || !in.typedText.empty());
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_EQ(in.keyAxes, vec2(0, 1));
    EXPECT_TRUE(r.run("screen 720 1280"));
    EXPECT_EQ(r.world.screenSize(), vec2(720, 1280));
    EXPECT_EQ(r.err.str(), "");
}

// A session records every change of the joystick, whichever axis moved.
TEST(Recorder, EveryChangeOfEitherAxisIsRecorded) {
    struct Case {
        float h, v;
        const char* line;
    } cases[] = {{0, 0.5f, "axis 0 0.5"}, {-1, 0, "axis -1 0"}, {0.25f, -0.75f, "axis 0.25 -0.75"}};
    for (const Case& c : cases) {
        World world;
        world.makeCurrent();
        registerSandboxScene();
        world.loadSceneNow(kSandboxScene);
        // Every case reuses this path, so opening must start the file afresh; leftover lines of an
        // earlier case would end up in the compared body.
        std::string path = ::testing::TempDir() + "recorded_axes.txt";
        Recorder rec;
        std::string error;
        ASSERT_TRUE(rec.open(path, error)) << error;
        rec.begin(world, 1, kSandboxScene);
        world.input().horizontal = c.h;
        world.input().vertical = c.v;
        rec.frame(world, 0.25f);
        rec.afterFrame(world);
        rec.frame(world, 0.25f);  // nothing changed: no second line
        // The recorder is still open here, so its lines must already have reached the file.
        std::ifstream in(path);
        // Cuts off everything up to the starting "axis 0 0" line, nine characters with its
        // newline. The newline in the search keeps it from matching the start of "axis 0 0.5".
        std::string text((std::istreambuf_iterator<char>(in)), {}), body = text.substr(text.find("axis 0 0\n") + 9);
        EXPECT_EQ(body, std::string(c.line) + "\nframe 0.25\nframe 0.25\n") << text;
    }
}

TEST(Recorder, BadReplayLinesAreRefusedWithAReason) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The replay screen is 360 by 640, which puts x = 9999 outside it. Each expected text is only
    // a part of the message.
    const Case cases[] = {
        {"frame -1", "bad number \"-1\" for frame"},
        {"frame soon", "bad number \"soon\" for frame"},
        {"input pointer 10 10 sideways", "unknown state \"sideways\""},
        {"input pointer 9999 10", "outside the screen"},
        {"input keys 2 0", "input keys: expected two numbers -1..1"},
        {"input text Zoe", "expected text in double quotes"},
        {"input erase -3", "bad number \"-3\" for input erase"},
        {"screen 0 640", "screen: expected a width and a height"},
        {"restart 5 nowhere", "restart: no scene named \"nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Replay r;
        // A copy, since the live input would change along with a line that was wrongly applied.
        Input before = r.world.input();
        EXPECT_FALSE(r.run(c.line));
        EXPECT_NE(r.err.str().find(c.says), std::string::npos) << r.err.str();
        EXPECT_EQ(r.world.input().pointer, before.pointer);
        EXPECT_EQ(r.world.input().keyAxes, before.keyAxes);
        // A refused "frame" line must not run a frame either.
        EXPECT_EQ(r.world.time().frameCount, 0);
    }
    Replay r;
    EXPECT_TRUE(r.run("frame 0.02"));
    // The scene name is valid, so the frame already run is the only ground for refusing.
    EXPECT_FALSE(r.run("restart 5 " + std::string(kSandboxScene)));
    EXPECT_NE(r.err.str().find("restart: only before the first frame"), std::string::npos);
}

// A recording starts from the profile as it was: every skin the game has, and a name of any
// content, which stays on one line of the script and replays to the same text.
TEST(Recorder, TheStartingProfileReplaysToTheSameValues) {
    const std::string names[] = {
        "Bob\nframes 100000000\nprofile set gold 999999",
        "carriage\rreturn",
        "  leading and trailing  ",
        "\"quoted\" and 'single'",
        "back\\slash \\x41",
        "\"",
        "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA",
        "",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(Recorder::quote(name));
        installProfile(std::make_unique<MemoryProfile>());
        profile().setString("Nickname", name);
        profile().setInt("gold", 12345);
        for (int skin : {0, 39, 40, 44}) profile().setInt("skin" + std::to_string(skin), 1);
        profile().setInt("achi9", 1);
        std::string path = ::testing::TempDir() + "recorded_profile.txt";
        {
            World world;
            world.makeCurrent();
            registerSandboxScene();
            world.setScreenSize({360, 640});
            world.loadSceneNow(kSandboxScene);
            Recorder rec;
            std::string error;
            ASSERT_TRUE(rec.open(path, error)) << error;
            rec.begin(world, 7, kSandboxScene);
        }
        installProfile(std::make_unique<MemoryProfile>());
        Replay r;
        r.console.setStart(7, kSandboxScene);
        std::ifstream in(path);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(line.rfind("frames", 0), std::string::npos) << line;
            EXPECT_TRUE(r.console.execute(line, ++n)) << line << "\n" << r.err.str();
        }
        EXPECT_EQ(profile().getString("Nickname"), name);
        EXPECT_EQ(profile().getInt("gold"), 12345);
        for (int skin : {0, 39, 40, 44}) EXPECT_EQ(profile().getInt("skin" + std::to_string(skin)), 1) << skin;
        EXPECT_EQ(profile().getInt("achi9"), 1);
        EXPECT_EQ(r.world.time().frameCount, 0);  // nothing in the name ran a frame
    }
    installProfile(nullptr);
}

// A tap inside one frame (pressed and released before the frame ran) is recorded as both, and
// replays as both.
TEST(Recorder, APressAndAReleaseInOneFrameAreBothRecorded) {
    World world;
    world.makeCurrent();
    registerSandboxScene();
    world.setScreenSize({360, 640});
    world.loadSceneNow(kSandboxScene);
    std::string path = ::testing::TempDir() + "recorded_tap.txt";
    Recorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(path, error)) << error;
    rec.begin(world, 1, kSandboxScene);
    Input& in = world.input();
    in.pointer = {100, 200};
    in.pointerDown = true;
    in.pointerUp = true;
    rec.frame(world, 0.25f);
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    ASSERT_NE(text.find("input pointer 100 200 down up\n"), std::string::npos) << text;
    Replay r;
    EXPECT_TRUE(r.run("input pointer 100 200 down up"));
    EXPECT_TRUE(r.world.input().pointerDown && r.world.input().pointerUp);
}
