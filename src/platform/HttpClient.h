#pragma once
// A plain HTTP GET on a worker thread. The frame thread starts a request and polls for its
// result; it never waits for the network. Only http and https addresses are fetched, and
// redirects are not followed.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace pp::http {

// An http:// or https:// address (the scheme in any case) with something after the scheme: the
// only addresses either back end fetches.
bool isHttpUrl(const std::string& url);

struct Result {
    bool ok = false;    // an HTTP answer arrived (any status)
    int status = 0;     // the answer's status code when ok
    std::string body;   // the first bytes of the body, at most the request's body limit
    std::string error;  // why no answer arrived when not ok
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // a request in flight is cancelled; its thread ends on its own
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    float timeoutSeconds = 10;  // whole request, connection included
    size_t bodyLimit = 4096;    // bytes of the body kept; the rest is not downloaded

    // Starts a GET; false when one is still in flight or the address is not http(s).
    bool get(const std::string& url);
    bool busy() const;
    // The result of the finished request, once; nothing while in flight or idle.
    std::optional<Result> poll();

    // The same GET on the calling thread, waiting for the answer (never on the frame thread).
    static Result fetchBlocking(const std::string& url, float timeoutSeconds, size_t bodyLimit);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace pp::http
