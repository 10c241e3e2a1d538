#pragma once
// The rate prompt on "8.RateGame": every few menu starts it asks the player to rate the app in
// the store; once rated it never asks again.
#include <string>

#include "scene/World.h"

namespace pp {

class RateUs : public ComponentOf<RateUs> {
public:
    static constexpr const char* kName = "RateUs";
    static void messages(MessageTable& t) {
        t.on("RateAction", &RateUs::RateAction);
        t.on("CancelAction", &RateUs::CancelAction);
    }
    void fields(FieldVisitor& v) override { v("countTik", countTik)("storeUrl", storeUrl); }

    int countTik = 0;  // the menu-start count of this start
    std::string storeUrl = "https://play.google.com/store/apps/details?id=com.pawparade.game";  // the app's store page

    void onStart() override;
    void ShowRateWindow();
    void RateAction();
    void CancelAction();

    static constexpr int kStartsBeforePrompt = 3;
    static constexpr int kPostponed = -20;
};

}  // namespace pp
