// Over seeded matches played by the autoplayer, and over the match the screenshot script plays:
// every rival that ate one of the hero's pets or beat the hero was on the screen, or had its
// arrow beating red, in the two seconds before; and every arrow, read from its dump as the
// console's "dump" shows it, tells its bot's crowd and beats red exactly while that crowd could
// win against the hero's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../scene/SceneTestUtil.h"
#include "app/AutoPlayer.h"
#include "app/Console.h"
#include "app/Dump.h"
#include "app/Runner.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "profile/ProfileStore.h"
#include "scenes/Scenes.h"
#include "services/analytics/Analytics.h"

namespace pp::app {
namespace {

constexpr float kWarning = 2.0f;  // seconds a warning must come before the loss
constexpr float kReach = 2.5f;    // a leader this near a vanished pet is the one that ate it

struct SeededMatch : test::WorldFixture {
    std::ostringstream out;
    AutoPlayer player{out};
    Runner runner{world, dt};
    std::map<std::string, float> warnedAt;  // bot object name -> when last on screen or red
    int losses = 0;
    std::vector<std::string> unwarned, wrongArrows;

    int arrowsRead = 0;
    bool over = false;  // the hero is gone or the result shows: nothing more to judge

    // A fresh profile and `scene` started from `seed`, as the executable starts a run.
    SeededMatch(int seed, const char* scene = "game") {
        installProfile(std::make_unique<MemoryProfile>());
        analytics::clearTapped();
        scenes::registerAll();
        world.setScreenSize({720, 1280});
        world.random().reseed(uint64_t(seed));
        world.loadSceneNow(scene);
        runner.autopilot = [this](World& w) { player(w, runner); };
    }

    bool onScreen(vec3 p) const {
        vec2 s = world.worldToScreen(p), size = world.screenSize();
        return s.x >= 0 && s.y >= 0 && s.x <= size.x && s.y <= size.y;
    }

    // Every arrow under the camera as its dump shows it: its bot and whether it beats red.
    void readArrows(float now) {
        SceneObject* cam = world.resolve(world.mainCamera());
        if (!cam) return;
        for (ObjectRef r : cam->children())
            for (ObjectRef c : obj(r).children()) {
                nlohmann::ordered_json d = dumpObject("arrow", world.resolve(c));
                if (!d["components"].contains("ArrowGUI")) continue;
                const auto& a = d["components"]["ArrowGUI"];
                if (!a["Bot"].is_string()) continue;
                const std::string bot = a["Bot"].get<std::string>();
                ++arrowsRead;
                if (a["threat"].get<bool>()) warnedAt[bot] = now;
                checkArrow(bot, a, now);
            }
        for (ObjectRef l : world.findWithTag("MainMinion"))
            if (l->name() != "Hero" && onScreen(l->position())) warnedAt[l->name()] = now;
        for (ObjectRef l : world.findWithTag("Untagged"))  // a switched-out bot
            if (l->get<Controll>() && onScreen(l->position())) warnedAt[l->name()] = now;
    }

    // An arrow in play says what its bot is now: its crowd, and red exactly while that crowd is
    // bigger than the hero's or shielded, on the screen or off it.
    void checkArrow(const std::string& bot, const nlohmann::ordered_json& a, float now) {
        auto* rival = world.findComponent<Controll>(bot);
        auto* hero = world.findComponent<Controll>("Hero");
        if (!rival || !hero || now < 1) return;  // the first frames set the arrows up
        bool danger = rival->countPet > hero->countPet || rival->iShield > 0;
        if (a["threat"].get<bool>() != danger || a["shownCount"].get<int>() != rival->countPet)
            wrongArrows.push_back(bot + " at " + std::to_string(now));
    }

    void judge(const std::string& bot, float now, const char* what) {
        ++losses;
        auto w = warnedAt.find(bot);
        if (w == warnedAt.end() || now - w->second > kWarning)
            unwarned.push_back(std::string(what) + " by " + bot + " at " + std::to_string(now));
    }

    struct Near {
        std::string name;
        float d = 1e9f;
    };
    // The nearest leader or farmer to p among those last seen at `places`.
    static Near nearest(const std::map<std::string, vec3>& places, vec3 p) {
        Near n;
        for (auto& [name, at] : places)
            if (float d = glm::length(vec2(at.x - p.x, at.z - p.z)); d < n.d) n = {name, d};
        return n;
    }

    // What a frame may lose: the hero's pets where they stand, and who stands near them.
    struct Before {
        Controll* hero = nullptr;
        MainSystem* ms = nullptr;
        std::map<std::string, vec3> rivals, farmers;
        std::vector<std::pair<ObjectRef, vec3>> pets;
    };

