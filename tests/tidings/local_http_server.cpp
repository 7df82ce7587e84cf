#include "local_http_server.h"

#include <ws2tcpip.h>

#include <stdexcept>

namespace {

struct WinsockStartup {
    WinsockStartup() {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
    }
};

// The static is built once, on first use, even when several threads arrive together; if its
// constructor throws, the next call tries again.
void EnsureWinsock() { static WinsockStartup startup; }

// Returns a bound socket that does not listen yet; the caller owns it and must close it.
SOCKET BindLoopback(unsigned short* port) {
    EnsureWinsock();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reports in network byte
    // order.
    address.sin_port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(s);
        throw std::runtime_error("bind failed");
    }
    int size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    *port = ntohs(address.sin_port);
    return s;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// send may take only part of the data, so the rest is offered again. A failure ends the sending
// quietly, because a client may hang up early.
void SendAll(SOCKET s, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        int n = send(s, data.data() + sent, static_cast<int>(data.size() - sent), 0);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = BindLoopback(&port_);
    if (listen(listener_, 16) != 0) throw std::runtime_error("listen failed");
    // Started last, so the thread finds the listener ready; clients that connect before its first
    // pass wait in the backlog.
    thread_ = std::thread([this] { Loop(); });
}

// The join must come before the sockets are closed: until then the loop may still use the listener
// or add to heldOpen_. After it, no lock is needed.
LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    closesocket(listener_);
    for (SOCKET s : heldOpen_) closesocket(s);
}

std::string LocalHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LocalHttpServer::Serve(const std::string& target, HttpReply reply) {
    std::lock_guard lock(mutex_);
    replies_[target] = std::move(reply);
}

// Returns a copy, so the caller can go through it without the lock while more requests arrive.
std::vector<HttpRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LocalHttpServer::CountOf(const std::string& target) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const HttpRequest& r : requests_)
        if (r.target == target) ++count;
    return count;
}

// CountOf takes and releases the lock on each pass, so the server thread can record requests
// during the sleep. A request that came before the call counts too.
bool LocalHttpServer::WaitFor(const std::string& target, std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (CountOf(target) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(20);
    }
    return true;
}

void LocalHttpServer::Loop() {
    while (!stop_) {
        // select overwrites the set, so it is filled anew on each pass.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener_, &readable);
        // 50,000 microseconds, or 50 ms, is the longest an idle loop takes to notice stop_.
        timeval wait{0, 50 * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET client = accept(listener_, nullptr, nullptr);
        if (client != INVALID_SOCKET) Handle(client);
    }
}

void LocalHttpServer::Handle(SOCKET client) {
    // The request's head comes when tidings.exe gets to send it, which under
    // a loaded Wine may take long; the bound only ends a client that never does.
    DWORD timeoutMs = 120000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        int n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    HttpRequest request;
    request.head = head.substr(0, head.find("\r\n\r\n"));
    std::size_t space1 = head.find(' ');
    std::size_t space2 = space1 == std::string::npos ? space1 : head.find(' ', space1 + 1);
    if (space2 != std::string::npos) {
        request.method = head.substr(0, space1);
        request.target = head.substr(space1 + 1, space2 - space1 - 1);
    }
    HttpReply reply{404, "no such file here\r\n", "", true};
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (auto found = replies_.find(request.target); found != replies_.end()) reply = found->second;
        if (!reply.answer) {
            heldOpen_.push_back(client);
            return;
        }
    }
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                         "\r\nContent-Type: text/plain\r\n" +
                         (reply.announceLength ? "Content-Length: " +
                                                     std::to_string(reply.declaredLength ? reply.declaredLength
                                                                                         : reply.body.size()) +
                                                     "\r\n"
                                               : std::string()) +
                         "Connection: close\r\n" + reply.extraHeaders + "\r\n";
    if (request.method != "HEAD" && reply.pause.count() == 0) answer += reply.body;
    SendAll(client, answer);
    if (request.method != "HEAD" && reply.pause.count() > 0) {
        // Byte by byte until the body is out, the client goes or the server stops.
        for (char c : reply.body) {
            if (stop_ || send(client, &c, 1, 0) != 1) break;
            Sleep(static_cast<DWORD>(reply.pause.count()));
        }
    }
    shutdown(client, SD_SEND);
    // Let the client read everything before the socket goes.
    while (recv(client, buffer, sizeof buffer, 0) > 0) {
    }
    closesocket(client);
}

// The port is not reserved after the return, so use it promptly.
unsigned short UnusedLoopbackPort() {
    unsigned short port = 0;
    SOCKET s = BindLoopback(&port);
    closesocket(s);
    return port;
}
