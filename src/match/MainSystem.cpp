// Index of this file (search for "[SECTION]"):
//   start and the per-frame step
//   operations
//   pause
//   helpers

#include "match/MainSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "base/Saturate.h"
#include "match/Controll.h"
#include "match/GoldPayout.h"
#include "match/MatchTape.h"
#include "match/Minion.h"
#include "match/SeeHow.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/AudioSource.h"
#include "scene/Image.h"
#include "scene/Parked.h"
#include "scene/PartHelpers.h"
#include "scene/TextMesh.h"
#include "services/ButtonClickEffect.h"
#include "services/CoinCounter.h"
#include "services/Rewards.h"
#include "services/ads_go.h"
#include "services/analytics/Analytics.h"

namespace pp {

namespace {

constexpr quat kNoRotation{1, 0, 0, 0};

// The first descendant of root (depth first) with this exact name, or none.
ObjectRef findBelow(ObjectRef root, const std::string& name) {
    SceneObject* o = root.get();
    if (!o) return {};
    for (const ObjectRef& c : o->children()) {
        SceneObject* co = c.get();
        if (!co) continue;
        if (co->name() == name) return c;
        if (ObjectRef r = findBelow(c, name); r.exists()) return r;
    }
    return {};
}

// A part of a panel clone: looked up inside the clone first, so a template parked in the scene
// cannot answer for it, then by name in the whole scene.
ObjectRef partOf(ObjectRef panel, const std::string& name) {
    if (ObjectRef r = findBelow(panel, name); r.exists()) return r;
    return world().find(name);
}

void setFill(ObjectRef image, float fill) {
    if (SceneObject* o = image.get())
        if (auto* i = o->get<Image>()) i->fillAmount = fill;
}

Controll* controllOf(ObjectRef obj) {
    SceneObject* o = obj.get();
    return o ? o->get<Controll>() : nullptr;
}

}  // namespace

// ----- [SECTION] start and the per-frame step

void MainSystem::onStart() {
    ProfileBatch batch(profile());  // both match counters
    int numLvl = saturatingAdd(profile().getInt(keys::numLvlPlayer), 1);
    profile().setInt(keys::numLvlPlayer, numLvl);

    analytics::report("level_start", {{"level_number", 1},
                                      {"level_name", std::string("stage_1")},
                                      {"level_count", numLvl},
                                      {"level_diff", std::string("easy")},
                                      {"level_loop", 1},
                                      {"level_random", std::string("0")},
                                      {"level_type", std::string("normal")}});
    analytics::sendBuffered();

    Hero = world().find("Hero");
    timer = 1;
    halfTime = gameTimer * 0.5f;
    t_timer = world().find("t_timer");
    if (!Hero.exists()) missing("Hero");
    if (!t_timer.exists()) missing("t_timer");

    if (ObjectRef extra = world().find("extraTime"); extra.exists())
        moveUp(extra, kParkedOutOfReach);
    else
        missing("extraTime");

    int firstGame = profile().getInt(keys::firstGame);
    if (firstGame <= 3) profile().setInt(keys::firstGame, firstGame + 1);

    if (ObjectRef ads = world().find("ADS"); ads.exists()) world().send(ads, "ShowBanner");
}

void MainSystem::onUpdate() {
    Time& time = world().time();

    const Input& in = world().input();
    pauseStep();
    graceStep();
    pausePressed_ = false;
    if (in.pointerDown) pointerPress();
    // on a desktop the first direction key is the first press too
    if (tutorBool == 0 && paused == kRunning && (in.keyAxes.x != 0 || in.keyAxes.y != 0)) startHero();

    timerMetrica += time.deltaTime;

    boostTimer -= time.deltaTime;
    if (boostTimer < 0) spawnBoost();

    // The ads bridge pays a doubled reward by putting us at this height.
    if (gameObject().position().y == reward::kDoubleGoldHeight) {
        gameObject().setPosition(vec3(0));
        Reward2x();
    }

    gameTimer -= time.deltaTime;
    TimeConvert();

    halfTimeStep();
    if (gameTimer < 0 && stepGame >= kSecondHalf) endOfTimeStep();
    // on the result panel of a lost match, its end is made ready to show before "See how" is pressed
    if (finished_ && !leaving_) SeeHow::prepare(world());
}

void MainSystem::pointerPress() {
    RaycastHit hit = world().raycast(world().screenRay(world().input().pointer), 1000);
    SceneObject* pressed = hit.hit ? hit.object.get() : nullptr;
    if (pressed && pressed->compareTag("Button")) {
        if (auto* running = pressed->get<ButtonClickEffect>()) running->StartPos();
        pressed->add<ButtonClickEffect>();
        if (auto* click = gameObject().get<AudioSource>()) click->play();

        const std::string name = pressed->name();  // a command may destroy the button
        if (name == "b_nothx") GameFinished();
        if (name == "b_getit") {
            timer = kTimerIdle;
            setFill(world().find("circleGI"), 1);
            ads_go::requestRewarded(reward::kExtraTime);
        }
        if (name == "b_toMainMenu") {
            SeeHow::stop();  // a replay being played ahead goes with its match
            leaving_ = true;
            world().time().timeScale = 1;
            ads_go::requestInterstitial("to_main_menu");
            world().loadScene("menu");
        }
        if (name == "b_receivex2") {
            timer = kTimerIdle;
            ads_go::requestRewarded(reward::kDoubleGold);
        }
        if (name == "b_crowd") ads_go::requestRewarded(reward::kMatchCrowd);
        if (name == "b_pause") {
            pausePressed_ = true;
            Pause();
        }
        if (name == "b_resume") Resume();
        if (name == "b_seeHow") SeeHow::request(world());
        if (name == "b_nocrowd" && ht2 == kOfferShown) {
            ads_go::requestInterstitial("half_time");
            settleCrowdOffer();
        }
    }

    if (paused == kRunning) startHero();
}

// The hero stands until the first press anywhere.
void MainSystem::startHero() {
    if (tutorBool == 0) {
        if (Controll* hero = controllOf(Hero)) {
            hero->StartedGame = true;
            if (ObjectRef tutorial = world().find("tutorial"); tutorial.exists())
                world().destroy(tutorial, 1.5f);
            else
                missing("tutorial");
            tutorBool = 1;
        }
    }
}

void MainSystem::spawnBoost() {
    std::vector<ObjectRef> points = world().findWithTag("ItemRespawn");
    // Only the first points take part; a scene with fewer uses the ones it has.
    int count = std::min<int>(int(points.size()), kBoostPoints);
    if (count == 0 || bootsTemplates.empty()) {
        missing(count == 0 ? "ItemRespawn" : "bootsTemplates");
        boostTimer = float(world().random().range(3, 5));
        return;
    }
    ObjectRef point = points[size_t(world().random().range(0, count - 1))];
    ObjectRef templ = bootsTemplates[size_t(world().random().range(0, int(bootsTemplates.size()) - 1))];
    ObjectRef boost;
    if (templ.exists())
        boost = world().clone(templ, point->position(), gameObject().rotation());
    else
        missing("bootsTemplates element");
    if (SceneObject* b = boost.get()) b->setActive(true);
    // the offset is drawn after the clone's own creation hooks have drawn theirs
    float dx = world().random().range(-2.21f, 2.21f);
    float dz = world().random().range(-2.21f, 2.21f);
    if (SceneObject* b = boost.get()) b->setPosition(b->position() + vec3(dx, 0, dz));
    boostTimer = float(world().random().range(3, 5));
}

void MainSystem::halfTimeStep() {
    Time& time = world().time();

    if (stepGame == kFirstHalf && gameTimer < halfTime + 5) {
        if (ht == kHalfTimeAhead) {
            cloneOnCamera(halfTimeGo, halfTimeGo.exists() ? halfTimeGo->rotation() : kNoRotation, "halfTimerGobj",
                          false);
            ht = kHalfTimeWarned;
        }
        if (ht != kHalfTimeHeld) {
            int whole = int(std::floor(gameTimer));
            int seconds = whole - 60 * int(std::floor(gameTimer / 60));
            setText(partOf(world().find("halfTimerGobj"), "t_timerHalf"), std::to_string(seconds) + " sec");
        }
    }

    if (gameTimer < halfTime && stepGame == kFirstHalf) {
        time.timeScale = 0;  // every frame, so the match stays held
        quat holdRot = tapToContinue.exists() ? tapToContinue->rotation() : kNoRotation;
        if (ht == kHalfTimeWarned) {
            cloneOnCamera(tapToContinue, holdRot, "tapToContinue", false);
            destroyNamed("halfTimerGobj");
            ht = kHalfTimeHeld;
        }
        // a press on the pause button is the button's, never the tap that brings the offer
        if (world().input().pointerDown && ht2 == kOfferNotShown && !pausePressed_) {
            ht2 = kOfferShown;
            time.timeScale = 1;  // the next frame holds again until the offer is settled
            cloneOnCamera(rewardCrowdGame, holdRot, "rewardCrowdGame", true);
            // the tap prompt's moment is over: the offer replaces it (it is destroyed on settling)
            if (SceneObject* tap = world().find("tapToContinue").get()) tap->setLocalPosition(kParkedUp);
        }
    }
}

void MainSystem::endOfTimeStep() {
    Time& time = world().time();

    if (timer == kOfferPending) {
        time.timeScale = 0;
        moveUp(world().find("extraTime"), -kParkedOutOfReach);
        ObjectRef gui = world().find("GUI");
        ObjectRef offer;
        if (gui.exists() && ExtraTime.exists()) {
            quat rot = EndLevel.exists() ? EndLevel->rotation() : kNoRotation;
            offer = world().clone(ExtraTime, gui->position(), rot, gui);
            if (SceneObject* o = offer.get()) {
                o->setActive(true);
                o->setLocalRotation(kNoRotation);
                o->setName("ExtraTime");
            }
        } else {
            missing(gui.exists() ? "ExtraTime template" : "GUI");
        }
        // A missing bridge counts as no ad ready.
        auto* ads = world().findComponent<ads_go>("ADS");
        if (!ads || !ads->rewardReady) {
            moveUp(offer, -kParkedOutOfReach);
            timer = -1;
        }
    }

    if (timer < 5) setFill(world().find("circleGI"), timer / 5);

    if (paused == kRunning) timer -= time.unscaledDeltaTime;

    if (timer < 0 || stepGame == kInExtraTime) {
        if (stepGame == kInExtraTime) time.timeScale = 0;
        GameFinished();
    }

    // The ads bridge grants extra time by putting us at this one.
    if (gameObject().position().y == reward::kExtraTimeHeight) {
        if (auto* tape = world().findComponent<MatchTape>("matchTape")) tape->paid(MatchTape::Paid::extraTime);
        continues = 1;
        time.timeScale = 1;
        stepGame = kInExtraTime;
        gameTimer = halfTime;
        moveUp(world().find("extraTime"), kParkedOutOfReach);
        destroyNamed("ExtraTime");
        gameObject().setPosition(vec3(0, -1, 0));
    }
}

// ----- [SECTION] operations

void MainSystem::TimeConvert() {
    std::string text = "0:00";
    if (gameTimer >= 0) {
        int minutes = int(std::floor(gameTimer / 60));
        int seconds = int(std::floor(gameTimer)) - 60 * minutes;
        text = std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
    }
    setText(t_timer, text);
}

void MainSystem::GameFinished() {
    // Two contacts of one physics step can both report the beaten hero: pay and show once.
    if (finished_) return;
    finished_ = true;

    int elapsed = int(timerMetrica);
    analytics::report("level_finish", {{"level_number", 1},
                                       {"level_name", std::string("stage_1")},
                                       {"level_count", profile().getInt(keys::numLvlPlayer)},
                                       {"level_diff", std::string("easy")},
                                       {"level_loop", 1},
                                       {"level_random", 0},
                                       {"level_type", std::string("normal")},
                                       {"result", std::string("win")},
                                       {"time", elapsed},
                                       {"progress", elapsed * 100 / 120},
                                       {"continue", continues}});
    analytics::sendBuffered();

    destroyNamed("extraTime");
    destroyNamed("ExtraTime");
    destroyNamed("tutorial");  // a match over before the first press needs no hint

    ObjectRef panel;
    ObjectRef gui = world().find("GUI");
    if (gui.exists() && EndLevel.exists()) {
        panel = world().clone(EndLevel, gui->position(), EndLevel->rotation(), gui);
        if (SceneObject* p = panel.get()) {
            p->setLocalRotation(kNoRotation);
            p->setName("EndLevel");
            p->setActive(true);
        }
    } else {
        missing(gui.exists() ? "EndLevel template" : "GUI");
    }

    Controll* hero = controllOf(Hero);
    if (!hero) missing("Hero");
    receiveGold = hero ? int(float(hero->scoreAll) * 0.25f) : 0;
    if (auto* payout = panel.exists() ? panel->get<GoldPayout>() : nullptr)
        payout->pay(receiveGold);  // the counter counts up as the coins land
    else
        setText(partOf(panel, "t_yourCoins"), std::to_string(receiveGold));
    showEnding(panel);

    ProfileBatch batch(profile());  // the reward and the best crowd
    profile().setInt(keys::gold, saturatingAdd(profile().getInt(keys::gold), receiveGold));
    if (hero && profile().getInt(keys::maxPet) < hero->countPet) profile().setInt(keys::maxPet, hero->countPet);

    moveUp(t_timer, kParked);
    destroyNamed("b_pause");  // nothing left to pause: no dead button over the result panel

    stepGame = kFinished;
    timer = kTimerIdle;
    if (auto* tape = world().findComponent<MatchTape>("matchTape")) tape->matchOver();
}

void MainSystem::Reward2x() {
    world().time().timeScale = 1;
    ObjectRef coins = world().find("t_yourCoins");
    int doubled = saturatingAdd(receiveGold, receiveGold);
    if (auto* counter = coins.exists() ? coins->get<CoinCounter>() : nullptr) counter->show(doubled);
    setText(coins, std::to_string(2 * int64_t(receiveGold)));
    profile().setInt(keys::gold, saturatingAdd(profile().getInt(keys::gold), receiveGold));
    world().loadScene("menu");
}

// Both ways out of the half-time offer start the second half the same way.
void MainSystem::settleCrowdOffer() {
    world().time().timeScale = 1;
    stepGame = kSecondHalf;
    timer = kOfferPending;
    destroyNamed("tapToContinue");
    destroyNamed("rewardCrowdGame");
    ht2 = kOfferSettled;
}

void MainSystem::GetRewardCrowd() {
    if (auto* tape = world().findComponent<MatchTape>("matchTape")) tape->paid(MatchTape::Paid::crowd);
    settleCrowdOffer();
    if (Controll* hero = controllOf(Hero)) {
        hero->countPet += 20;
        hero->StartCreateMinion();
    } else {
        missing("Hero");
    }
}

void MainSystem::GetFood(ObjectRef food) { world().destroy(food); }

// ----- [SECTION] pause

// A pause only where nothing else holds the match: not at half-time or its offer, not at the
// end of time or its offer, not over the result panel, not while a video plays.
// The extra-time offer counts its ring down while the match stands; a pause holds that too.
bool MainSystem::extraTimeOfferUp() const {
    return !finished_ && stepGame >= kSecondHalf && gameTimer < 0 && timer > 0 && timer < kOfferPending &&
           world().find("ExtraTime").exists();
}

bool MainSystem::canPause() const {
    if (paused != kRunning || finished_ || stepGame >= kFinished) return false;
    if (world().find("adVideo").exists()) return false;
    if (extraTimeOfferUp()) return true;
    if (gameTimer < 0) return false;
    if (stepGame == kFirstHalf && (ht == kHalfTimeHeld || ht2 == kOfferShown)) return false;
    if (world().time().timeScale == 0) return false;
    for (const char* onScreen : {"rewardCrowdGame", "tapToContinue", "ExtraTime", "EndLevel"})
        if (world().find(onScreen).exists()) return false;
    return true;
}

void MainSystem::Pause() {
    if (paused == kCountingDown) {  // during the count-down: back under the panel
        paused = kRunning;
        setText(world().find("t_resumeCount"), "");
        world().time().timeScale = 1;
    }
    if (!canPause()) return;
    paused = kPaused;
    world().time().timeScale = 0;
    // the offer waits behind the pause, out of reach of the press ray
    if (SceneObject* offer = world().find("ExtraTime").get()) offer->setLocalPosition(kParkedUp);
    cloneOnGui(pausePanel, "pausePanel");
    hideHintUnderPause(true);
}

void MainSystem::Resume() {
    if (paused != kPaused) return;
    destroyNamed("pausePanel");
    hideHintUnderPause(false);
    if (SceneObject* offer = world().find("ExtraTime").get()) {
        // back to the offer, which holds the match itself: no count-down to a running match
        offer->setLocalPosition(vec3(0));
        paused = kRunning;
        return;
    }
    paused = kCountingDown;
    resumeTimer = kResumeCount;
    setText(world().find("t_resumeCount"), std::to_string(int(kResumeCount)));
}

// The first-press hint stands in the lower third, where the pause panel goes: drawn under the
// panel, its top line would peek out above the panel's edge. It waits hidden until Resume.
void MainSystem::hideHintUnderPause(bool hide) {
    if (hide) {
        hiddenHint_ = world().find("tutorial");
        if (SceneObject* hint = hiddenHint_.get()) hint->setActive(false);
        return;
    }
    if (SceneObject* hint = hiddenHint_.get()) hint->setActive(true);
    hiddenHint_ = {};
}

// Keys and focus first, then the hold and its count-down, all in unscaled time.
void MainSystem::pauseStep() {
    const Input& in = world().input();
    bool toggle = in.cancelled || in.pauseKey;
    if (toggle && paused == kPaused)
        Resume();
    else if (toggle)  // running, or counting down to run: back under the panel, as the button does
        Pause();
    if (!in.focused && focused_) Pause();
    focused_ = in.focused;
    if (paused == kRunning) return;
    world().time().timeScale = 0;  // every frame, so nothing else lets the match run on
    if (paused != kCountingDown) return;
    resumeTimer -= world().time().unscaledDeltaTime;
    ObjectRef count = world().find("t_resumeCount");
    if (resumeTimer > 0) {
        setText(count, std::to_string(int(std::ceil(resumeTimer))));
        return;
    }
    setText(count, "");
    paused = kRunning;
    world().time().timeScale = 1;
    startGrace();
}

void MainSystem::startGrace() {
    Controll* hero = controllOf(Hero);
    if (!hero) return;
    graceTimer = kGrace;
    // the hero's own shield keeps rivals off it; its pets' shields keep them from being eaten
    hero->iShield = std::max(hero->iShield, kGrace);
    if (SceneObject* sh = hero->shieldEffect.get()) sh->setActive(true);
    setHeroPetShields(true);
}

void MainSystem::graceStep() {
    if (graceTimer <= 0) return;
    graceTimer -= world().time().deltaTime;
    if (graceTimer > 0) return;
    graceTimer = 0;
    Controll* hero = controllOf(Hero);
    if (hero && !(hero->iShield > 0)) setHeroPetShields(false);  // a picked-up shield keeps them on
}

void MainSystem::setHeroPetShields(bool on) {
    Controll* hero = controllOf(Hero);
    if (!hero) return;
    for (ObjectRef pet : hero->allMinions) {
        SceneObject* p = pet.get();
        auto* m = p && p->activeSelf() ? p->get<Minion>() : nullptr;
        if (SceneObject* sh = m ? m->shieldEffect.get() : nullptr) sh->setActive(on);
    }
}

void MainSystem::CaughtByFarmer() {
    if (!finished_) ending = kFarmer;
}

void MainSystem::EatenBy(std::string rival) {
    if (finished_) return;
    ending = kRival;
    eatenBy = std::move(rival);
}

// The result panel says how the match ended, above the place and the gold.
void MainSystem::showEnding(ObjectRef panel) {
    // a lost match offers to show how it was lost; otherwise "Menu" takes that place, so the
    // buttons stack without a hole
    if (ObjectRef seeHow = findBelow(panel, "b_seeHow"); seeHow.exists() && ending == kTime) {
        if (ObjectRef menu = findBelow(panel, "b_toMainMenu"); menu.exists())
            menu->setLocalPosition(seeHow->localPosition());
        seeHow->setLocalPosition(kParkedUp);
    }
    ObjectRef label = findBelow(panel, "t_ending");
    if (!label.exists()) return;
    std::string text = ending >= 0 && ending < int(endingTexts.size()) ? endingTexts[size_t(ending)] : "";
    if (size_t at = text.find("{name}"); at != std::string::npos) {
        std::string who = eatenBy.find_first_not_of(' ') == std::string::npos ? "?" : eatenBy;
        text.replace(at, 6, who);
    }
    setText(label, text);
}

// ----- [SECTION] helpers

ObjectRef MainSystem::cloneOnGui(ObjectRef templ, const char* name) {
    ObjectRef gui = world().find("GUI");
    if (!gui.exists() || !templ.exists()) {
        missing(gui.exists() ? name : "GUI");
        return {};
    }
    ObjectRef c = world().clone(templ, gui->position(), templ->rotation(), gui);
    if (SceneObject* o = c.get()) {
        o->setLocalRotation(kNoRotation);
        o->setName(name);
        o->setActive(true);
    }
    return c;
}

ObjectRef MainSystem::cloneOnCamera(ObjectRef templ, quat rot, const char* name, bool zeroLocalPosition) {
    ObjectRef cam = world().mainCamera();
    if (!cam.exists() || !templ.exists()) {
        missing(cam.exists() ? name : "MainCamera");
        return {};
    }
    ObjectRef c = world().clone(templ, cam->position(), rot, cam);
    if (SceneObject* o = c.get()) {
        o->setActive(true);
        o->setLocalRotation(kNoRotation);
        if (zeroLocalPosition) o->setLocalPosition(vec3(0));
        o->setName(name);
    }
    return c;
}

void MainSystem::missing(const std::string& what) {
    if (std::find(logged_.begin(), logged_.end(), what) != logged_.end()) return;
    logged_.push_back(what);
    logError("MainSystem: no " + what + " in the scene");
}

}  // namespace pp
