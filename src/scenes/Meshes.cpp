/*
 * Builds the game's meshes by passing one list through three art builders in turn, and answers two
 * questions about a mesh by its name. Its palette materials come from a fixed table of slot names
 * and colours, converted to float colours on each call. Its bounds come from a map filled on the
 * first request by building every mesh once more and keeping only the boxes.
 */
#include "scenes/Meshes.h"

#include <unordered_map>
#include <utility>

#include "scenes/Palette.h"
#include "scenes/art/Art.h"

namespace pp::scenes {

std::vector<render::MeshData> buildMeshes() {
    art::Meshes out;
    out.reserve(64);
    art::buildCreatures(out);
    art::buildProps(out);
    art::buildScenery(out);
    return out;
}

namespace {

// Splits 0xRRGGBB into channels from 0 to 1, always opaque: 0x17753a gives 23/255, 117/255 and
// 58/255, about 0.09, 0.46 and 0.23.
Color hex(uint32_t c) {
    return Color{float((c >> 16) & 0xff) / 255.0f, float((c >> 8) & 0xff) / 255.0f, float(c & 0xff) / 255.0f, 1};
}

// The pointers are kept, not the text, so names here must outlive the table, as string literals
// do.
struct Look {
    const char* mesh;
    std::vector<std::pair<const char*, uint32_t>> slots;
};

const std::vector<Look>& looks() {
    using namespace palette;
    static const std::vector<Look> table = {
        {"ground", {{"grass", kGrassA}, {"grassStripe", kGrassB}, {"earth", kSoil}}},
        {"fence", {{"pickets", kFenceWhite}, {"rails", kWood}}},
        {"fence_z", {{"pickets", kFenceWhite}, {"rails", kWood}}},
        {"tree", {{"leaves", kLeaf}, {"bark", kBark}, {"leavesDark", kLeafDark}}},
        {"pine", {{"needles", kLeafDark}, {"bark", kBark}, {"needlesDark", 0x17753a}}},
        {"bush", {{"leaves", kLeafDark}, {"leavesLight", kLeaf}, {"berries", kRed}}},
        {"rock", {{"stone", kStone}, {"stoneDark", kStoneDark}}},
        {"flowers", {{"petals", kPetalPink}, {"stems", kLeafDark}, {"hearts", kPetalYellow}}},
        {"grass_patch", {{"grass", 0x5fbf2e}, {"tufts", kGrassTuft}}},
        {"dirt_patch", {{"dirt", kDirt}, {"pebbles", kStoneDark}}},
        {"garden_bed", {{"planks", kWood}, {"posts", kWoodDark}}},
        {"soil", {{"soil", kSoil}, {"ridges", kSoilRidge}, {"sprouts", kLeafLight}}},
        {"holder", {{"stake", kWoodDark}}},
        {"carrot", {{"carrot", kCarrot}, {"leaves", kLeaf}}},
        {"cabbage", {{"cabbage", kCabbage}, {"leaves", kLeaf}}},
        {"apple", {{"apple", kApple}, {"leaf", kLeaf}, {"stalk", kBark}}},
        {"boost_speedUp", {{"bolt", kSpeed}, {"rim", kSpeedEdge}, {"base", kSpeed}}},
        {"boost_shield", {{"shield", kShield}, {"rim", kShieldEdge}, {"base", kShield}}},
        {"boost_crowd", {{"paw", kCrowd}, {"rim", kCrowdEdge}, {"base", kCrowd}}},
        {"crown", {{"gold", kCrownGold}, {"gems", kGem}}},
        {"leader", {{"ring", kBotRing}}},
        {"farmer", {{"overalls", kOveralls}, {"shirt", kShirt}, {"skin", kSkinTone}, {"hat", kStraw}}},
        {"skin_stand", {{"top", kStandTop}, {"side", kStandSide}, {"trim", kGold}}},
        {"cube", {{"cube", kWhite}}},
    };
    return table;
}

}  // namespace

std::vector<Material> meshMaterials(const std::string& mesh) {
    // Comparing a std::string with a char pointer compares the text, not addresses. The first
    // matching row wins, so a second row of the same name would never be reached.
    for (const Look& l : looks())
        if (mesh == l.mesh) {
            std::vector<Material> out;
            for (auto& [name, colour] : l.slots) out.push_back(Material{name, hex(colour)});
            return out;
        }
    return {};
}

bool meshBounds(const std::string& mesh, vec3& center, vec3& size) {
    struct Box {
        vec3 center, size;
    };
    // Built by the first call, which pays for generating all the geometry; later calls only search
    // the map.
    static const std::unordered_map<std::string, Box> boxes = [] {
        std::unordered_map<std::string, Box> out;
        for (const render::MeshData& m : buildMeshes()) {
            vec3 lo(m.minX, m.minY, m.minZ), hi(m.maxX, m.maxY, m.maxZ);
            // For x from -1 to 3 the centre is 1 and the size 4. A repeated name would overwrite
            // the earlier box.
            out[m.name] = Box{(lo + hi) * 0.5f, hi - lo};
        }
        return out;
    }();
    auto it = boxes.find(mesh);
    if (it == boxes.end()) return false;
    center = it->second.center;
    size = it->second.size;
    return true;
}

}  // namespace pp::scenes
