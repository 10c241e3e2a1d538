#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: answers every request with one fixed response, or
// accepts connections and never answers, or sends its body and then holds the connection open
// with more announced than sent (a page that goes on). It stops (and closes everything) when
// destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pp::test {

class LoopbackServer {
public:
    // status 0: accept and stay silent. holdOpen: announce twice the body, send it, wait.
    explicit LoopbackServer(int status, std::string body = {}, bool holdOpen = false)
        : status_(status), body_(std::move(body)), holdOpen_(holdOpen) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        // a failed bind shows as a listen that takes no connection: the test fails on its request
        (void)::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        for (int c : silent_) ::close(c);
        ::close(fd_);
    }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            readRequest(c);
            ++requests_;
            if (status_ == 0) {
                silent_.push_back(c);
                continue;
            }
            std::string r = "HTTP/1.1 " + std::to_string(status_) +
                            " Test\r\nContent-Length: " + std::to_string(body_.size() * (holdOpen_ ? 2 : 1)) +
                            "\r\nConnection: close\r\n\r\n" + body_;
            size_t sent = 0;
            while (sent < r.size()) {
                ssize_t n = ::send(c, r.data() + sent, r.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            if (holdOpen_)
                silent_.push_back(c);
            else
                ::close(c);
        }
    }
    static void readRequest(int c) {
        std::string req;
        char buf[1024];
        while (req.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            req.append(buf, size_t(n));
        }
    }

    int status_;
    std::string body_;
    bool holdOpen_ = false;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> silent_;
    std::thread thread_;
};

}  // namespace pp::test
