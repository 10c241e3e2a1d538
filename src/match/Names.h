#pragma once
// On every bot: gives the bot its shown name once, at creation, then removes itself.
#include <string>
#include <vector>

#include "scene/World.h"

namespace pp {

class Names : public ComponentOf<Names> {
public:
    static constexpr const char* kName = "Names";

    // The comma-separated name list, installed once by the scene content (shared by all bots).
    static void setNameList(const std::string& list);
    static const std::vector<std::string>& nameList();

    static constexpr int kPlayerMin = 1131;
    static constexpr int kPlayerMax = 98339;

    void onCreate() override;

private:
    static std::vector<std::string>& entries();
};

}  // namespace pp
