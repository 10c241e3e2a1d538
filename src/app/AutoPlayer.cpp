#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/Runner.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "match/OnBoost.h"
#include "menu/MainMenu.h"
#include "scene/TextMesh.h"
#include "services/analytics/Analytics.h"

namespace pp::app {

namespace {

constexpr int kPressGap = 20;         // frames between two presses, like a person's
constexpr float kReaction = 0.2f;     // seconds from seeing a thing to the thumb moving
constexpr int kLookEvery = 3;         // frames between two looks at the screen
constexpr float kFieldEdge = 40;      // nearer the fence than this is too near
constexpr float kHeroSpeed = 5.2f;    // about how fast the hero walks
constexpr float kBotSpeed = 4.6f;     // about how fast other leaders walk
constexpr float kFarmerSpeed = 1.3f;  // a walking farmer
constexpr float kPi = 3.14159265f;
constexpr float kTurnRate = 350;  // degrees a second the hero turns
constexpr float kKeepAway = 8;    // from a stronger leader
constexpr float kAwayWeight = 0.15f;
constexpr float kLongestChase = 6;  // seconds after which a fleeing crowd is let go
constexpr float kChaseRest = 4;     // and for how long

bool onScreen(World& w, vec3 p) {
    if (!w.mainCamera().exists()) return false;  // no camera shows nothing
    vec2 s = w.worldToScreen(p);
    vec2 size = w.screenSize();
    return s.x >= 0 && s.y >= 0 && s.x <= size.x && s.y <= size.y;
}

vec2 ground(vec3 p) { return vec2(p.x, p.z); }

vec2 unit(vec2 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : vec2(0);
}

std::string bedName(int n) { return "gradkaEmpty (" + std::to_string(n) + ")"; }
}  // namespace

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
    }
}

void AutoPlayer::useMenu(World& w, Runner& runner) {
    Input& in = w.input();
    in.horizontal = in.vertical = 0;
    if (matchSeen_) {  // back from the match: the loop is done
        if (cooldown_ == 0) runner.requestStop();
        return;
    }
    if (cooldown_ > 0) return;
    // the crowd-bonus offer first, if it is up; a weekly gift on offer is taken; then play
    if (pressIfReady(w, "b_nocrowd")) return;
    for (int day = 1; day <= 7; ++day)
        if (pressIfReady(w, ("b_day" + std::to_string(day)).c_str())) return;
    if (pressIfReady(w, "b_play")) return;
    pressIfReady(w, "b_playmode");  // another page is showing: back to the home page
}

void AutoPlayer::playMatch(World& w, Runner& runner) {
    matchSeen_ = true;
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
    sinceSteer_ += w.time().deltaTime;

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
        steer(w, sinceSteer_);
        sinceSteer_ = 0;
    }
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

void AutoPlayer::look(World& w) {
    ObjectRef heroRef = w.find("Hero");
    if (!heroRef.exists()) return;
    Look s;
    s.at = clock_;
    s.hero = ground(heroRef->position());
    s.facing = unit(ground(heroRef->forward()));
    if (auto* hero = heroRef->get<Controll>()) s.mine = hero->countPet;

    // how fast each leader walks shows between two looks (a boost makes it half as fast again)
    const float sinceLast = looks_.empty() ? 0 : clock_ - looks_.back().at;
    std::vector<std::pair<ObjectRef, vec2>> leadersNow;
    for (ObjectRef r : w.findWithTag("MainMinion")) {
        if (r == heroRef) continue;
        vec2 at = ground(r->position());
        leadersNow.push_back({r, at});
        if (!onScreen(w, r->position())) continue;
        float speed = 0;
        for (auto& [ref, was] : leaderLast_)
            if (ref == r && sinceLast > 0) speed = glm::length(at - was) / sinceLast;
        if (auto* c = r->get<Controll>()) s.leaders.push_back({at, c->countPet, c->iShield >= 0, speed});
    }
    leaderLast_ = std::move(leadersNow);
    // a farmer is seen walking when it has moved since the last look
    std::vector<std::pair<ObjectRef, vec2>> last;
    for (ObjectRef f : w.findWithTag("Farmer")) {
        vec2 at = ground(f->position());
        bool known = false, awake = false;
        for (auto& [ref, was] : farmerLast_)
            if (ref == f) {
                known = true;
                awake = glm::length(at - was) > 0.005f;
            }
        last.push_back({f, at});
        if (!onScreen(w, f->position())) continue;
        s.farmers.push_back({at, awake});
        if (!known) {
            bool remembered = false;
            for (vec2 post : farmerPosts_) remembered = remembered || glm::length(post - at) < 3;
            if (!remembered) farmerPosts_.push_back(at);
        }
    }
    farmerLast_ = std::move(last);
    for (ObjectRef f : w.findWithTag("Food"))
        if (onScreen(w, f->position())) s.food.push_back(ground(f->position()));
    w.forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.get<OnBoost>() && onScreen(w, o.position()))
            s.boosts.push_back(ground(o.position()));
    });
    for (int n = 0; n < 24; ++n)
        if (ObjectRef bed = w.find(bedName(n)); bed.exists() && onScreen(w, bed->position())) bedSeen_[n] = clock_;

    looks_.push_back(std::move(s));
    // keep what is needed to react a little late, and no more
    while (looks_.size() > 2 && looks_[1].at <= clock_ - kReaction) looks_.pop_front();
}

