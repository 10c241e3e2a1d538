#include "platform/PageOffer.h"

#include <emscripten.h>

namespace pp::platform {

namespace {

// page.js keeps what the browser offered in window.pawparade.offer.
EM_JS(int, offerField, (int which), {
    var o = window.pawparade && window.pawparade.offer;
    if (!o) return which == 2 ? -1 : 0;
    if (which == 0) return o.installPrompt ? 1 : 0;
    if (which == 1) return o.homeScreenHint ? 1 : 0;
    return o.storageKept == true ? 1 : o.storageKept == false ? 0 : -1;
});

EM_JS(void, openInstallPrompt, (), {
    if (window.pawparade && window.pawparade.install) window.pawparade.install();
});

}  // namespace

PageOffer pageOffer() { return {offerField(0) == 1, offerField(1) == 1, offerField(2)}; }

void askToInstall() { openInstallPrompt(); }

}  // namespace pp::platform
