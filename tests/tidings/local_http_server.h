// A small HTTP/1.1 server on 127.0.0.1 for the tests: it binds a free port,
// answers each path with the reply set for it (404 otherwise) and records
// every request it receives. One thread, one request per connection.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpReply {
    int status = 200;
    std::string body;
    std::string extraHeaders;  // whole lines, each ended by "\r\n"
    bool answer = true;        // false: read the request, then say nothing until the server stops
    std::size_t declaredLength = 0;  // Content-Length to announce when not the body's own (a cut answer)
    bool announceLength = true;      // false: no Content-Length, the body ends when the connection closes
    std::chrono::milliseconds pause{0};  // between the bytes of the body: a server that trickles
};

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: a path, or a whole address when sent to a proxy
    std::string head;    // request line and headers
};

class LocalHttpServer {
public:
    LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;
    ~LocalHttpServer();

    [[nodiscard]] unsigned short Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] std::string BaseUrl() const;

    void Serve(const std::string& target, HttpReply reply);
    [[nodiscard]] std::vector<HttpRequest> Requests() const;
    [[nodiscard]] int CountOf(const std::string& target) const;
    // Polls until a request for the target has arrived.
    bool WaitFor(const std::string& target, std::chrono::milliseconds timeout) const;

private:
    void Loop();
    void Handle(SOCKET client);

    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, HttpReply> replies_;
    std::vector<HttpRequest> requests_;
    std::vector<SOCKET> heldOpen_;
    std::thread thread_;
};

// A loopback port on which nothing listens: connecting is refused.
[[nodiscard]] unsigned short UnusedLoopbackPort();