// Where the player wants to go, as a direction: a weaker crowd, a boost, food, or a garden bed
// not seen for a while.
vec2 AutoPlayer::goalFor(const Look& s, World& w, bool& chasing) {
    const vec2 p = s.hero;
    const int margin = std::max(2, s.mine / 8);  // a crowd about as big may grow past ours
    auto unsafe = [&](vec2 q) {
        if (std::abs(q.x) > kFieldEdge - 2 || std::abs(q.y) > kFieldEdge - 2) return true;
        for (auto& l : s.leaders)
            if (l.count >= s.mine - margin / 2 && glm::length(l.at - q) < 7) return true;
        for (auto& f : s.farmers)
            if (glm::length(f.at - q) < (f.awake ? 9.0f : 6.0f)) return true;
        return false;
    };
    float best = 0;
    vec2 goal(0);
    bool preyGoal = false;
    chasing = false;
    for (auto& l : s.leaders) {
        if (l.shielded || l.count > s.mine - margin || chaseBan_ > 0) continue;
        float d = glm::length(l.at - p);
        float value = 3.0f / (1 + d * 0.15f);
        if (!unsafe(l.at) && value > best) {
            best = value;
            goal = l.at - p;
            preyGoal = true;
        }
    }
    for (vec2 b : s.boosts) {
        float d = glm::length(b - p);
        float value = 2.0f / (1 + d * 0.15f);
        if (!unsafe(b) && value > best) {
            best = value;
            goal = b - p;
            preyGoal = false;
        }
    }
    for (vec2 f : s.food) {
        int near = 0;
        for (vec2 g : s.food) near += glm::length(g - f) < 2.5f;
        float d = glm::length(f - p);
        float value = (0.6f + 0.1f * float(std::min(near, 8))) / (1 + d * 0.2f);
        if (!unsafe(f) && value > best) {
            best = value;
            goal = f - p;
            preyGoal = false;
        }
    }
    if (best > 0) {
        bed_ = -1;
        chasing = preyGoal;
        return goal;
    }
    // nothing worth taking in view: the bed longest out of sight, away from the farmers' posts
    ObjectRef bed = bed_ >= 0 ? w.find(bedName(bed_)) : ObjectRef();
    if (!bed.exists() || glm::length(ground(bed->position()) - p) < 3) {
        float bestScore = -1e9f;
        for (int n = 0; n < 24; ++n) {
            ObjectRef b = w.find(bedName(n));
            if (!b.exists()) continue;
            vec2 at = ground(b->position());
            float score = (clock_ - bedSeen_[n]) - glm::length(at - p) * 0.3f;
            for (vec2 post : farmerPosts_)
                if (glm::length(post - at) < 16) score -= 100;
            if (n == bed_) score -= 1000;
            if (score > bestScore) {
                bestScore = score;
                bed = b;
                bed_ = n;
            }
        }
    }
    return bed.exists() ? ground(bed->position()) - p : vec2(0);
}

