/*
 * Turns a fixed table of colour choices into looks, and the looks into template objects that hold
 * a figure and perhaps an accessory. Each table row passes through withAccessory(), which picks
 * mesh names and accessory colours; the finished list is made once and shared.
 * buildSkinCatalogue() walks that list in order, so a row's position is also the number in the
 * object's name and its place in the collector's list.
 */
#include "scenes/SkinCatalogue.h"

#include <string>

#include "scene/Animation.h"
#include "scene/MeshRenderer.h"
#include "scenes/Meshes.h"
#include "scenes/Palette.h"
#include "scenes/Prefabs.h"
#include "services/SkinCollector.h"

namespace pp::scenes {

namespace {

// Dog comes first, and so does None below, so an entry filled with zeros is still a valid dog
// without an accessory.
enum class Figure { Dog, Cat, Fox, Bunny, Bear };
enum class Accessory { None, Cap, Bow, Glasses, TopHat, Headphones, Flower, Scarf, PartyHat, Horn, Halo, Propeller };

// One skin as written in the table, before mesh names are chosen; colours are 0xRRGGBB. Beyond the
// figure, the backpack colour also reaches eight of the eleven accessories, the trim just the cap
// and the scarf.
struct Entry {
    Figure figure;
    uint32_t body, backpack, trim;
    Accessory accessory;
};

const char* figureMesh(Figure f) {
    switch (f) {
        case Figure::Dog:
            return "dog";
        case Figure::Cat:
            return "cat";
        case Figure::Fox:
            return "fox";
        case Figure::Bunny:
            return "bunny";
        case Figure::Bear:
            return "bear";
    }
    // Reached only by a value outside the enumerators; without it the function could end with no
    // return, which is undefined behaviour.
    return "dog";
}

// An accessory's mesh and colours: most take the skin's backpack colour so the leader's look
// holds together; a few keep their own (gold halo, dark lenses).
SkinLook withAccessory(const Entry& e) {
    using namespace palette;
    // Filled by position, not by name: reordering SkinLook's fields would mean reordering these
    // values too. None keeps the last three as they stand.
    SkinLook l{figureMesh(e.figure), e.body, e.backpack, e.trim, "", 0, 0};
    // Captures l by reference, so each case below changes the look that is returned. Row 1, a cat
    // with a green backpack and blue trim, gets a green cap with blue detail.
    auto set = [&](const char* mesh, uint32_t main, uint32_t detail) {
        l.accessory = mesh;
        l.accessoryMain = main;
        l.accessoryDetail = detail;
    };
    // Flower, Horn and Halo ignore the entry's colours; Glasses and TopHat put the backpack colour
    // on the detail instead of the main part. Row 3, for instance, gets kInk glasses with kTeal
    // detail.
    switch (e.accessory) {
        case Accessory::None:
            break;
        case Accessory::Cap:
            set("acc_cap", e.backpack, e.trim);
            break;
        case Accessory::Bow:
            set("acc_bow", e.backpack, kGold);
            break;
        case Accessory::Glasses:
            set("acc_glasses", kInk, e.backpack);
            break;
        case Accessory::TopHat:
            set("acc_tophat", kCharcoal, e.backpack);
            break;
        case Accessory::Headphones:
            set("acc_headphones", e.backpack, kCharcoal);
            break;
        case Accessory::Flower:
            set("acc_flower", kPink, kGold);
            break;
        case Accessory::Scarf:
            set("acc_scarf", e.backpack, e.trim);
            break;
        case Accessory::PartyHat:
            set("acc_partyhat", e.backpack, kGold);
            break;
        case Accessory::Horn:
            set("acc_horn", kGold, kWhite);
            break;
        case Accessory::Halo:
            set("acc_halo", kGold, kGold);
            break;
        case Accessory::Propeller:
            set("acc_propeller", e.backpack, kRed);
            break;
    }
    return l;
}

}  // namespace

// The row number is the skin's index, so inserting or reordering rows renumbers skins. Figures
// repeat every five rows and accessories every ten: row 13 is a bunny (13 % 5 = 3) with glasses
// (13 % 10 = 3). The array is sized by kSkinCount: too many rows will not compile, while too few
// leave black dogs without an accessory at the end.
const std::vector<SkinLook>& skinLooks() {
    using namespace palette;
    // Body, backpack and trim chosen so that any two skins differ clearly in body or backpack
    // colour (pets show only those); the figure and the accessory set the leaders apart further.
    static const Entry kEntries[kSkinCount] = {
        {Figure::Dog, kOrange, kRed, kCream, Accessory::None},                // 0
        {Figure::Cat, kPurple, kGreen, kBlue, Accessory::Cap},                // 1
        {Figure::Fox, kSky, kPurple, kBlue, Accessory::Bow},                  // 2
        {Figure::Bunny, kLime, kTeal, kPurple, Accessory::Glasses},           // 3
        {Figure::Bear, kPurple, kHotPink, kLime, Accessory::TopHat},          // 4
        {Figure::Dog, kCharcoal, kSky, kLime, Accessory::Flower},             // 5
        {Figure::Cat, kSky, kGold, kTangerine, Accessory::Scarf},             // 6
        {Figure::Fox, kLime, kPurple, kGold, Accessory::PartyHat},            // 7
        {Figure::Bunny, kRed, kLime, kHotPink, Accessory::Horn},              // 8
        {Figure::Bear, kRed, kBlue, kHotPink, Accessory::Halo},               // 9
        {Figure::Dog, kGreen, kHotPink, kPurple, Accessory::None},            // 10
        {Figure::Cat, kLilac, kRed, kPurple, Accessory::Cap},                 // 11
        {Figure::Fox, kGreen, kChocolate, kLime, Accessory::Bow},             // 12
        {Figure::Bunny, kPurple, kSky, kTangerine, Accessory::Glasses},       // 13
        {Figure::Bear, kPink, kCharcoal, kSky, Accessory::TopHat},            // 14
        {Figure::Dog, kSky, kTeal, kPurple, Accessory::Flower},               // 15
        {Figure::Cat, kGold, kMint, kLime, Accessory::Scarf},                 // 16
        {Figure::Fox, kCharcoal, kHotPink, kTangerine, Accessory::PartyHat},  // 17
        {Figure::Bunny, kLime, kGold, kRed, Accessory::Horn},                 // 18
        {Figure::Bear, kCharcoal, kLime, kSky, Accessory::Halo},              // 19
        {Figure::Dog, kChocolate, kPurple, kGreen, Accessory::None},          // 20
        {Figure::Cat, kPink, kGold, kGreen, Accessory::Cap},                  // 21
        {Figure::Fox, kOrange, kWhite, kBlue, Accessory::Bow},                // 22
        {Figure::Bunny, kGold, kCharcoal, kRed, Accessory::Glasses},          // 23
        {Figure::Bear, kWhite, kLilac, kOrange, Accessory::TopHat},           // 24
        {Figure::Dog, kHotPink, kWhite, kRed, Accessory::Flower},             // 25
        {Figure::Cat, kCream, kOrange, kPurple, Accessory::Scarf},            // 26
        {Figure::Fox, kGold, kPurple, kBlue, Accessory::PartyHat},            // 27
        {Figure::Bunny, kGreen, kSky, kTangerine, Accessory::Horn},           // 28
        {Figure::Bear, kBlue, kCream, kMint, Accessory::Halo},                // 29
        {Figure::Dog, kWhite, kGreen, kGold, Accessory::None},                // 30
        {Figure::Cat, kBlue, kCharcoal, kPurple, Accessory::Cap},             // 31
        {Figure::Fox, kTeal, kCream, kSky, Accessory::Bow},                   // 32
        {Figure::Bunny, kMint, kRed, kTangerine, Accessory::Glasses},         // 33
        {Figure::Bear, kRed, kSky, kGreen, Accessory::TopHat},                // 34
        {Figure::Dog, kChocolate, kTeal, kHotPink, Accessory::Flower},        // 35
        {Figure::Cat, kWhite, kHotPink, kSky, Accessory::Scarf},              // 36
        {Figure::Fox, kLilac, kPurple, kRed, Accessory::PartyHat},            // 37
        {Figure::Bunny, kHotPink, kTangerine, kRed, Accessory::Horn},         // 38
        {Figure::Bear, kMint, kLime, kPurple, Accessory::Halo},               // 39
        {Figure::Dog, kChocolate, kLilac, kBlue, Accessory::None},            // 40
        {Figure::Cat, kMint, kCharcoal, kBlue, Accessory::Cap},               // 41
        {Figure::Fox, kBlue, kLime, kTangerine, Accessory::Bow},              // 42
        {Figure::Bunny, kTangerine, kHotPink, kPurple, Accessory::Glasses},   // 43
        {Figure::Bear, kLilac, kChocolate, kTangerine, Accessory::TopHat},    // 44
    };
    // Converted on the first call and kept until the program ends, so the returned reference stays
    // valid and the conversion is not repeated.
    static const std::vector<SkinLook> looks = [] {
        std::vector<SkinLook> v;
        for (const Entry& e : kEntries) v.push_back(withAccessory(e));
        return v;
    }();
    return looks;
}

ObjectRef buildSkinCatalogue(SceneBuilder& b, ObjectRef templates) {
    std::vector<ObjectRef> skins;
    int i = 0;
    for (const SkinLook& look : skinLooks()) {
        ObjectBuilder skin = b.object("skin" + std::to_string(i++), templates);
        skin.add<Animation>();  // worn by a leader, the figure and its accessory waddle as one while it walks
        skin.child("Cube", [&](ObjectBuilder& cube) {
            cube.add<MeshRenderer>([&](MeshRenderer& r) {
                r.mesh = look.figure;
                r.skinned = true;
                // Palette colours fit in 24 bits, so the cast to int keeps their value; rgb() adds
                // full opacity by default. The eyes are kInk whatever the entry says.
                r.materials = {Material{"body", rgb(int(look.body))}, Material{"backpack", rgb(int(look.backpack))},
                               Material{"trim", rgb(int(look.trim))}, Material{"eyes", rgb(int(palette::kInk))}};
                meshBounds(look.figure, r.boundsCenter, r.boundsSize);
            });
        });
        // Tests the first character of the name, so the pointer itself must never be null; a name
        // with no characters gives no accessory child.
        if (*look.accessory) {
            skin.child("accessory", [&](ObjectBuilder& acc) {
                acc.add<MeshRenderer>([&](MeshRenderer& r) {
                    r.mesh = look.accessory;
                    r.materials = {Material{"main", rgb(int(look.accessoryMain))},
                                   Material{"detail", rgb(int(look.accessoryDetail))}};
                    meshBounds(look.accessory, r.boundsCenter, r.boundsSize);
                });
            });
        }
        skins.push_back(skin.ref());
    }
    // Made after the loop, when the list is complete. The skins hang under templates, not under
    // this holder, so its place at y = -500 does not move them.
    ObjectBuilder holder = b.object("SkinCollector").at({0, -500, 0});
    holder.add<SkinCollector>([&](SkinCollector& s) { s.skins = skins; });
    return holder.ref();
}

}  // namespace pp::scenes
