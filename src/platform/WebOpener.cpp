/*
 * Screens an address by its text alone, then either logs it, in a headless run, or passes it to
 * launchOpener. The headless flag is one atomic for the whole process, read anew by each openUrl
 * call.
 */
#include "platform/WebOpener.h"

#include <atomic>
#include <cctype>

#include "base/Log.h"
#include "platform/OpenInBrowser.h"

namespace pp::web {

namespace {
std::atomic<bool> gHeadless{false};

bool hasPrefixNoCase(const std::string& s, const char* p) {
    size_t n = std::char_traits<char>::length(p);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != p[i]) return false;
    return true;
}
}  // namespace

void setHeadless(bool h) { gHeadless = h; }
bool headless() { return gHeadless; }

bool isOpenableUrl(const std::string& url) {
    size_t hostStart;
    if (hasPrefixNoCase(url, "https://"))
        hostStart = 8;
    else if (hasPrefixNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;  // no host
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) return false;  // whitespace and control characters
    return true;
}

bool openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        logError("web: refused to open an address that is not a plain http(s) address");
        return false;
    }
    if (gHeadless) {
        logInfo("web: open " + url);
        return true;
    }
    if (!launchOpener(url)) return false;
    logInfo("web: opened " + url);
    return true;
}

}  // namespace pp::web