    Before before(long frame) {
        Before b;
        b.hero = world.findComponent<Controll>("Hero");
        b.ms = world.findComponent<MainSystem>("_MainSystem");
        if (frame % 12 == 0) readArrows(float(frame) * dt);  // five looks a second: the warning must last 2 s
        for (ObjectRef l : world.findWithTag("MainMinion"))
            if (l->name() != "Hero") b.rivals[l->name()] = l->position();
        int n = 0;
        for (ObjectRef f : world.findWithTag("Farmer")) b.farmers[std::to_string(n++)] = f->position();
        if (b.hero)
            for (ObjectRef p : b.hero->allMinions)
                if (p.exists() && p->activeSelf()) b.pets.push_back({p, p->position()});
        return b;
    }

    // Judges every pet the frame took and the hero's own end.
    void after(const Before& b, long frame) {
        float now = float(frame) * dt;
        if (!b.hero) return;  // no match yet
        if (!world.find("Hero").exists()) {
            if (b.ms && b.ms->ending == MainSystem::kRival)
                for (ObjectRef l : world.findWithTag("MainMinion"))
                    if (auto* c = l->get<Controll>(); c && c->names == b.ms->eatenBy) judge(l->name(), now, "beaten");
            over = true;
            return;
        }
        for (auto& [p, at] : b.pets) {
            if (p.exists() && p->activeSelf()) continue;
            Near r = nearest(b.rivals, at), f = nearest(b.farmers, at);
            if (r.d < kReach && r.d < f.d) judge(r.name, now, "pet eaten");
        }
        if (world.find("EndLevel").exists()) over = true;  // the match is decided; its scene goes next
    }

    void play() {
        for (long frame = 0; frame < 60L * 200 && !over; ++frame) {
            Before b = before(frame);
            runner.step();
            after(b, frame);
        }
    }

    // Plays a console script's lines in this world, watching every frame it steps. The lines that
    // only take pictures or read the drawing have nothing to draw here and are left out.
    bool playScript(std::istream& script) {
        long frame = 0;
        std::optional<Before> last;
        runner.autopilot = [&](World& w) {  // runs first in every frame: the last one has been played
            if (last && !over) after(*last, frame++);
            last = over ? std::nullopt : std::optional(before(frame));
            player(w, runner);
        };
        std::ostringstream answers, errors;
        Console console(runner, answers, errors);
        int n = 0;
        for (std::string line; std::getline(script, line) && !console.quitRequested();) {
            ++n;
            if (line.rfind("screenshot", 0) == 0 || line.rfind("render-stats", 0) == 0) continue;
            console.execute(line, n);
        }
        if (last && !over) after(*last, frame);
        runner.autopilot = nullptr;
        EXPECT_EQ(errors.str(), "");
        return !console.failed();
    }
};

TEST(DangerSeen, EveryRivalThatWinsWasOnScreenOrRedJustBefore) {
    int losses = 0;
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        SeededMatch m(seed);
        m.play();
        losses += m.losses;
        EXPECT_TRUE(m.unwarned.empty()) << m.unwarned.size() << " unwarned, first: " << m.unwarned.front();
        EXPECT_TRUE(m.wrongArrows.empty()) << m.wrongArrows.size() << " wrong, first: " << m.wrongArrows.front();
    }
    EXPECT_GT(losses, 0) << "no pet lost to a rival in ten matches: the check saw nothing";
}

// The match the screenshots are taken from: from the first screen, with the script's profile,
// the autoplayer and the seed the script is run with.
TEST(DangerSeen, TheScreenshotScriptsMatchWarnsToo) {
    std::ifstream script(std::string(PAWPARADE_SOURCE_DIR) + "/tests/render/screens_match.txt");
    ASSERT_TRUE(script) << "cannot read the screenshot script";
    SeededMatch m(1, scenes::kStartup);
    ASSERT_TRUE(m.playScript(script)) << "a line of the script failed";
    EXPECT_TRUE(m.over) << "the script's match did not reach its end";
    EXPECT_GT(m.arrowsRead, 0) << "no arrow was looked at";
    EXPECT_TRUE(m.unwarned.empty()) << m.unwarned.size() << " unwarned, first: " << m.unwarned.front();
    EXPECT_TRUE(m.wrongArrows.empty()) << m.wrongArrows.size() << " wrong, first: " << m.wrongArrows.front();
}

}  // namespace
}  // namespace pp::app
