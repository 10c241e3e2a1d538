/*
 * Probes a web page at intervals and keeps whether it answered. Each update first collects a
 * finished request, then starts a new one when the timer runs out. An override address, shared by
 * all instances, takes precedence over the instance's own.
 */
#include "menu/CheckInternet.h"

#include "base/Log.h"

namespace pp {

namespace {
constexpr size_t kPageChars = 80;

std::string& overrideSlot() {
    static std::string address;
    return address;
}
}  // namespace

void CheckInternet::setAddressOverride(std::string address) { overrideSlot() = std::move(address); }
const std::string& CheckInternet::addressOverride() { return overrideSlot(); }
const std::string& CheckInternet::address() const { return overrideSlot().empty() ? probeAddress : overrideSlot(); }

std::string CheckInternet::pageFromResult(const http::Result& r) {
    if (!r.ok || r.status < 200 || r.status > 298) return {};
    // Padding with NULs keeps an answered page with an empty body distinct from the empty string
    // that means failure.
    std::string page(kPageChars, '\0');
    page.replace(0, std::min(kPageChars, r.body.size()), r.body, 0, kPageChars);
    page.resize(kPageChars);
    return page;
}

std::string CheckInternet::GetHtmlFromUri(std::string address) {
    return pageFromResult(http::HttpClient::fetchBlocking(address, timeoutSeconds, kPageChars));
}

void CheckInternet::takeResult(const http::Result& r) {
    std::string page = pageFromResult(r);
    InternetStatus = !page.empty();
    // A missing marker is only logged; InternetStatus stays true.
    markerFound_ = InternetStatus && !marker.empty() && page.find(marker) != std::string::npos;
    if (InternetStatus && !markerFound_) logInfo("CheckInternet: the probe page answered without its marker text");
}

void CheckInternet::onUpdate() {
    // Polled ahead of the timer check, so an answer is taken up without waiting for the next
    // probe.
    if (client_.c)
        if (auto r = client_.c->poll()) takeResult(*r);

    timer -= world().time().deltaTime;
    if (timer >= 0) return;
    // Reset before the busy check, so a turn skipped for a pending request waits another full 80
    // s.
    timer = 80;
    if (!client_.c) {
        client_.c = std::make_unique<http::HttpClient>();
    }
    if (client_.c->busy()) return;  // the last probe is still waiting for its answer
    client_.c->timeoutSeconds = timeoutSeconds;
    client_.c->bodyLimit = kPageChars;
    if (!client_.c->get(address())) {
        // Not a web address: the page cannot answer.
        InternetStatus = false;
        markerFound_ = false;
    }
}

}  // namespace pp
