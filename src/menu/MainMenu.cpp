// The menu's start-up, the set-up of a fresh profile and the per-frame step.
#include "menu/MainMenu.h"

#include <cmath>

#include "base/Log.h"
#include "menu/MenuObjects.h"
#include "menu/WeekReward.h"
#include "platform/Device.h"
#include "platform/input/Utf8.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/InputField.h"
#include "scene/TextMesh.h"

namespace pp {

using namespace menuui;

void MainMenu::onCreate() {
    ObjectRef ads = world().find("ADS");
    if (ads.exists()) world().send(ads, "HideBanner");

    showSkin = profile().getInt(keys::showSkin);
    timer = -9999;

    if (profile().getInt(keys::instBtn) != 0) {
        ObjectRef inst = world().find("b_instagram");
        if (inst.exists()) world().destroy(inst);
    }

    // a new day of the month opens the weekly-gift page, once a match has been started
    if (device::dayOfMonth() != profile().getInt(keys::newDay) && profile().getInt(keys::weeklyStart) == 1)
        placeCamera(400);

    if (profile().getInt(keys::firstStart) == 0) StartSetting();
    if (int stored = profile().getInt(keys::weekDay); WeekReward::currentStep() != stored) {
        logInfo("MainMenu: stored \"weekDay\" " + std::to_string(stored) + " is no step of the ladder; back to step 1");
        profile().setInt(keys::weekDay, 1);
    }

    informerUpdate();
    refreshLevelLabels();
    showSoundState(world().find("b_sound"));

    ObjectRef input = need("InputField");
    if (input.exists()) {
        if (auto* f = input->get<InputField>()) {
            f->text = storedName(*f);
            fieldSeen_ = f->text;
        } else
            logError("MainMenu: \"InputField\" has no text input");
    }

    setText("t_score", std::to_string(profile().getInt(keys::maxPet)));
    showGoldAtStart();
    StartSkin();
}

void MainMenu::StartSetting() {
    ProfileStore& p = profile();
    ProfileBatch batch(p);  // the mark and what it marks are stored together
    p.setInt(keys::giftDay, 999);
    destroyNamed("b_video");  // no video offer in the first visit
    ObjectRef inst = world().find("b_instagram");
    if (inst.exists()) world().destroy(inst);
    moveUp("b_daily", 0.72f);

    p.setString(keys::Nickname, "Player" + std::to_string(world().random().range(1321, 7542)));

    p.setInt(keys::newDay, 999);
    p.setInt(keys::weekDay, 1);
    p.setInt(keys::firstStart, 1);
    p.setInt(keys::gold, 3950);
    p.setInt(keys::skill1, 1);
    p.setInt(keys::skill2, 1);
    p.setInt(keys::skill3, 1);
    p.setInt(keys::skill4, 1);
    p.setInt(keys::skin0, 1);
    p.setInt(keys::instBtn, 0);
}

// ---------------------------------------------------------------- per frame

void MainMenu::onUpdate() {
    greetGold();
    flushGold();  // gold given by messages since the last frame
    gainStep();
    // the gold changed (a buy, a reward, a message): the upgrade buttons follow
    if (profile().getInt(keys::gold) != upgradesShownFor_) showUpgradeButtons();
    timers += world().time().deltaTime;
    syncNickname();
    pressDetection();
    if (world().input().cancelled && !editingName_) goBack();
    ObjectRef input = world().find("InputField");
    auto* field = input.exists() ? input->get<InputField>() : nullptr;
    editingName_ = field && field->focused;

    revealStep();

    timer -= world().time().deltaTime;
    if (timer < 0 && timer > -100) {
        timer = -999;
        ButtonClicked();
    }
}

void MainMenu::goBack() {
    ObjectRef offer = world().find("rewardCrowdUp");
    if (offer.exists() && offer->localPosition().y < 500) {  // shown: closed without a match
        offer->setLocalPosition(kHidden);
        return;
    }
    ObjectRef privacy = world().find("privacyPage");
    if (privacy.exists() && privacy->localPosition().y < 500) {  // shown
        privacy->setLocalPosition(kHidden);
        return;
    }
    ObjectRef rate = world().find("8.RateGame");
    if (rate.exists() && std::abs(rate->localPosition().x) < 350) {  // shown: answered "later"
        world().send(rate, "CancelAction");
        return;
    }
    ObjectRef cam = world().mainCamera();
    if (!cam.exists() || cam->position().x == 0) return;  // the home page: nothing to go back to
    openPage(need("b_playmode"), 0);
    returnBrowseIndex();
}

// The stored name as the field can hold it: its first code points up to the field's limit.
std::string MainMenu::storedName(const InputField& f) {
    std::string stored = profile().getString(keys::Nickname);
    return f.characterLimit > 0 ? utf8::prefix(stored, size_t(f.characterLimit)) : stored;
}

// A full name field says so under it while the player types.
void MainMenu::showNameLimit(const InputField& field) {
    ObjectRef label = world().find("t_nameLimit");
    if (auto* t = label.exists() ? label->get<TextMesh>() : nullptr) t->enabled = field.focused && field.atLimit;
}

void MainMenu::syncNickname() {
    ObjectRef input = world().find("InputField");
    InputField* f = input.exists() ? input->get<InputField>() : nullptr;
    if (!f) {
        if (!warnedInput_) logError("MainMenu: no \"InputField\" text input for the nickname");
        warnedInput_ = true;
        return;
    }
    showNameLimit(*f);
    const std::string stored = storedName(*f);
    if (f->text != fieldSeen_) {
        // the player typed: an emptied field is never stored, the previous name stays
        if (!f->text.empty() && f->text != stored) profile().setString(keys::Nickname, f->text);
        fieldSeen_ = f->text;
    } else if (!f->focused && f->text != stored) {
        // the name changed elsewhere (a restored profile, the console): the field follows, never the reverse
        f->text = stored;
        fieldSeen_ = stored;
    }
}

}  // namespace pp
