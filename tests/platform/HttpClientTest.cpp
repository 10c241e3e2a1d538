#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "ParamNames.h"
#include "platform/LoopbackServer.h"

namespace pp::http {
namespace {

// Polls until the request finishes; gives up after a few seconds so a fault cannot hang the run.
std::optional<Result> waitFor(HttpClient& c) {
    // The steady clock keeps the deadline right even if the wall clock is changed. With a 5 ms
    // sleep per round this makes at most about 1000 polls before it returns nullopt, which the
    // callers' ASSERT_TRUE(r) turns into a failure.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (auto r = c.poll()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

struct AnswerCase {
    int status;
    std::string body;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { ::pp::test::printFields(os, c.status, c.body); }

class HttpClientAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(HttpClientAnswers, ReportsStatusAndBody) {
    test::LoopbackServer server(GetParam().status, GetParam().body);
    HttpClient c;
    ASSERT_TRUE(c.get(server.url()));
    auto r = waitFor(c);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, GetParam().status);
    EXPECT_EQ(r->body, GetParam().body);
    EXPECT_FALSE(c.busy());
    EXPECT_FALSE(c.poll());  // a result is handed out once
}

INSTANTIATE_TEST_SUITE_P(HttpClient, HttpClientAnswers,
                         ::testing::Values(AnswerCase{204, ""}, AnswerCase{404, "missing"},
                                           AnswerCase{200, "<html>hi</html>"}, AnswerCase{500, "oops"}),
                         ::pp::test::CaseName());

TEST(HttpClientTest, KeepsOnlyTheBodyLimit) {
    test::LoopbackServer server(200, std::string(5000, 'x'));
    HttpClient c;
    // The server sends 5000 bytes. The client must keep the first 80 and still report success, so
    // reaching the limit counts as truncation and not as an error.
    c.bodyLimit = 80;
    ASSERT_TRUE(c.get(server.url()));
    auto r = waitFor(c);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, std::string(80, 'x'));
}

// A page that goes on past the limit: the client stops reading at the limit and is done at once,
// not when the server ends or the timeout comes.
TEST(HttpClientTest, StopsAtTheBodyLimitWhileThePageGoesOn) {
    test::LoopbackServer server(200, std::string(5000, 'x'), true);
    HttpClient c;
    c.bodyLimit = 80;
    c.timeoutSeconds = 60;  // far past waitFor's patience
    ASSERT_TRUE(c.get(server.url()));
    auto r = waitFor(c);
    ASSERT_TRUE(r) << "still reading after the limit";
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->body, std::string(80, 'x'));
}

TEST(HttpClientTest, SilentServerTimesOut) {
    test::LoopbackServer server(0);
    HttpClient c;
    // Far below the 5 seconds of waitFor, so the result seen is the client's own timeout and not
    // the helper giving up.
    c.timeoutSeconds = 0.3f;
    ASSERT_TRUE(c.get(server.url()));
    EXPECT_TRUE(c.busy());
    EXPECT_FALSE(c.get(server.url()));  // one request at a time
    auto r = waitFor(c);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_FALSE(r->error.empty());
}

TEST(HttpClientTest, RefusedConnectionFails) {
    std::string url;
    {
        // The server lives only in this block. Once it is destroyed its port no longer listens, so
        // the saved address leads to a refused connection.
        test::LoopbackServer gone(204);
        url = gone.url();
    }
    HttpClient c;
    c.timeoutSeconds = 2;
    ASSERT_TRUE(c.get(url));
    auto r = waitFor(c);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
}

TEST(HttpClientTest, RejectsAddressesThatAreNotHttp) {
    HttpClient c;
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/", "javascript:alert(1)", "http://"}) {
        EXPECT_FALSE(c.get(url)) << url;
        EXPECT_FALSE(c.busy());
    }
    EXPECT_FALSE(HttpClient::fetchBlocking("file:///etc/passwd", 1, 80).ok);
}

// Destroying a client whose request waits on a server that never answers returns at once:
// the frame thread never waits for the network, not even when a scene unloads its probe.
TEST(HttpClientTest, ClientMayGoAwayWhileARequestWaits) {
    test::LoopbackServer server(0);
    auto c = std::make_unique<HttpClient>();
    // Ten minutes, far longer than the 2 seconds allowed below, so a quick destruction cannot be
    // explained by the request timing out.
    c->timeoutSeconds = 600;
    ASSERT_TRUE(c->get(server.url()));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Destroying the client before the server has read the request would test an easier case, so
    // wait until the request is counted.
    while (server.requests() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.requests(), 1);  // the request is in flight, and no answer will ever come
    EXPECT_TRUE(c->busy());

    auto gone = std::make_shared<std::promise<void>>();
    std::future<void> done = gone->get_future();
    // The destructor runs on a detached thread: if it hung, wait_for would still give up after 2
    // seconds and the test would fail instead of blocking. The promise is shared so that it
    // outlives this function in that case.
    std::thread([gone, client = std::move(c)]() mutable {
        client.reset();
        gone->set_value();
    }).detach();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(2)), std::future_status::ready)
        << "the client waited for the silent server";
}

TEST(HttpClientTest, BlockingFetchGetsTheAnswer) {
    test::LoopbackServer server(204);
    Result r = HttpClient::fetchBlocking(server.url(), 2, 80);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 204);
}

}  // namespace
}  // namespace pp::http
