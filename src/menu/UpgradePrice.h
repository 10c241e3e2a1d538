#pragma once
// The price label under an upgrade button (child "T_COST"): shows what the next level of the
// upgrade named by `prefsName` costs. The buy command reads the price back from this text.
#include <cstdint>
#include <string>

#include "scene/World.h"

namespace pp {

class UpgradePrice : public ComponentOf<UpgradePrice> {
public:
    static constexpr const char* kName = "UpgradePrice";
    static void messages(MessageTable& t) { t.on("Start", &UpgradePrice::Start); }
    void fields(FieldVisitor& v) override { v("prefsName", prefsName); }

    std::string prefsName;  // the level key this label prices: "skill1" .. "skill4"

    void onStart() override { Start(); }
    // Rewrites the label from the stored level.
    void Start();

    // 1200 doubled (level - 1) times; 1200 for levels 0 and 1. Exact in 64 bits as long as it
    // fits, saturated at INT64_MAX beyond.
    static int64_t price(int level);
    // The price the game shows and charges: the 32-bit profile cannot hold more gold than
    // INT32_MAX, so from level 22 on the price saturates there and stays out of reach.
    static int shownPrice(int level);
    // A shown price this high is the saturated one: no amount of gold pays it.
    static constexpr int64_t kOutOfReach = INT32_MAX;
};

}  // namespace pp
