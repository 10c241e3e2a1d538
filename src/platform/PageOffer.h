#pragma once
// What a browser offers around the game: installing it on the home screen (its own prompt, or
// on a phone whose browser has none, the steps to do it by hand) and whether it keeps the game's
// storage when short of space. A desktop or headless run offers none of it.
namespace pp::platform {

struct PageOffer {
    bool installPrompt = false;   // the browser's install prompt can be opened now
    bool homeScreenHint = false;  // no prompt, but Share -> Add to Home Screen installs it
    int storageKept = -1;         // 1 kept for good, 0 may be cleared, -1 not known (or not asked)
};

PageOffer pageOffer();
// Opens the browser's install prompt (nothing without one).
void askToInstall();

}  // namespace pp::platform
