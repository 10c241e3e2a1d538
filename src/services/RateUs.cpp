/*
 * Counts starts in the profile and moves the rating window into view once the count passes the
 * threshold, unless the player has already rated. Showing it resets the count, so an unanswered
 * window returns after another full round. Rating stores a flag that stops the prompt; cancelling
 * restarts the count from kPostponed.
 */
#include "services/RateUs.h"

#include "base/Saturate.h"
#include "platform/WebOpener.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "services/analytics/Analytics.h"

namespace pp {

namespace {
const vec3 kShown(0, 0, 0);
const vec3 kHidden(700, 0, 0);

void reportAnswer(int result) {
    analytics::report("rate_us", {{"show_reason", std::string("new_version")}, {"rate_result", result}});
}
}  // namespace

void RateUs::onStart() {
    int n = saturatingAdd(profile().getInt(keys::ratetik), 1);
    countTik = n;
    profile().setInt(keys::ratetik, n);
    if (countTik > kStartsBeforePrompt && profile().getInt(keys::rateus) != 1) ShowRateWindow();
}

void RateUs::ShowRateWindow() {
    gameObject().setLocalPosition(kShown);
    profile().setInt(keys::ratetik, 0);
}

void RateUs::RateAction() {
    reportAnswer(5);
    web::openUrl(storeUrl);
    gameObject().setLocalPosition(kHidden);
    profile().setInt(keys::rateus, 1);
}

void RateUs::CancelAction() {
    reportAnswer(1);
    profile().setInt(keys::ratetik, kPostponed);
    gameObject().setLocalPosition(kHidden);
}

}  // namespace pp
