// The browser build opens an address in a new tab, cut off from this page.
#include "platform/OpenInBrowser.h"

#include <emscripten.h>

#include "base/Log.h"

namespace pp::web {

namespace {
EM_JS(int, openTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
}  // namespace

bool launchOpener(const std::string& url) {
    if (openTab(url.c_str())) return true;
    logError("web: the browser refused to open a new tab");
    return false;
}

}  // namespace pp::web
