// The browser's HTTP GET: the page's own fetch (emscripten_fetch), answered on the frame
// thread's event loop between frames, so nothing ever waits for the network.
#include "platform/HttpClient.h"

#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>

namespace pp::http {

struct HttpClient::Shared {
    bool inFlight = false;
    std::optional<Result> done;
    size_t bodyLimit = 0;
};

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {}

// An answer still in flight arrives to a state nobody reads any more.
HttpClient::~HttpClient() = default;

bool HttpClient::get(const std::string& url) {
    if (!isHttpUrl(url) || shared_->inFlight) return false;
    shared_->inFlight = true;
    shared_->done.reset();
    shared_->bodyLimit = bodyLimit;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = timeoutSeconds > 0 ? unsigned(timeoutSeconds * 1000.0f) : 10000u;
    // the request holds its own share of the state: the client may be gone when the answer comes
    attr.userData = new std::shared_ptr<Shared>(shared_);
    auto finish = [](emscripten_fetch_t* f) {
        auto* share = static_cast<std::shared_ptr<Shared>*>(f->userData);
        Shared& s = **share;
        Result r;
        // status 0: no answer (offline, refused, blocked or timed out)
        r.ok = f->status > 0;
        r.status = f->status;
        if (r.ok)
            r.body.assign(f->data ? f->data : "",
                          size_t(f->numBytes) < s.bodyLimit ? size_t(f->numBytes) : s.bodyLimit);
        else
            r.error = f->statusText[0] ? f->statusText : "no answer";
        s.done = std::move(r);
        s.inFlight = false;
        delete share;
        emscripten_fetch_close(f);
    };
    attr.onsuccess = finish;
    attr.onerror = finish;
    emscripten_fetch(&attr, url.c_str());
    return true;
}

bool HttpClient::busy() const { return shared_->inFlight; }

std::optional<Result> HttpClient::poll() {
    std::optional<Result> r = std::move(shared_->done);
    shared_->done.reset();
    return r;
}

Result HttpClient::fetchBlocking(const std::string& url, float, size_t) {
    // a page must never wait on its own event loop
    Result r;
    r.error = isHttpUrl(url) ? "a page cannot wait for an answer" : "not an http(s) address";
    return r;
}

}  // namespace pp::http
