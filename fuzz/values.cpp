// Stored values of every key, then a match: whatever a profile holds (any 32-bit number under
// any of the game's keys, any nickname), a match starts, plays, ends and pays, and the menu
// shows the result, without a fault.
//
// Input: records of five bytes, a key (index into the table below) and its value (32-bit, little
// endian); the nickname's record is followed by a length byte and that many bytes of text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "match/MainSystem.h"
#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"

namespace {

const std::vector<std::string>& everyKey() {
    static const std::vector<std::string> all = [] {
        using namespace pp::keys;
        std::vector<std::string> k;
        for (std::string_view f : {gold, maxPet, numLvlPlayer, firstGame, firstStart, curSkin, showSkin, crowdBonus,
                                   weeklyStart, newDay, weekDay, giftDay, instBtn, ratetik, rateus, Nickname})
            k.emplace_back(f);
        for (int i = 0; i <= 5; ++i) k.push_back(composed(skill, i));
        for (int i = 0; i <= 24; ++i) k.push_back(composed(skin, i));
        for (int i = 0; i <= 10; ++i) k.push_back(composed(achi, i));
        k.push_back(dated(pp::device::shortDateText(), rewardedSuffix));
        k.push_back(dated(pp::device::shortDateText(), fullscreenSuffix));
        return k;
    }();
    return all;
}

constexpr long kMatchFrames = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pp;
    fuzz::quietLocalProcess();
    fuzz::freshProcessState();
    const auto& keyTable = everyKey();
    ProfileStore& p = profile();
    for (size_t i = 0; i + 5 <= size;) {
        const std::string& key = keyTable[data[i] % keyTable.size()];
        int32_t v;
        std::memcpy(&v, data + i + 1, 4);
        i += 5;
        if (key == keys::Nickname) {
            size_t n = i < size ? std::min<size_t>(data[i], size - i - 1) : 0;
            p.setString(key, std::string(reinterpret_cast<const char*>(data + i + 1), n));
            i += n + 1;
        } else {
            p.setInt(key, v);
        }
    }
    {
        fuzz::LiveGame match("game");
        match.runner.stepFrames(kMatchFrames);
        if (auto* ms = match.world.findComponent<MainSystem>("_MainSystem")) {
            ms->GameFinished();
            ms->Reward2x();
        }
        match.runner.stepFrames(5);
    }
    fuzz::LiveGame menu("menu");
    menu.runner.stepFrames(20);
    return 0;
}
