#pragma once
// A crowd leader: the player's hero ("Hero") or a computer leader (`bot`). Keeps the crowd size
// `countPet`, a fixed pool of pre-made pets that follows it, score that turns into pets, the
// steering (joystick or bot decisions), boost timers and the contact rules between crowds.
#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/Types.h"

namespace pp {

class Controll : public ComponentOf<Controll> {
public:
    static constexpr const char* kName = "Controll";
    static void messages(MessageTable& t) { t.on("SetColorPets", &Controll::SetColorPets); }
    // The object a leader's pets are kept under, named after the leader.
    static std::string petsHolderName(const std::string& leader) { return leader + "Main"; }

    ObjectRef minionPrabaf;             // pet template (carries a Minion)
    int maxMinions = 0;                 // the pool holds maxMinions - 1 pets
    std::string names;                  // display name
    std::string nameIfNone;             // the hero's name while the player has set none
    bool bot = false;                   // computer leader
    int score = 0;                      // progress toward the next pet
    int scoreAll = 0;                   // total score of the match (gold basis)
    ObjectRef JoystickBase;             // on-screen joystick base (hero)
    ObjectRef Stick;                    // its knob
    float speed = 0;                    // forward speed, units/s
    float speedBonus = 1;               // 1, or 1.5 during a speed boost
    float iSpeed = 0;                   // time left on a speed boost
    float iShield = 0;                  // time left on a shield; -999 marks it off
    int wohooCount = 0;                 // hero's cheer counter
    float voiceTimer = 0;               // bot taunt timer
    ObjectRef MainSystem;               // "_MainSystem"
    int countPet = 0;                   // the crowd size that counts
    float timer2 = 0;                   // bot decision timer
    int gradkaCount = 0;                // decisions spent on the same garden bed
    vec3 target{0};                     // bot steering target
    ObjectRef Hero;                     // the player's leader, for bots
    bool CreateMinionUpd = false;       // pool refill running
    int countPetTemp = 0;               // refill steps done
    ObjectRef countPetsBox;             // pet-count box above the head
    ObjectRef score_box;                // sprite tinted in the leader's colour
    ObjectRef text;                     // label showing countPet
    ObjectRef textName;                 // label showing names
    ObjectRef boostIco;                 // speed-boost icon (child of countPetsBox)
    ObjectRef shieldEffect;             // shield visual (child of countPetsBox)
    ObjectRef minionLoad;               // this leader's skinned pet template
    ObjectRef newPetEffect;             // shared effect where a pet comes into play
    ObjectRef killEffect;               // shared kill effect
    int countRank = 0;                  // bot strength rank
    int chanceDouble = 0;               // per cent chance of a second pet per gain
    Color colorPlayer{0, 0, 0, 0};      // colour for the standings
    bool StartedGame = false;           // walks forward only when set
    ObjectRef skinnn;                   // the worn skin's clone
    int skinIndex = -1;                 // which catalogue skin it is; -1 before the start
    std::vector<ObjectRef> allMinions;  // the pet pool
    int numMinion = 0;                  // pool cursor
    bool clonned = false;               // creation and start do nothing

    void fields(FieldVisitor& v) override {
        v("minionPrabaf", minionPrabaf)("maxMinions", maxMinions)("names", names)("nameIfNone", nameIfNone)("bot", bot)(
            "score", score)("scoreAll", scoreAll)("JoystickBase", JoystickBase)("Stick", Stick)("speed", speed)(
            "speedBonus", speedBonus)("iSpeed", iSpeed)("iShield", iShield)("wohooCount", wohooCount)(
            "voiceTimer", voiceTimer)("MainSystem", MainSystem)("countPet", countPet)("timer2", timer2)(
            "gradkaCount", gradkaCount)("target", target)("Hero", Hero)("CreateMinionUpd", CreateMinionUpd)(
            "countPetTemp", countPetTemp)("countPetsBox", countPetsBox)("score_box", score_box)("text", text)(
            "textName", textName)("boostIco", boostIco)("shieldEffect", shieldEffect)("minionLoad", minionLoad)(
            "newPetEffect", newPetEffect)("killEffect", killEffect)("countRank", countRank)(
            "chanceDouble", chanceDouble)("colorPlayer", colorPlayer)("StartedGame", StartedGame)("skinnn", skinnn)(
            "skinIndex", skinIndex)("allMinions", allMinions)("numMinion", numMinion)("clonned", clonned);
    }

    // hooks
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;
    void onContactBegin(const Contact& c) override;

    // pool and score
    void SetColorPets(Color c);
    void CreateStartedMinion();
    void CreateMinionMassive(int i);
    void StartCreateMinion();
    void CreateMinion();
    void SetScore(int amount);
    void MinusPet();
    void GetFood(ObjectRef food);

    // steering
    void Movement();
    void LookAtXZ(vec3 point, float rate);
    void BotCountSetting();

private:
    void botDecision(float dt);
    void obstacleProbe();
    float avoidanceAngle();
    void showNewPetEffect(ObjectRef pet);
    void showCount();
    int botSkin(int count);

    bool beaten_ = false;                 // beaten this frame; destroyed at its end
    int shownCount_ = -1;                 // the count the badge shows
    bool joystickMissingLogged_ = false;  // one log line, not one a frame
};

}  // namespace pp
