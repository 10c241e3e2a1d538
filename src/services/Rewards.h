#pragma once
// The rewarded videos the game offers: the code the ads bridge remembers while one plays, and
// the heights the bridge puts "_MainSystem" at to hand the match controller its reward (the
// controller watches its own height). Both sides read them here.
namespace pp::reward {

enum Code : int {
    kExtraTime = 1,   // the end-of-time offer: the match goes on
    kDoubleGold = 2,  // the result panel's doubled gold
    kMenuGold = 3,    // the menu's video button: gold now
    kMenuCrowd = 4,   // the menu's crowd offer: pets in the next match
    kMatchCrowd = 5,  // the half-time offer: pets now
};

inline constexpr float kExtraTimeHeight = 1.0f;
inline constexpr float kDoubleGoldHeight = 5.0f;

}  // namespace pp::reward
