// Index of this file (search for "[SECTION]"):
//   helpers
//   taps and presses
//   menu and match
//   what a match is reported as
//   looking
//   deciding

#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/Runner.h"
#include "base/Log.h"
#include "match/Controll.h"
#include "match/Gradka.h"
#include "match/MainSystem.h"
#include "match/OnBoost.h"
#include "match/SeeHow.h"
#include "menu/MainMenu.h"
#include "scene/TextMesh.h"
#include "services/analytics/Analytics.h"

namespace pp::app {

// ----- [SECTION] helpers

namespace {

constexpr int kPressGap = 20;      // frames between two presses, like a person's
constexpr float kReaction = 0.2f;  // seconds from seeing a thing to the thumb moving
constexpr int kLookEvery = 3;      // frames between two looks at the screen
// Unscaled seconds after which a stuck player gives up with a message: the menu never started a
// match, or a match never showed its result (half-time, extra time and all its offers included).
constexpr float kMenuPatience = 60;
constexpr float kMatchPatience = 900;
// a person makes up their mind a few times a second
constexpr float kDecideMin = 0.25f, kDecideMax = 0.45f;
constexpr float kThumbError = 0.30f;  // radians the thumb can point off at most while running (about 17 degrees)
constexpr float kThumbCasual = 0.9f;  // and at most this while nothing presses (about 52 degrees)
constexpr float kMisjudge = 0.12f;    // how far off a reading of a crowd's size can be, as a fraction
constexpr float kStartle = 9;         // a thing showing up nearer than this is noticed at once
constexpr float kBedForgotten = 10;   // seconds after which a bed passed by is worth a look again
constexpr float kBoostReach = 4;      // a boost is taken when it is this near, like food, not hunted
constexpr float kMemory = 1.5f;       // seconds a noticed thing is remembered once out of view
constexpr float kCaution = 0.92f;     // a crowd read as at least this share of its own is feared
constexpr float kPrey = 0.8f;         // and one read as less than this share is chased
constexpr float kHalfField = 50;      // the fence
constexpr float kFieldEdge = 40;      // nearer the fence than this is too near
constexpr float kPi = 3.14159265f;
constexpr float kFleeLeader = 9;        // run from a stronger crowd nearer than this (it chases from about 7)
constexpr float kFleeFarmer = 7;        // and from a walking farmer
constexpr float kKeepOffFarmer = 3.5f;  // a standing one is only walked around
constexpr float kLongestChase = 6;      // seconds after which a fleeing crowd is let go
constexpr float kChaseRest = 4;         // and for how long

bool onScreen(World& w, vec3 p) {
    if (!w.mainCamera().exists()) return false;  // no camera shows nothing
    vec2 s = w.worldToScreen(p);
    vec2 size = w.screenSize();
    return s.x >= 0 && s.y >= 0 && s.x <= size.x && s.y <= size.y;
}

// What the camera shows at one moment: the world's own projection taken once for a whole look,
// point for point the same as asking the world each time.
class View {
public:
    explicit View(World& w) : size_(w.screenSize()) {
        glm::mat4 view, projection;
        camera_ = w.cameraMatrices(view, projection);
        if (camera_) viewProjection_ = projection * view;
    }
    bool shows(vec3 p) const {
        if (!camera_) return false;
        glm::vec4 clip = viewProjection_ * glm::vec4(p, 1);
        vec2 s(-1);
        if (clip.w > 0) {
            vec3 ndc = vec3(clip) / clip.w;
            s = vec2((ndc.x + 1) * 0.5f * size_.x, (1 - ndc.y) * 0.5f * size_.y);
        }
        return s.x >= 0 && s.y >= 0 && s.x <= size_.x && s.y <= size_.y;
    }

private:
    glm::mat4 viewProjection_{1};
    vec2 size_;
    bool camera_ = false;
};

vec2 ground(vec3 p) { return vec2(p.x, p.z); }

vec2 unit(vec2 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : vec2(0);
}

vec2 turned(vec2 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

// One step of a 64-bit mix, so the player's own seed shares no stream with the game's.
uint64_t mixed(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

// ----- [SECTION] taps and presses

AutoPlayer::AutoPlayer(std::ostream& out) : out_(out) {
    analytics::setObserver([this](const analytics::Event& e) {
        if (e.name == "gp_farmerKill") farmerCaught_ = true;
        if (e.name != "level_finish") return;
        for (auto& [k, v] : e.params)
            if (k == "time")
                if (auto* i = std::get_if<int>(&v)) finishTime_ = *i;
    });
}

AutoPlayer::~AutoPlayer() { analytics::setObserver(nullptr); }

void AutoPlayer::giveUp(Runner& runner, const std::string& why) {
    if (runner.gaveUp()) return;
    logError("autoplay: " + why + "; stopping without a result");
    runner.giveUp();
}

void AutoPlayer::tap(World& w, vec2 at) {
    Input& in = w.input();
    in.pointerDown = in.pointerHeld = true;
    in.pointer = at;
    releasePending_ = true;
    cooldown_ = kPressGap;
}

bool AutoPlayer::pressIfReady(World& w, const char* name) {
    ObjectRef b = w.find(name);
    if (!b.exists() || b->tag() != "Button" || !onScreen(w, b->position())) return false;
    tap(w, w.worldToScreen(b->position()));
    return true;
}

void AutoPlayer::operator()(World& w, Runner& runner) {
    if (SeeHow::shown() || SeeHow::requested()) return;  // it watches a replay to its end, as a player would
    Input& in = w.input();
    if (releasePending_) {
        in.pointerHeld = false;
        in.pointerUp = true;
        releasePending_ = false;
    }
    if (cooldown_ > 0) --cooldown_;
    if (w.find("_MainSystem").exists() && w.findComponent<MainSystem>("_MainSystem")) {
        playMatch(w, runner);
    } else if (w.findComponent<MainMenu>("GUI")) {
        useMenu(w, runner);
    } else {
        in.horizontal = in.vertical = 0;  // start-up screen: wait
        waitClock_ += w.time().unscaledDeltaTime;
        if (waitClock_ > kMenuPatience)
            giveUp(runner, "no menu and no match came up within " + std::to_string(int(kMenuPatience)) + " s");
    }
}

// ----- [SECTION] menu and match

void AutoPlayer::useMenu(World& w, Runner& runner) {
    Input& in = w.input();
    in.horizontal = in.vertical = 0;
    if (matchSeen_) {  // back from the match: the loop is done
        if (cooldown_ == 0) runner.requestStop();
        return;
    }
    menuClock_ += w.time().unscaledDeltaTime;
    if (menuClock_ > kMenuPatience) {
        giveUp(runner,
               "nothing pressed in the menu started a match within " + std::to_string(int(kMenuPatience)) + " s");
        return;
    }
    if (cooldown_ > 0) return;
    // a pop-up a player would close first (the rate prompt: later), then the crowd-bonus offer,
    // if it is up; a weekly gift on offer is taken; then play
    if (pressIfReady(w, "b_norate")) return;
    if (pressIfReady(w, "b_nocrowd")) return;
    for (int day = 1; day <= 7; ++day)
        if (pressIfReady(w, ("b_day" + std::to_string(day)).c_str())) return;
    if (pressIfReady(w, "b_play")) return;
    pressIfReady(w, "b_playmode");  // another page is showing: back to the home page
}

void AutoPlayer::playMatch(World& w, Runner& runner) {
    matchSeen_ = true;
    seedOnce(w);
    ++frames_;
    auto* ms = w.findComponent<MainSystem>("_MainSystem");
    if (auto* hero = w.findComponent<Controll>("Hero")) lastCrowd_ = hero->countPet;

    if (w.find("EndLevel").exists()) {
        w.input().horizontal = w.input().vertical = 0;
        // the place label fills on the panel's first step
        if (++resultFrames_ < 3) return;
        if (!reported_) report(w);
        if (cooldown_ > 0) return;
        // back to the menu when there is one; a match played on its own ends the run here
        if (World::sceneExists("menu") && pressIfReady(w, "b_toMainMenu")) return;
        if (!World::sceneExists("menu")) runner.requestStop();
        return;
    }
    recordCrowd(w);
    // the last frame's time: what a person lived through since the last call
    clock_ += w.time().unscaledDeltaTime;
    if (clock_ > kMatchPatience) {
        giveUp(runner, "the match showed no result within " + std::to_string(int(kMatchPatience)) + " s");
        return;
    }
    sinceDecide_ += w.time().deltaTime;

    if (cooldown_ == 0) {
        if (ms->tutorBool == 0) {
            tap(w, vec2(w.screenSize().x * 0.5f, w.screenSize().y * 0.85f));  // the first tap
            return;
        }
        if (ObjectRef offer = w.find("ExtraTime"); offer.exists() && onScreen(w, offer->position())) {
            if (pressIfReady(w, "b_nothx")) return;
        }
        if (w.find("rewardCrowdGame").exists()) {
            if (pressIfReady(w, "b_nocrowd")) return;
        } else if (w.find("tapToContinue").exists()) {
            tap(w, vec2(w.screenSize().x * 0.5f, w.screenSize().y * 0.85f));
            return;
        }
    }
    if (++lookFrame_ >= kLookEvery) {
        lookFrame_ = 0;
        look(w);
    }
    if (looks_.empty()) return;
    // react to what was seen a moment ago
    const Look* seen = &looks_.front();
    for (auto& l : looks_)
        if (l.at <= clock_ - kReaction) seen = &l;
    // a crowd or farmer that shows up close startles: the player acts on it at once
    auto startles = [&](ObjectRef ref, vec2 at) {
        if (glm::length(at - seen->hero) >= kStartle) return false;
        for (auto& n : noticed_)
            if (n.ref == ref) return false;
        return true;
    };
    bool startled = false;
    for (auto& l : seen->leaders) startled = startled || startles(l.ref, l.at);
    for (auto& f : seen->farmers) startled = startled || startles(f.ref, f.at);
    if (clock_ >= nextDecision_ || startled) {
        notice(*seen);
        decide(w, *seen, sinceDecide_);
        sinceDecide_ = 0;
        nextDecision_ = clock_ + chance_.range(kDecideMin, kDecideMax);
    }
}

// ----- [SECTION] what a match is reported as

void AutoPlayer::seedOnce(World& w) {
    if (seeded_) return;
    seeded_ = true;
    Random copy = w.random();  // a copy: the game's own draws stay as they were
    chance_.reseed(mixed(uint64_t(copy.range(0, 0x7fffffff)) ^ 0x5eed));
}

void AutoPlayer::recordCrowd(World& w) {
    auto* ms = w.findComponent<MainSystem>("_MainSystem");
    auto* hero = w.findComponent<Controll>("Hero");
    if (!ms || !hero) return;
    for (int i = 0; i < 4; ++i)
        if (crowdAt_[i] < 0 && ms->timerMetrica >= float(kCrowdMarks[i])) crowdAt_[i] = hero->countPet;
}

void AutoPlayer::report(World& w) {
    reported_ = true;
    auto* ms = w.findComponent<MainSystem>("_MainSystem");
    std::string place = "-";
    if (ObjectRef panel = w.find("EndLevel"); panel.exists())
        if (ObjectRef label = panel->findChild("place"); label.exists())
            if (auto* t = label->get<TextMesh>()) place = t->text;
    out_ << "result place=" << place << " gold=" << ms->receiveGold << " crowd=" << lastCrowd_
         << " time=" << finishTime_ << std::endl;
    bool heroLeft = w.find("Hero").exists();
    const char* end = heroLeft ? "time" : farmerCaught_ ? "farmer" : "bot";
    // the clock's last frame can fall a hair short of the full length
    if (heroLeft)
        for (int i = 0; i < 4; ++i)
            if (crowdAt_[i] < 0 && finishTime_ + 1 >= kCrowdMarks[i]) crowdAt_[i] = lastCrowd_;
    out_ << "match end=" << end << " at=" << finishTime_;
    for (int i = 0; i < 4; ++i) {
        out_ << " crowd" << kCrowdMarks[i] << "=";
        if (crowdAt_[i] < 0)
            out_ << "-";
        else
            out_ << crowdAt_[i];
    }
    out_ << " frames=" << frames_ << std::endl;
}

// ----- [SECTION] looking

// How near the player lets a thing come before it runs (0: it does not fear it). Crowds about as
// big as its own are feared too: a person plays safe with a close call.
float AutoPlayer::fearOf(const Noticed& n, int mine) {
    if (n.farmer) return n.awake ? kFleeFarmer : kKeepOffFarmer;
    return n.judged() >= float(mine) * kCaution ? kFleeLeader : 0;
}

// A garden bed by number, found by name once and again only when the one found is gone or hidden.
ObjectRef AutoPlayer::bed(World& w, int n) {
    ObjectRef& r = beds_[n];
    if (!r.exists() || !r->activeInHierarchy()) r = w.find(Gradka::bedName(n));
    return r;
}

const std::vector<std::string>& AutoPlayer::boostNames(World& w) {
    if (boostNames_.empty())
        if (auto* ms = w.findComponent<MainSystem>("_MainSystem"))
            for (ObjectRef t : ms->bootsTemplates)
                if (t.exists() && std::find(boostNames_.begin(), boostNames_.end(), t->name()) == boostNames_.end())
                    boostNames_.push_back(t->name());
    return boostNames_;
}

void AutoPlayer::look(World& w) {
    ObjectRef heroRef = w.find("Hero");
    if (!heroRef.exists()) return;
    const View view(w);
    Look s = std::move(spare_);  // a look let go, for its lists' room
    s.leaders.clear();
    s.farmers.clear();
    s.food.clear();
    s.boosts.clear();
    s.at = clock_;
    s.hero = ground(heroRef->position());
    if (auto* hero = heroRef->get<Controll>()) s.mine = hero->countPet;

    std::vector<ObjectRef>& found = scratch_;
    found.clear();
    w.findWithTag("MainMinion", found);
    for (ObjectRef r : found) {
        if (r == heroRef || !view.shows(r->position())) continue;
        if (auto* c = r->get<Controll>()) s.leaders.push_back({r, ground(r->position()), c->countPet, c->iShield >= 0});
    }
    // a farmer is seen walking when it has moved since the last look
    std::vector<std::pair<ObjectRef, vec2>>& last = farmerNow_;
    last.clear();
    found.clear();
    w.findWithTag("Farmer", found);
    for (ObjectRef f : found) {
        vec2 at = ground(f->position());
        bool known = false, awake = false;
        for (auto& [ref, was] : farmerLast_)
            if (ref == f) {
                known = true;
                awake = glm::length(at - was) > 0.005f;
            }
        last.push_back({f, at});
        if (!view.shows(f->position())) continue;
        s.farmers.push_back({f, at, awake});
        if (!known) {
            bool remembered = false;
            for (vec2 post : farmerPosts_) remembered = remembered || glm::length(post - at) < 3;
            if (!remembered) farmerPosts_.push_back(at);
        }
    }
    std::swap(farmerLast_, farmerNow_);
    found.clear();
    w.findWithTag("Food", found);
    for (ObjectRef f : found)
        if (view.shows(f->position())) s.food.push_back(ground(f->position()));
    // boosts in play are clones of the match's boost templates and keep their names; taken in
    // slot order, as a look over every object would meet them
    found.clear();
    for (const std::string& name : boostNames(w)) w.findAllNamed(name, found);
    std::sort(found.begin(), found.end(), [](ObjectRef a, ObjectRef b) { return a.slot < b.slot; });
    for (ObjectRef b : found)
        if (b->get<OnBoost>() && view.shows(b->position())) s.boosts.push_back(ground(b->position()));
    for (int n = 0; n < Gradka::kBeds; ++n)
        if (ObjectRef b = bed(w, n); b.exists() && view.shows(b->position())) bedSeen_[n] = clock_;

    looks_.push_back(std::move(s));
    // keep what is needed to react a little late, and no more
    while (looks_.size() > 2 && looks_[1].at <= clock_ - kReaction) {
        spare_ = std::move(looks_.front());
        looks_.pop_front();
    }
}

// A crowd or farmer in view is noticed after a moment, sooner when it is near; what was noticed
// is remembered a little while after it leaves the screen. Only what the look holds counts.
void AutoPlayer::notice(const Look& s) {
    auto take = [&](ObjectRef ref, vec2 at, bool farmer, int count, bool awake, bool shielded) {
        for (Noticed& n : noticed_)
            if (n.ref == ref) {
                n.at = at;
                n.seen = s.at;
                n.count = count;
                n.awake = awake;
                n.shielded = shielded;
                return;
            }
        float d = glm::length(at - s.hero);
        float p = d < kStartle ? 1 : std::clamp(0.8f - d * 0.02f, 0.25f, 0.6f);  // per decision
        if (!chance_.chance(p)) return;
        Noticed n;
        n.ref = ref;
        n.at = at;
        n.seen = s.at;
        n.count = count;
        n.farmer = farmer;
        n.awake = awake;
        n.shielded = shielded;
        n.misjudge = farmer ? 0 : chance_.range(-kMisjudge, kMisjudge);
        noticed_.push_back(n);
    };
    for (auto& l : s.leaders) take(l.ref, l.at, false, l.count, false, l.shielded);
    for (auto& f : s.farmers) take(f.ref, f.at, true, 0, f.awake, false);
    noticed_.erase(std::remove_if(noticed_.begin(), noticed_.end(),
                                  [&](const Noticed& n) { return !n.ref.exists() || s.at - n.seen > kMemory; }),
                   noticed_.end());
}

bool AutoPlayer::risky(const Look& s, vec2 q) const {
    if (std::abs(q.x) > kFieldEdge || std::abs(q.y) > kFieldEdge) return true;
    for (auto& n : noticed_) {
        float r = n.farmer ? (n.awake ? 5.0f : kKeepOffFarmer) : n.judged() >= float(s.mine) * kCaution ? 4.0f : 0.0f;
        if (glm::length(n.at - q) < r) return true;
    }
    return false;
}

// The best of what is in view: a weaker crowd, a boost near enough, or food (the more together,
// the better), each worth less the farther it is.
AutoPlayer::Pick AutoPlayer::bestInView(const Look& s) const {
    const vec2 p = s.hero;
    Pick pick;
    auto offer = [&](float value, vec2 at, bool prey) {
        if (value <= pick.value) return;
        pick.value = value;
        pick.way = at - p;
        pick.prey = prey;
    };
    if (chaseBan_ <= 0)
        for (auto& n : noticed_) {
            if (n.farmer || n.shielded || n.judged() >= float(s.mine) * kPrey || s.at - n.seen > 0) continue;
            offer(3.0f / (1 + glm::length(n.at - p) * 0.15f), n.at, true);
        }
    for (vec2 b : s.boosts) {
        float d = glm::length(b - p);
        if (!risky(s, b)) offer(d < kBoostReach ? 0.8f / (1 + d * 0.15f) : 0.0f, b, false);
    }
    for (vec2 f : s.food) {
        int near = 0;
        for (vec2 g : s.food) near += glm::length(g - f) < 2.5f;
        float d = glm::length(f - p);
        if (!risky(s, f)) offer((0.6f + 0.1f * float(std::min(near, 8))) / (1 + d * 0.2f), f, false);
    }
    return pick;
}

// ----- [SECTION] deciding

// nothing worth taking in view: some garden bed not just passed, away from the farmers' posts
vec2 AutoPlayer::towardBed(World& w, vec2 p) {
    ObjectRef bedRef = bed_ >= 0 ? bed(w, bed_) : ObjectRef();
    if (!bedRef.exists() || glm::length(ground(bedRef->position()) - p) < 3) {
        std::vector<int> fresh, any;
        for (int n = 0; n < Gradka::kBeds; ++n) {
            ObjectRef b = bed(w, n);
            if (!b.exists() || n == bed_) continue;
            vec2 at = ground(b->position());
            bool guarded = false;
            for (vec2 post : farmerPosts_) guarded = guarded || glm::length(post - at) < 16;
            if (guarded) continue;
            any.push_back(n);
            if (clock_ - bedSeen_[n] > kBedForgotten && glm::length(at - p) > 12) fresh.push_back(n);
        }
        const std::vector<int>& from = fresh.empty() ? any : fresh;
        if (!from.empty()) {
            bed_ = from[size_t(chance_.range(0, int(from.size()) - 1))];
            bedRef = bed(w, bed_);
        }
    }
    return bedRef.exists() ? ground(bedRef->position()) - p : vec2(0);
}

// Where the player wants to go, as a direction: a crowd it takes for weaker, a boost, food, or a
// garden bed not seen for a while.
vec2 AutoPlayer::goalFor(const Look& s, World& w, bool& chasing) {
    Pick pick = bestInView(s);
    chasing = false;
    if (pick.value > 0) {
        bed_ = -1;
        chasing = pick.prey;
        return pick.way;
    }
    return towardBed(w, s.hero);
}

// stuck against scenery or the fence: walk aside for a moment
void AutoPlayer::dodgeWhenStuck(World& w, vec2 now, float dt) {
    dodge_ = std::max(0.0f, dodge_ - dt);
    if (dt <= 0) return;
    stuckClock_ += dt;
    if (stuckClock_ < 1) return;
    if (glm::length(now - stuckFrom_) < 1.0f) {
        vec2 left(-aim_.y, aim_.x);
        RaycastHit l = w.raycastPlanar(vec3(now.x, 0, now.y), vec3(left.x, 0, left.y), 4, false);
        RaycastHit r = w.raycastPlanar(vec3(now.x, 0, now.y), vec3(-left.x, 0, -left.y), 4, false);
        dodgeDir_ = !l.hit || (r.hit && l.distance >= r.distance) ? left : -left;
        dodge_ = 0.7f;
    }
    stuckFrom_ = now;
    stuckClock_ = 0;
}

// a crowd that keeps running away is let go for a while
void AutoPlayer::paceChase(bool chasing, float dt) {
    chaseBan_ = std::max(0.0f, chaseBan_ - dt);
    chaseClock_ = chasing ? chaseClock_ + dt : 0;
    if (chaseClock_ > kLongestChase) {
        chaseClock_ = 0;
        chaseBan_ = kChaseRest;
    }
}

// away from what it fears, the nearer the harder; while a crowd or a walking farmer is that
// near, running comes first
vec2 AutoPlayer::awayFromFears(const Look& s, bool& fleeing) const {
    const vec2 p = s.hero;
    vec2 away(0);
    fleeing = false;
    for (auto& n : noticed_) {
        float r = fearOf(n, s.mine);
        float d = glm::length(p - n.at);
        if (d >= r) continue;
        away += unit(p - n.at) * (3 * (r - d) / r + 0.5f);
        fleeing = fleeing || !n.farmer || n.awake;
    }
    for (vec2 post : farmerPosts_) {  // a farmer wakes when it comes into view
        float d = glm::length(p - post);
        if (d < 10) away += unit(p - post) * (0.4f * (10 - d) / 10);
    }
    return away;
}

// the open side, roughly: of a dozen ways, the one that leaves most room from every threat in
// mind and from the fence a second from now (what chases is not foreseen)
vec2 AutoPlayer::openSide(const Look& s, vec2 want, vec2 dir) const {
    const vec2 p = s.hero;
    float bestRoom = -1e9f;
    for (int i = 0; i < 12; ++i) {
        vec2 h = turned(vec2(1, 0), float(i) * kPi / 6);
        vec2 at = p + h * 4.0f;
        float room = 2 * (kHalfField - 1 - std::max(std::abs(at.x), std::abs(at.y)));
        for (auto& n : noticed_) {
            float r = fearOf(n, s.mine);
            if (r > 0 && glm::length(p - n.at) < r + 4) room = std::min(room, glm::length(at - n.at) * kFleeLeader / r);
        }
        room += 0.5f * glm::dot(h, aim_) + 0.5f * glm::dot(h, want);
        if (room > bestRoom) {
            bestRoom = room;
            dir = h;
        }
    }
    return dir;
}

// scenery right ahead: the nearest clear way to one side
vec2 AutoPlayer::aroundScenery(World& w, vec2 now, vec2 dir) {
    auto blocked = [&](vec2 h, float reach) {
        RaycastHit hit = w.raycastPlanar(vec3(now.x, 0, now.y), vec3(h.x, 0, h.y), reach, false);
        if (!hit.hit || !hit.object.exists()) return false;
        const std::string& tag = hit.object->tag();
        return tag != "Minion" && tag != "MainMinion" && tag != "Food";
    };
    if (!blocked(dir, 2.0f)) return dir;
    float side = chance_.chance(0.5f) ? 1.0f : -1.0f;
    for (float a : {0.8f, -0.8f, 1.6f, -1.6f})
        if (!blocked(turned(dir, side * a), 2.5f)) return turned(dir, side * a);
    return dir;
}

// One decision: the way to go, away from what it fears, around what is in the way, and the thumb
// put down about there.
void AutoPlayer::decide(World& w, const Look& s, float dt) {
    Input& in = w.input();
    ObjectRef heroRef = w.find("Hero");
    if (!heroRef.exists()) {
        in.horizontal = in.vertical = 0;
        return;
    }
    const vec2 p = s.hero;
    vec2 now = ground(heroRef->position());
    dodgeWhenStuck(w, now, dt);
    bool chasing = false;
    vec2 want = unit(goalFor(s, w, chasing));
    paceChase(chasing, dt);

    bool fleeing = false;
    vec2 dir = want + awayFromFears(s, fleeing);
    if (fleeing) {
        dir = openSide(s, want, dir);
    } else {
        for (int axis = 0; axis < 2; ++axis) {  // the fence is kept off while nothing presses
            float over = std::abs(p[axis]) - (kFieldEdge - 4);
            if (over > 0) dir[axis] -= std::copysign(over * 0.5f, p[axis]);
        }
    }
    if (dodge_ > 0) dir += 2.0f * dodgeDir_;
    dir = glm::length(dir) > 1e-3f ? unit(dir) : aim_;
    dir = aroundScenery(w, now, dir);
    // the thumb lands a little off the way it meant
    float err = (chance_.value() + chance_.value() - 1) * (fleeing ? kThumbError : kThumbCasual);
    aim_ = turned(dir, err);
    in.horizontal = aim_.x;
    in.vertical = aim_.y;
}

}  // namespace pp::app
