#pragma once
// The menu controller on "GUI": gold and best-crowd display, nickname, informers, the set-up of
// a fresh profile, the weekly-gift page on a new day, button presses and every menu command
// (pages, match start, sound, links, skins, upgrades, gifts and achievements).
// Its definition is split by job: MainMenu.cpp (start-up, the frame) and MainMenuPresses, -Pages,
// -Gold, -Skins, -Upgrades, -Gifts and -Reveal.cpp; MenuObjects.h holds the helpers they share.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/World.h"

namespace pp {

class InputField;

class MainMenu : public ComponentOf<MainMenu> {
public:
    static constexpr const char* kName = "MainMenu";
    static void messages(MessageTable& t) {
        t.on("SetGold", &MainMenu::SetGold);
        t.on("GoldEffect", &MainMenu::GoldEffect);
    }
    void fields(FieldVisitor& v) override {
        v("timer", timer)("btnName", btnName)("ShowedSkn", ShowedSkn)("showSkin", showSkin)("goldEffect", goldEffect)(
            "skinEffect", skinEffect)("timers", timers)("socialUrl", socialUrl)("videoUrl", videoUrl)(
            "soundOnIcon", soundOnIcon)("soundOffIcon", soundOffIcon)("buyEffect", buyEffect)(
            "revealTimer", revealTimer)("goldEffectCoins", goldEffectCoins);
    }

    float timer = -9999;   // click delay: a command is pending while it lies in (-100, 0) after the decrement
    ObjectRef btnName;     // the object pressed last; its name selects the command
    int ShowedSkn = 0;     // 1 once the skin page was opened in this visit
    int showSkin = 0;      // skin index browsed on the skin page
    ObjectRef goldEffect;  // cloned whenever gold is granted
    ObjectRef skinEffect;  // cloned whenever a gift grants a skin
    float timers = 0;      // scaled seconds since the menu scene started
    // Addresses the link buttons open (settings of the build).
    std::string socialUrl;  // "b_inst", "b_instagram": social page
    std::string videoUrl;   // "b_vk": video page
    // The sound switch's sprites, sound on and off (settings of the scene; empty: the sprite stays).
    std::string soundOnIcon, soundOffIcon;
    ObjectRef buyEffect;      // cloned on what was just bought: a burst with its sound
    int goldEffectCoins = 0;  // coins in `goldEffect`: the gold counter counts up as they land
    float revealTimer = 0;    // seconds left of a weekly gift's reveal; the page moves on at 0
    static constexpr float kRevealTime = 2.2f;

    void onCreate() override;
    void onUpdate() override;

    // Runs the command of the button pressed last (`btnName`), then refreshes the informers.
    void ButtonClicked();
    // One row per button the menu answers: its object name, what a press does, and the number
    // the action is given (an upgrade, a gift day, a kind of rewarded ad).
    struct Command {
        std::string button;
        void (*run)(MainMenu& menu, ObjectRef pressed, int arg);
        int arg = 0;
    };
    static const std::vector<Command>& commands();
    void DownPanelReset();
    // Adds gd (any sign) to the gold, saturating at the 32-bit range, and refreshes "t_coins".
    void SetGold(int gd);
    void GoldEffect();
    void informerUpdate();
    void StartSetting();
    // Raises upgrade `skill` (1..4) by one level and refreshes the level labels.
    void SkillSet(int skill);
    // Moves the browse index by skn and redraws the skin page.
    void SkinShow(int skn);
    // Redraws the worn skin on the home page.
    void StartSkin();

    // Gold price of skin i.
    static int skinPrice(int i);
    static constexpr float kCameraY = 3.86f;
    static constexpr float kCameraZ = -10.0f;

private:
    void pressDetection();
    // Escape (a phone's back button): closes the open pop-up, else returns to the home page.
    void goBack();
    void syncNickname();
    static std::string storedName(const InputField& f);
    void refreshLevelLabels();
    void openPage(ObjectRef tab, float x);
    void returnBrowseIndex();
    void openSkinPage(ObjectRef tab);
    void startMatch();
    void declineCrowd(ObjectRef pressed);
    void soundSwitch(ObjectRef pressed);
    void showSoundState(ObjectRef button);
    void socialOffer(ObjectRef pressed);
    // The browsed skin's model on "skinPlace", and the buy panel over a skin not owned yet.
    void showBrowsedModel(ObjectRef place);
    void showBuyPanel();
    void selectSkin();
    void buySkin();
    void buyUpgrade(ObjectRef button, int k);
    void dailyGift(ObjectRef pressed);
    void weeklyStep(ObjectRef pressed, int step);
    void giveSkin(int m, const std::string& buttonName);
    // What a weekly gift gave, shown on the gift page until the reveal ends.
    void revealSkin(int m);
    void revealGold(int amount);
    void revealStep();
    void endReveal();
    void showNewBadge();
    // The gold counter: shown at once, or counted up as a burst's coins land.
    void showGoldAtStart();
    void flushGold();
    void greetGold();
    void cloneEffect(ObjectRef templ, vec3 position);
    void showGain(int amount);
    void gainStep();
    // Full colour and `caption`, or muted with "Need N more" in its "needLabel"; true when the gold reaches.
    bool showAffordable(ObjectRef button, const char* caption, int64_t price);
    void showUpgradeButtons();
    void showNameLimit(const InputField& field);
    int skinCount() const;

    std::string needTemplate_;  // the "need more gold" caption as translated, "#" for the number
    bool editingName_ = false;  // Escape that ends typing the nickname goes no further
    bool warnedInput_ = false;  // the missing name input is reported once, not every frame
    int arriving_ = 0;          // gold given in this step, still to be told to the counter
    int arrivingCoins_ = 0;     // ... and the coins of the bursts that bring it
    int greetGold_ = 0;         // gold earned since the menu was last seen, shown arriving at the first frame
    float gainTimer_ = 0;       // seconds left of the "+N" under the gold counter
    static constexpr float kGainTime = 2.0f, kGainFade = 0.6f;
    int upgradesShownFor_ = -1;  // the gold the upgrade buttons last showed their state for
    std::string fieldSeen_;      // the name field's text when last synced: only a change of it is the player's
};

}  // namespace pp