void AutoPlayer::steer(World& w, float dt) {
    Input& in = w.input();
    ObjectRef heroRef = w.find("Hero");
    if (!heroRef.exists() || looks_.empty()) {
        in.horizontal = in.vertical = 0;
        return;
    }
    // react to what was seen a moment ago
    const Look* seen = &looks_.front();
    for (auto& l : looks_)
        if (l.at <= clock_ - kReaction) seen = &l;
    const Look& s = *seen;
    const vec2 p = s.hero;
    const int margin = std::max(2, s.mine / 8);

    // stuck against scenery or the fence: walk aside for a moment
    vec2 now = ground(heroRef->position());
    dodge_ = std::max(0.0f, dodge_ - dt);
    if (dt > 0) {
        stuckClock_ += dt;
        if (stuckClock_ >= 1) {
            if (glm::length(now - stuckFrom_) < 1.0f) {
                vec2 left(-heading_.y, heading_.x);
                RaycastHit l = w.raycastPlanar(vec3(now.x, 0, now.y), vec3(left.x, 0, left.y), 4, false);
                RaycastHit r = w.raycastPlanar(vec3(now.x, 0, now.y), vec3(-left.x, 0, -left.y), 4, false);
                dodgeDir_ = !l.hit || (r.hit && l.distance >= r.distance) ? left : -left;
                dodge_ = 0.7f;
            }
            stuckFrom_ = now;
            stuckClock_ = 0;
        }
    }
    bool chasing = false;
    vec2 goal = unit(goalFor(s, w, chasing));
    // a crowd that keeps running away is let go for a while
    chaseBan_ = std::max(0.0f, chaseBan_ - dt);
    chaseClock_ = chasing ? chaseClock_ + dt : 0;
    if (chaseClock_ > kLongestChase) {
        chaseClock_ = 0;
        chaseBan_ = kChaseRest;
    }

    float bestScore = -1e9f;
    vec2 best = heading_;
    constexpr int kHeadings = 24;
    for (int i = 0; i < kHeadings; ++i) {
        float a = float(i) / kHeadings * 2 * kPi;
        vec2 h(std::cos(a), std::sin(a));
        float score = glm::dot(h, goal) + 0.25f * glm::dot(h, heading_);
        if (dodge_ > 0) score += 2 * glm::dot(h, dodgeDir_);
        for (float t : {0.4f, 0.9f, 1.6f, 2.5f}) {  // where each heading leads
            // the hero turns toward h at about 350 degrees a second, walking on meanwhile
            float turn = std::acos(std::clamp(glm::dot(h, s.facing), -1.0f, 1.0f)) / (kTurnRate * kPi / 180);
            vec2 at = p + (s.facing * (0.3f * std::min(t, turn)) + h * std::max(0.0f, t - turn)) * kHeroSpeed;
            for (auto& l : s.leaders) {
                bool strong = l.count >= s.mine;
                if (!strong && l.count < s.mine - margin) continue;
                // a stronger leader nearby comes for us, at least as fast as it was seen walking
                vec2 q = l.at;
                if (glm::length(p - q) < 9) q += unit(p - q) * (std::max(kBotSpeed, l.speed) * t);
                // out of reach of its chase, which starts at about 7 units
                float r = strong ? kKeepAway : 3.5f;
                float gap = glm::length(at - q);
                float d = std::max(0.0f, r - gap);
                score -= kAwayWeight * d * d;
                if (strong) score -= 2 * std::max(0.0f, 3 - gap);  // within its reach
            }
            for (auto& f : s.farmers) {
                vec2 q = f.at;
                if (f.awake) q += unit(p - q) * (kFarmerSpeed * t);
                float r = f.awake ? 7.0f : 4.0f;
                float d = std::max(0.0f, r - glm::length(at - q));
                score -= 0.4f * d * d;
            }
            for (vec2 post : farmerPosts_) {  // a farmer wakes when it comes into view
                float d = std::max(0.0f, 10 - glm::length(at - post));
                score -= 0.03f * d * d;
            }
            float ex = std::max(0.0f, std::abs(at.x) - kFieldEdge), ez = std::max(0.0f, std::abs(at.y) - kFieldEdge);
            score -= 0.3f * (ex * ex + ez * ez);
        }
        // scenery right ahead
        RaycastHit hit = w.raycastPlanar(vec3(now.x, 0, now.y), vec3(h.x, 0, h.y), 2.0f, false);
        if (hit.hit && hit.object.exists()) {
            const std::string& tag = hit.object->tag();
            if (tag != "Minion" && tag != "MainMinion" && tag != "Food") score -= 1.0f;
        }
        if (score > bestScore) {
            bestScore = score;
            best = h;
        }
    }
    heading_ = best;
    in.horizontal = best.x;
    in.vertical = best.y;
}

}  // namespace pp::app
