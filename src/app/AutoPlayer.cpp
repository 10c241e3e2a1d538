#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/Runner.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "menu/MainMenu.h"
#include "scene/TextMesh.h"
#include "services/analytics/Analytics.h"

namespace pp::app {

namespace {
constexpr int kPressGap = 20;  // frames between two presses, like a person's
constexpr float kSight = 18;   // what the camera shows around the hero
constexpr float kFieldEdge = 44;

bool onScreen(World& w, vec3 p) {
    vec2 s = w.worldToScreen(p);
    vec2 size = w.screenSize();
    return s.x >= 0 && s.y >= 0 && s.x <= size.x && s.y <= size.y;
}
}  // namespace

AutoPlayer::AutoPlayer(std::ostream& out) : out_(out) {
    analytics::setObserver([this](const analytics::Event& e) {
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
    auto* ms = w.findComponent<MainSystem>("_MainSystem");
    if (auto* hero = w.findComponent<Controll>("Hero")) lastCrowd_ = hero->countPet;

    if (w.find("EndLevel").exists()) {
        w.input().horizontal = w.input().vertical = 0;
        // the place label fills on the panel's first step
        if (++resultFrames_ < 3) return;
        if (!reported_) {
            reported_ = true;
            std::string place = "-";
            if (ObjectRef panel = w.find("EndLevel"); panel.exists())
                if (ObjectRef label = panel->findChild("place"); label.exists())
                    if (auto* t = label->get<TextMesh>()) place = t->text;
            out_ << "result place=" << place << " gold=" << ms->receiveGold << " crowd=" << lastCrowd_
                 << " time=" << finishTime_ << std::endl;
        }
        if (cooldown_ > 0) return;
        // back to the menu when there is one; a match played on its own ends the run here
        if (World::sceneExists("menu") && pressIfReady(w, "b_toMainMenu")) return;
        if (!World::sceneExists("menu")) runner.requestStop();
        return;
    }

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
    steer(w);
}

void AutoPlayer::steer(World& w) {
    Input& in = w.input();
    ObjectRef heroRef = w.find("Hero");
    if (!heroRef.exists()) {
        in.horizontal = in.vertical = 0;
        return;
    }
    auto* hero = heroRef->get<Controll>();
    vec3 p = heroRef->position();
    int mine = hero ? hero->countPet : 0;
    vec2 pull(0), push(0);
    auto planar = [&](vec3 q) { return vec2(q.x - p.x, q.z - p.z); };

    for (ObjectRef r : w.findWithTag("MainMinion")) {
        if (r == heroRef) continue;
        auto* c = r->get<Controll>();
        if (!c) continue;
        vec2 d = planar(r->position());
        float dist = glm::length(d);
        if (dist > kSight || dist < 1e-3f) continue;
        if (c->countPet >= mine) {
            push -= d / (dist * dist) * 6.0f;  // stronger or equal: keep away
        } else if (c->iShield < 0) {
            pull +=
                d / dist * (2.0f + float(mine - c->countPet) / float(std::max(1, mine))) / std::max(1.0f, dist * 0.3f);
        }
    }
    ObjectRef nearestFood;
    float best = kSight;
    for (ObjectRef f : w.findWithTag("Food")) {
        float dist = glm::length(planar(f->position()));
        if (dist < best) {
            best = dist;
            nearestFood = f;
        }
    }
    if (nearestFood.exists()) {
        vec2 d = planar(nearestFood->position());
        pull += d / std::max(0.5f, glm::length(d)) * 1.5f;
    }
    // farmers: a player sees them coming; the level tags them
    for (ObjectRef f : w.findWithTag("Farmer")) {
        vec2 d = planar(f->position());
        float dist = glm::length(d);
        if (dist < 10 && dist > 1e-3f) push -= d / (dist * dist) * 10.0f;
    }
    // the fence
    if (p.x > kFieldEdge) push.x -= 2;
    if (p.x < -kFieldEdge) push.x += 2;
    if (p.z > kFieldEdge) push.y -= 2;
    if (p.z < -kFieldEdge) push.y += 2;

    vec2 dir = pull + push;
    if (glm::length(dir) < 0.2f) {
        // nothing in sight: head for the next garden bed
        wanderClock_ -= w.time().unscaledDeltaTime;
        ObjectRef bed = w.find("gradkaEmpty (" + std::to_string(wanderBed_) + ")");
        if (wanderClock_ < 0 || !bed.exists() || glm::length(planar(bed->position())) < 3) {
            wanderBed_ = (wanderBed_ + 7) % 24;
            wanderClock_ = 8;
            bed = w.find("gradkaEmpty (" + std::to_string(wanderBed_) + ")");
        }
        if (bed.exists()) dir = planar(bed->position());
    }
    float len = glm::length(dir);
    if (len < 1e-4f) return;  // keep the last heading
    in.horizontal = dir.x / len;
    in.vertical = dir.y / len;
}

}  // namespace pp::app
