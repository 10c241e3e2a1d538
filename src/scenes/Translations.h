#pragma once
// The texts players read in the start-up and menu scenes, in English (as built) and in the five
// languages a label switches to at creation. In a translation "*" breaks the line.
#include <string>

#include "scene/SceneBuilder.h"

namespace pp::scenes {

struct Phrase {
    std::string en, ru, ar, fr, pt, vi;
};

namespace phrase {
const Phrase& loading();
const Phrase& tagline();
const Phrase& play();
const Phrase& home();
const Phrase& skins();
const Phrase& upgrades();
const Phrase& speed();
const Phrase& startPets();
const Phrase& doublePets();
const Phrase& winBonus();
const Phrase& upgrade();
const Phrase& select();
const Phrase& buy();
const Phrase& selected();  // the worn skin's select button
const Phrase& needMore();  // an unaffordable buy button; "#" stands for the gold missing
const Phrase& buyHere();
const Phrase& newBadge();  // a skin gained and not yet selected
const Phrase& newSkin();   // a weekly gift's reveal of a skin
const Phrase& yourGift();  // ... and of gold
const Phrase& weeklyGifts();
const Phrase& skinGift();
const Phrase& achievements();
const Phrase& take();
const Phrase& info();
const Phrase& privacy();
const Phrase& privacyText();  // the privacy page: what the game keeps and that it sends nothing
const Phrase& close();
const Phrase& followUs();
const Phrase& videos();
const Phrase& install();         // the info page: the browser's install prompt
const Phrase& homeScreenHint();  // ... where the browser has none
const Phrase& storageKept();     // the browser keeps the game's storage for good
const Phrase& storageMayGo();    // ... or may clear it when short of space
const Phrase& rateQuestion();
const Phrase& rate();
const Phrase& later();
const Phrase& crowdOffer();
const Phrase& watchVideo();
const Phrase& noThanks();
const Phrase& dailyGift();
const Phrase& freeGold();
const Phrase& followForGold();
const Phrase& best();   // the best crowd in the top bar
const Phrase& sound();  // one-word captions of the icon buttons
const Phrase& awards();
const Phrase& nameLimit();  // the nickname field is full; "#" stands for its limit
// the match's interface
const Phrase& tutorial();
const Phrase& extraTimeSign();
const Phrase& halfTimeIn();
const Phrase& halfTimeTap();
const Phrase& secondHalfOffer();
const Phrase& matchOver();
const Phrase& extraTimeOffer();
const Phrase& doubleGold();
const Phrase& toMenu();
// how a match ended ("{name}" stands for the rival's name)
const Phrase& endedByTime();
const Phrase& endedByFarmer();
const Phrase& endedByRival();
// the hero's name on the rank board while the player has none
const Phrase& you();
// the match's pause panel
const Phrase& paused();
const Phrase& resume();
const Phrase& seeHow();  // the result panel of a lost match
const Phrase& replay();  // the caption over its replay
const Phrase& tapToGoBack();
// "Day 3" and its translations.
Phrase day(int n);
// "25 pets" and its translations, each in the plural form its language gives the count.
Phrase pets(int n);
}  // namespace phrase

// The phrase in a language ("en", "ru", ...), line breaks made; English where it has none.
std::string inLanguage(const Phrase& p, const std::string& language);

// Gives the label object a `translateLanguages` with the phrase's translations.
ObjectBuilder& translated(ObjectBuilder& label, const Phrase& p);

}  // namespace pp::scenes
