#pragma once
// Connectivity probe: every 80 s fetches a well-known page off the frame thread and records
// whether it answered. The result is taken up in a later frame when the request completes.
#include <memory>

#include "platform/HttpClient.h"
#include "scene/World.h"

namespace pp {

class CheckInternet : public ComponentOf<CheckInternet> {
public:
    static constexpr const char* kName = "CheckInternet";
    void fields(FieldVisitor& v) override {
        v("timer", timer)("InternetStatus", InternetStatus)("probeAddress", probeAddress)("marker", marker)(
            "timeoutSeconds", timeoutSeconds);
    }

    float timer = 0;                                       // seconds until the next probe
    bool InternetStatus = false;                           // the probe page answered last time
    std::string probeAddress = "https://www.google.com/";  // the probe page
    std::string marker = "html";                           // text the probe page carries in its first 80 characters
    float timeoutSeconds = 10;                             // a probe that takes longer counts as offline

    void onUpdate() override;

    // The first 80 characters of the page (NUL-padded to 80) when it answers 200..298, else
    // empty. Waits for the answer: for use off the frame thread; the probe itself never waits.
    std::string GetHtmlFromUri(std::string address);
    // The same rule applied to a finished request.
    static std::string pageFromResult(const http::Result& r);

    // Harness: every probe goes to this address instead of the scene's setting ("" restores
    // the setting), so headless runs and tests reach nothing beyond the machine.
    static void setAddressOverride(std::string address);
    static const std::string& addressOverride();
    // The address the next probe goes to.
    const std::string& address() const;

    bool probing() const { return client_.c && client_.c->busy(); }
    bool markerFound() const { return markerFound_; }  // the last answered page carried the marker

private:
    void takeResult(const http::Result& r);

    // Each copy (a clone) gets its own client, created on first use.
    struct ClientSlot {
        std::unique_ptr<http::HttpClient> c;
        ClientSlot() = default;
        ClientSlot(const ClientSlot&) {}
    };
    ClientSlot client_;
    bool markerFound_ = false;
};

}  // namespace pp
