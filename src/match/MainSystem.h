#pragma once
// The match controller on "_MainSystem": the clock, the half-time hold with its crowd offer,
// the end-of-time extra-time offer, the result panel and gold, boost spawning, and the match's
// analytics events. It also reads the presses of every match panel's buttons.
#include <string>
#include <vector>

#include "scene/Parked.h"
#include "scene/World.h"

namespace pp {

class MainSystem : public ComponentOf<MainSystem> {
public:
    static constexpr const char* kName = "MainSystem";
    static void messages(MessageTable& t) {
        t.on("GameFinished", &MainSystem::GameFinished);
        // the ads bridge pays the half-time crowd reward through this (it may not include the match)
        t.on("GetRewardCrowd", &MainSystem::GetRewardCrowd);
        // who ended the match, sent just before "GameFinished"
        t.on("CaughtByFarmer", &MainSystem::CaughtByFarmer);
        t.on("EatenBy", &MainSystem::EatenBy);
        t.on("Pause", &MainSystem::Pause);
        t.on("Resume", &MainSystem::Resume);
    }
    void fields(FieldVisitor& v) override {
        v("halfTimeGo", halfTimeGo)("tapToContinue", tapToContinue)("rewardCrowdGame", rewardCrowdGame)(
            "EndLevel", EndLevel)("ExtraTime", ExtraTime)("Boots", Boots)("bootsTemplates", bootsTemplates)(
            "Effects", Effects)("boostTimer", boostTimer)("gameTimer", gameTimer)("halfTime", halfTime)(
            "timerMetrica", timerMetrica)("receiveGold", receiveGold)("timer", timer)("Hero", Hero)("t_timer", t_timer)(
            "stepGame", stepGame)("ht", ht)("ht2", ht2)("tutorBool", tutorBool)("continues", continues)(
            "endingTexts", endingTexts)("ending", ending)("eatenBy", eatenBy)("pausePanel", pausePanel)(
            "paused", paused)("resumeTimer", resumeTimer)("graceTimer", graceTimer);
    }

    // Panel templates (set on the scene object).
    ObjectRef halfTimeGo;                   // half-time warning; carries "t_timerHalf"
    ObjectRef tapToContinue;                // shown while half-time holds the match
    ObjectRef rewardCrowdGame;              // crowd offer: "b_crowd", "b_nocrowd"
    ObjectRef EndLevel;                     // result panel: "t_yourCoins", "b_receivex2", "b_toMainMenu"
    ObjectRef ExtraTime;                    // extra-time offer: "b_getit", "b_nothx", ring "circleGI"
    std::vector<ObjectRef> Boots;           // boost icons; [0] shown during a speed boost
    std::vector<ObjectRef> bootsTemplates;  // boost pickups spawned on the "ItemRespawn" points
    std::vector<ObjectRef> Effects;         // [0] pet death effect, [1] pet respawn effect

    float boostTimer = 0;    // until the next boost spawn
    float gameTimer = 120;   // the match clock, counting down; its set value is the match length
    float halfTime = 0;      // gameTimer * 0.5 at start
    float timerMetrica = 0;  // elapsed scaled match time for analytics
    int receiveGold = 0;     // gold earned by this match
    float timer = 0;         // extra-time countdown and its markers (1, kOfferPending, kTimerIdle, -1)
    ObjectRef Hero;
    ObjectRef t_timer;  // the clock's 3D text
    // The match's states; the numbers are what a dump shows.
    enum Step : int { kFirstHalf = 0, kSecondHalf = 1, kInExtraTime = 2, kFinished = 3 };
    enum HalfTime : int { kHalfTimeAhead = 0, kHalfTimeWarned = 1, kHalfTimeHeld = 2 };
    enum CrowdOffer : int { kOfferNotShown = 0, kOfferShown = 1, kOfferSettled = 2 };
    Step stepGame = kFirstHalf;
    HalfTime ht = kHalfTimeAhead;     // the half-time warning, then the hold
    CrowdOffer ht2 = kOfferNotShown;  // the half-time crowd offer
    int tutorBool = 0;                // 1 once the first press set the hero moving
    int continues = 0;                // 1 once extra time was bought

    // How the match ended, shown on the result panel's "t_ending": the texts for time, a farmer
    // and a rival ("{name}" in the last stands for the rival's name), set by the scene.
    enum Ending { kTime = 0, kFarmer = 1, kRival = 2 };
    std::vector<std::string> endingTexts;
    int ending = kTime;
    std::string eatenBy;
    vec3 caughtBy{0};  // the post of the farmer that caught the hero

    // Pause: its button "b_pause", Escape or P, or the window losing focus hold the match under
    // the panel "pausePanel" ("b_resume", "b_toMainMenu"); resuming counts three seconds down on
    // "t_resumeCount" first. Never while a video or an offer is on screen.
    ObjectRef pausePanel;  // template
    enum PauseState : int { kRunning = 0, kPaused = 1, kCountingDown = 2 };
    PauseState paused = kRunning;  // counting down: to the restart
    float resumeTimer = 0;         // seconds of the count-down left (unscaled)
    static constexpr float kResumeCount = 3;
    // After the count-down the hero cannot be beaten or lose pets for a moment, shown by its
    // shield: a rival already on it when the player paused does not win the instant play resumes.
    float graceTimer = 0;  // seconds of that grace left (scaled)
    static constexpr float kGrace = 1.5f;
    bool heroInGrace() const { return graceTimer > 0; }

    void onStart() override;
    void onUpdate() override;

    void TimeConvert();
    void GameFinished();
    void Reward2x();
    void GetRewardCrowd();
    void GetFood(ObjectRef food);
    void CaughtByFarmer();
    void EatenBy(std::string rival);
    void Pause();
    void Resume();
    bool canPause() const;
    bool extraTimeOfferUp() const;

    // The marker meaning "extra-time offer not made yet".
    static constexpr float kOfferPending = 5.113f;
    // Boosts spawn on the first this many "ItemRespawn" points (the scene makes as many).
    static constexpr int kBoostPoints = 34;
    // The countdown's marker for "no extra-time count running": it never runs out in a match.
    static constexpr float kTimerIdle = 9999.0f;

private:
    void pointerPress();
    void startHero();
    void halfTimeStep();
    void endOfTimeStep();
    void spawnBoost();
    void settleCrowdOffer();
    void showEnding(ObjectRef panel);
    void pauseStep();
    void startGrace();
    void graceStep();
    void setHeroPetShields(bool on);
    void hideHintUnderPause(bool hide);
    ObjectRef cloneOnGui(ObjectRef templ, const char* name);
    ObjectRef cloneOnCamera(ObjectRef templ, quat rot, const char* name, bool zeroLocalPosition);
    void missing(const std::string& what);  // one log line per missing thing

    bool finished_ = false;            // GameFinished has run for this match
    bool pausePressed_ = false;        // this frame's press was on the pause button
    bool focused_ = false;             // the window had the keyboard last frame (a window never focused loses nothing)
    bool leaving_ = false;             // "Menu" was pressed: the match goes at the end of this frame
    ObjectRef hiddenHint_;             // the first-press hint, hidden while the pause panel covers its place
    std::vector<std::string> logged_;  // missing things already logged
};

}  // namespace pp
