/*
 * Holds colours as compile-time integers with red in bits 16 to 23, green in 8 to 15 and blue in 0
 * to 7. There is no alpha byte, so the code that unpacks a value supplies the opacity. The groups
 * follow use, yet some constants are shared across them, so changing one can recolour several
 * things at once.
 */
#pragma once
// The game's one palette: bright, saturated colours as 0xRRGGBB, shared by meshes, skins and
// scenery so that every screen reads as one world.
#include <cstdint>

namespace pp::palette {

// skins and pets
inline constexpr uint32_t kWhite = 0xfafafa;
inline constexpr uint32_t kCream = 0xffe7b3;
// Shared by skin bodies, backpacks and trims, by several accessories and by the trim of the skin
// stand.
inline constexpr uint32_t kGold = 0xffc21a;
inline constexpr uint32_t kOrange = 0xff8a1f;
inline constexpr uint32_t kTangerine = 0xff5a1f;
// Also colours the bush's berries and the propeller's detail, not skins alone.
inline constexpr uint32_t kRed = 0xe8252a;
inline constexpr uint32_t kPink = 0xff6fae;
inline constexpr uint32_t kHotPink = 0xf0187a;
inline constexpr uint32_t kLilac = 0xc08cff;
inline constexpr uint32_t kPurple = 0x7b2ff2;
inline constexpr uint32_t kBlue = 0x2f6dff;
inline constexpr uint32_t kSky = 0x38c6ff;
inline constexpr uint32_t kTeal = 0x14c3a4;
inline constexpr uint32_t kMint = 0x8ff0b4;
inline constexpr uint32_t kLime = 0x9be22b;
inline constexpr uint32_t kGreen = 0x2fb347;
inline constexpr uint32_t kBrown = 0x9a5b32;
inline constexpr uint32_t kChocolate = 0x5a3320;
inline constexpr uint32_t kGrey = 0x9aa3ad;
inline constexpr uint32_t kCharcoal = 0x33363d;
inline constexpr uint32_t kInk = 0x1b1b22;  // eyes and noses

// the field
inline constexpr uint32_t kGrassA = 0x7bd23f;
// Each channel is a little lower than in kGrassA (108, 196, 54 against 123, 210, 63), so the
// stripe reads as a darker band of the same green.
inline constexpr uint32_t kGrassB = 0x6cc436;
inline constexpr uint32_t kGrassTuft = 0x4fae2a;
inline constexpr uint32_t kDirt = 0xb9814f;
inline constexpr uint32_t kSoil = 0x6b3f22;
inline constexpr uint32_t kSoilRidge = 0x8a5530;
inline constexpr uint32_t kWood = 0xc07a3c;
inline constexpr uint32_t kWoodDark = 0x8a4f23;
inline constexpr uint32_t kFenceWhite = 0xfff8ec;
// Used for the leaves of trees, carrots, cabbages and apples, and for the bush's lighter leaves,
// where kLeafDark is the main tone.
inline constexpr uint32_t kLeaf = 0x35b83c;
inline constexpr uint32_t kLeafDark = 0x1f8f3a;
inline constexpr uint32_t kLeafLight = 0x8bdc3c;
inline constexpr uint32_t kBark = 0x7a4a26;
inline constexpr uint32_t kStone = 0xa7afba;
inline constexpr uint32_t kStoneDark = 0x7d8794;
inline constexpr uint32_t kPetalPink = 0xff5fa8;
inline constexpr uint32_t kPetalYellow = 0xffe03a;

// food and pickups
inline constexpr uint32_t kCarrot = 0xff7a12;
inline constexpr uint32_t kCabbage = 0x9be04a;
inline constexpr uint32_t kApple = 0xf0262e;
inline constexpr uint32_t kSpeed = 0xffd400;
inline constexpr uint32_t kSpeedEdge = 0xff7b00;
inline constexpr uint32_t kShield = 0x2fa8ff;
inline constexpr uint32_t kShieldEdge = 0xf2fbff;
inline constexpr uint32_t kCrowd = 0xff3d7f;
inline constexpr uint32_t kCrowdEdge = 0xffffff;

// people and trophies
inline constexpr uint32_t kOveralls = 0x2456d8;
inline constexpr uint32_t kShirt = 0xe8352e;
inline constexpr uint32_t kSkinTone = 0xf6c08f;
inline constexpr uint32_t kStraw = 0xf4cc4a;
inline constexpr uint32_t kCrownGold = 0xffcc00;
inline constexpr uint32_t kGem = 0xe8173c;
inline constexpr uint32_t kHeroRing = 0xfff14a;
inline constexpr uint32_t kBotRing = 0xffffff;
inline constexpr uint32_t kBubble = 0x6fd8ff;

// menu and start-up
inline constexpr uint32_t kStandTop = 0xfff4d6;
inline constexpr uint32_t kStandSide = 0x7a5cff;

}  // namespace pp::palette
