// Over seeded matches played by the autoplayer: every rival that ate one of the hero's pets or
// beat the hero was on the screen, or had its arrow beating red, in the two seconds before; and
// every arrow, read from its dump as the console's "dump" shows it, tells its bot's crowd and
// beats red exactly while that crowd could win against the hero's.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../scene/SceneTestUtil.h"
#include "app/AutoPlayer.h"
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

    explicit SeededMatch(int seed) {
        installProfile(std::make_unique<MemoryProfile>());
        analytics::clearTapped();
        scenes::registerAll();
        world.setScreenSize({720, 1280});
        world.random().reseed(uint64_t(seed));
        world.loadSceneNow("game");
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

    void play() {
        for (long frame = 0; frame < 60L * 200 && !world.find("EndLevel").exists(); ++frame) {
            auto* hero = world.findComponent<Controll>("Hero");
            auto* ms = world.findComponent<MainSystem>("_MainSystem");
            float now = float(frame) * dt;
            if (frame % 12 == 0) readArrows(now);  // five looks a second: the warning must last 2 s
            std::map<std::string, vec3> rivals, farmers;
            for (ObjectRef l : world.findWithTag("MainMinion"))
                if (l->name() != "Hero") rivals[l->name()] = l->position();
            int n = 0;
            for (ObjectRef f : world.findWithTag("Farmer")) farmers[std::to_string(n++)] = f->position();
            std::vector<std::pair<ObjectRef, vec3>> pets;
            if (hero)
                for (ObjectRef p : hero->allMinions)
                    if (p.exists() && p->activeSelf()) pets.push_back({p, p->position()});

            runner.step();

            if (!hero || !world.find("Hero").exists()) {
                if (hero && ms && ms->ending == MainSystem::kRival)
                    for (ObjectRef l : world.findWithTag("MainMinion"))
                        if (auto* c = l->get<Controll>(); c && c->names == ms->eatenBy) judge(l->name(), now, "beaten");
                break;
            }
            for (auto& [p, at] : pets) {
                if (p.exists() && p->activeSelf()) continue;
                Near r = nearest(rivals, at), f = nearest(farmers, at);
                if (r.d < kReach && r.d < f.d) judge(r.name, now, "pet eaten");
            }
        }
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

}  // namespace
}  // namespace pp::app
