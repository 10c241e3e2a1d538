// The runner says what happened: an autoplay run plays past the pop-ups a player would close or
// fails with a message, a script with too long a line fails, and `where` and
// `press` aim at what is drawn in screen pixels too.
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "ExecutableRun.h"
#include "app/Console.h"
#include "app/Runner.h"
#include "app/TestScene.h"
#include "scene/ScreenImage.h"
#include "scene/UIText.h"
#include "scene/World.h"

namespace pp::app {
namespace {

class RunOutcome : public test::ExecutableRun {};

// The menu start on which the rate prompt opens (and one where the count is at its top): the
// autopilot answers "later" as a player would and plays its match.
TEST_F(RunOutcome, AutoplayPlaysPastTheRatePrompt) {
    for (const char* ratetik : {"3", "2147483647"}) {
        std::filesystem::remove_all(dir / "data");
        test::Outcome set =
            run("--scene sandbox --script " + script(std::string("profile set ratetik ") + ratetik + "\n"));
        ASSERT_EQ(set.status, 0) << set.err;
        test::Outcome r = run("--autoplay --seed 1");
        EXPECT_EQ(r.status, 0) << ratetik << "\n" << r.err;
        EXPECT_NE(r.out.find("result place="), std::string::npos) << ratetik << "\n" << r.out << r.err;
    }
}

TEST_F(RunOutcome, AStuckAutoplayStopsWithAMessageAndFails) {
    test::Outcome r = run("--scene sandbox --autoplay --seed 1");  // nothing there to play
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("autoplay: no menu and no match came up within 60 s; stopping without a result"),
              std::string::npos)
        << r.err;
}

// A script with no line end in sight (here endless NUL bytes) stops at the line limit with a
// message instead of growing one line until memory runs out.
TEST_F(RunOutcome, AnEndlessLineFailsTheScript) {
    test::Outcome r = run("--scene sandbox --script /dev/zero");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("script:1: line longer than 16777216 bytes"), std::string::npos) << r.err;
}

// A script read from a pipe loses no line to the look for a recorded session's first line.
TEST_F(RunOutcome, AScriptThroughAPipeKeepsItsFirstLine) {
    std::string cmd = "printf 'profile set gold 5\\nprofile get gold\\n' | '" + std::string(PAWPARADE_EXE) +
                      "' --headless --probe-address http://127.0.0.1:9/ --data-dir '" + (dir / "data").string() +
                      "' --scene sandbox --script /dev/stdin >'" + (dir / "out.txt").string() + "' 2>'" +
                      (dir / "err.txt").string() + "'";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << test::readAll(dir / "err.txt");
    EXPECT_EQ(test::readAll(dir / "out.txt"), "gold=5\n") << test::readAll(dir / "err.txt");
}

// A close button drawn in screen pixels, as the video ad's is: `where` answers where it is drawn
// and `press` puts the pointer there.
TEST(ConsoleAim, WhereAndPressAimAtWhatIsDrawnInScreenPixels) {
    World world;
    world.makeCurrent();
    registerSandboxScene();
    world.setScreenSize({720, 1280});
    world.loadSceneNow(kSandboxScene);
    ObjectRef close = world.create("adClose", {});
    close->setPosition({360, 1068, 0});  // where the object stands says nothing about where it is drawn
    close->add<ScreenImage>().center = {662, 58};
    ObjectRef label = world.create("adCount", {});
    auto& text = label->add<UIText>();
    text.onScreen = true;
    text.screenPosition = {360, 700};
    Runner runner(world, 1.0f / 60);
    std::ostringstream out, err;
    Console console(runner, out, err);
    EXPECT_TRUE(console.execute("where adClose", 1));
    EXPECT_TRUE(console.execute("where adCount", 2));
    EXPECT_EQ(out.str(), "adClose=662.0 58.0\nadCount=360.0 700.0\n") << err.str();
    EXPECT_TRUE(console.execute("press adClose", 3));
    EXPECT_EQ(world.input().pointer, vec2(662, 58));
}

}  // namespace
}  // namespace pp::app
