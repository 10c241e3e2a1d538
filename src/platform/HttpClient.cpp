#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace pp::http {

namespace {

// Workers still in flight when the process exits. A detached worker inside the TLS library
// while its exit handlers tear it down crashes the exit, so exit cancels them and waits.
struct Workers {
    std::mutex m;
    std::condition_variable cv;
    int live = 0;
    std::atomic<bool> exiting{false};
};

// Never freed: a worker may still touch it after the exit wait gave up.
Workers& workers() {
    static Workers* w = new Workers;
    return *w;
}

struct ExitWait {
    ~ExitWait() {
        Workers& w = workers();
        w.exiting = true;
        std::unique_lock<std::mutex> lock(w.m);
        // the progress callback sees the flag at least once a second
        w.cv.wait_for(lock, std::chrono::seconds(3), [&] { return w.live == 0; });
    }
};

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // built after the library registered its exit handlers, so it runs before them
        static ExitWait exitWait;
        (void)workers();
    });
}

struct Transfer {
    std::string body;
    size_t limit = 0;
    bool full = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t onWrite(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    size_t room = t->limit - t->body.size();
    t->body.append(data, std::min(room, bytes));
    if (t->body.size() >= t->limit && bytes > 0) {
        // Enough of the body: stop the download (the answer itself counts as complete).
        t->full = true;
        return 0;
    }
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (workers().exiting.load()) return 1;
    return t->cancel && t->cancel->load() ? 1 : 0;
}

Result fetch(const std::string& url, float timeoutSeconds, size_t bodyLimit, const std::atomic<bool>* cancel) {
    Result r;
    if (!isHttpUrl(url)) {
        r.error = "not an http(s) address";
        return r;
    }
    globalInit();
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = "no HTTP handle";
        return r;
    }
    Transfer t;
    t.limit = bodyLimit;
    t.cancel = cancel;
    long timeoutMs = timeoutSeconds > 0 ? long(timeoutSeconds * 1000.0f) : 10000L;
    if (timeoutMs < 1) timeoutMs = 1;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads must not use alarm signals
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.full)) {
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        r.ok = status > 0;
        r.status = int(status);
        r.body = std::move(t.body);
        if (!r.ok) r.error = "no status line";
    } else {
        r.error = curl_easy_strerror(rc);
    }
    curl_easy_cleanup(c);
    return r;
}

}  // namespace

struct HttpClient::Shared {
    std::mutex m;
    bool inFlight = false;
    std::optional<Result> done;
    std::atomic<bool> cancel{false};
};

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {}

HttpClient::~HttpClient() { shared_->cancel = true; }

bool HttpClient::get(const std::string& url) {
    if (!isHttpUrl(url)) return false;
    globalInit();  // on this thread, before any worker can be in flight at exit
    {
        std::lock_guard<std::mutex> lock(shared_->m);
        if (shared_->inFlight) return false;
        shared_->inFlight = true;
        shared_->done.reset();
    }
    // The thread owns a share of the state, so the client may go away before it ends.
    std::shared_ptr<Shared> s = shared_;
    float timeout = timeoutSeconds;
    size_t limit = bodyLimit;
    Workers& w = workers();
    {
        std::lock_guard<std::mutex> lock(w.m);
        ++w.live;
    }
    try {
        std::thread([s, url, timeout, limit] {
            Result r = fetch(url, timeout, limit, &s->cancel);
            {
                std::lock_guard<std::mutex> lock(s->m);
                s->done = std::move(r);
                s->inFlight = false;
            }
            Workers& w = workers();
            std::lock_guard<std::mutex> lock(w.m);
            --w.live;
            w.cv.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        {
            std::lock_guard<std::mutex> lock(w.m);
            --w.live;
        }
        std::lock_guard<std::mutex> lock(shared_->m);
        shared_->inFlight = false;
        Result r;
        r.error = std::string("no worker thread: ") + e.what();
        shared_->done = std::move(r);
    }
    return true;
}

bool HttpClient::busy() const {
    std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->inFlight;
}

std::optional<Result> HttpClient::poll() {
    std::lock_guard<std::mutex> lock(shared_->m);
    std::optional<Result> r = std::move(shared_->done);
    shared_->done.reset();
    return r;
}

Result HttpClient::fetchBlocking(const std::string& url, float timeoutSeconds, size_t bodyLimit) {
    return fetch(url, timeoutSeconds, bodyLimit, nullptr);
}

}  // namespace pp::http
