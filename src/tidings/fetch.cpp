#include "tidings/fetch.h"

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "system/unique_handle.h"

namespace {

constexpr DWORD kPieceSize = 64;

// Set on every handle level: some WinINet builds take a timeout only from the
// handle that does the waiting.
void SetTimeouts(HINTERNET handle, const FetchLimits& limits) {
    auto set = [handle](DWORD option, unsigned long milliseconds) {
        DWORD value = milliseconds;
        InternetSetOptionW(handle, option, &value, sizeof value);
    };
    set(INTERNET_OPTION_CONNECT_TIMEOUT, limits.connectTimeoutMs);
    set(INTERNET_OPTION_SEND_TIMEOUT, limits.receiveTimeoutMs);
    set(INTERNET_OPTION_RECEIVE_TIMEOUT, limits.receiveTimeoutMs);
}

struct AddressParts {
    bool secure = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring object;  // path and query
};

std::optional<AddressParts> SplitAddress(const std::wstring& address) {
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    if (!InternetCrackUrlW(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) return std::nullopt;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
    if (!parts.lpszHostName || parts.dwHostNameLength == 0) return std::nullopt;
    AddressParts result;
    result.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    result.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    result.port = parts.nPort;
    if (parts.lpszUrlPath) result.object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo) result.object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (result.object.empty()) result.object = L"/";
    return result;
}

// Content-Length, read as text: not every WinINet gives it as a 64-bit number.
std::optional<unsigned long long> AnnouncedLength(HINTERNET request) {
    wchar_t text[32] = {};
    DWORD size = sizeof text;
    if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return std::nullopt;
    wchar_t* end = nullptr;
    unsigned long long length = std::wcstoull(text, &end, 10);
    if (end == text) return std::nullopt;
    return length;
}

// What the fetching thread hands back; shared, since a fetch that took too
// long is left to end on its own.
struct FetchOutcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<std::string> body;
    std::atomic<bool> abandoned{false};
};

std::optional<std::string> FetchInThisThread(const std::wstring& address, const FetchLimits& limits,
                                             const std::atomic<bool>& abandoned,
                                             std::chrono::steady_clock::time_point deadline) {
    std::optional<AddressParts> parts = SplitAddress(address);
    if (!parts) return std::nullopt;

    UniqueInternetHandle session(InternetOpenW(kAgentName, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return std::nullopt;
    SetTimeouts(session.get(), limits);
    UniqueInternetHandle connection(InternetConnectW(session.get(), parts->host.c_str(), parts->port, nullptr,
                                                     nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return std::nullopt;
    SetTimeouts(connection.get(), limits);

    // Always from the server, never from a cache; no dialogs or cookies, as
    // the check may run unseen when Fendra closes. Automatic logins stay on:
    // a company proxy may need them.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_CACHE_WRITE |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    if (parts->secure) flags |= INTERNET_FLAG_SECURE;
    UniqueInternetHandle request(
        HttpOpenRequestW(connection.get(), L"GET", parts->object.c_str(), nullptr, nullptr, nullptr, flags, 0));
    if (!request) return std::nullopt;
    SetTimeouts(request.get(), limits);
    if (!HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0)) return std::nullopt;

    // An error page is not a version file, even if it happens to hold "ver=".
    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize,
                        nullptr) ||
        status != HTTP_STATUS_OK)
        return std::nullopt;

    // A connection that breaks mid-way leaves a cut text that could pass for
    // an older version ("ver=2.6" of "ver=2.61"): no answer is the truthful
    // result. So is an answer too long to be read whole.
    std::optional<unsigned long long> announced = AnnouncedLength(request.get());
    if (announced && *announced > limits.maxBytes) return std::nullopt;

    std::string body;
    std::size_t received = 0;
    char piece[kPieceSize];
    for (;;) {
        if (abandoned || std::chrono::steady_clock::now() > deadline) return std::nullopt;
        DWORD got = 0;
        if (!InternetReadFile(request.get(), piece, kPieceSize, &got)) return std::nullopt;
        if (got == 0) {
            if (announced && received < *announced) return std::nullopt;
            break;
        }
        received += got;
        if (received > limits.maxBytes) return std::nullopt;
        const void* zero = std::memchr(piece, '\0', got);
        body.append(piece, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - piece) : got);
    }
    return body;
}

}  // namespace

std::optional<std::string> FetchText(const std::wstring& address, const FetchLimits& limits) {
    // A blocked call of WinINet (a name lookup, a read that waits out its
    // own timeout) is not interrupted; the caller stops waiting for it at the
    // deadline and the fetching thread ends when the call returns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.totalTimeoutMs);
    auto outcome = std::make_shared<FetchOutcome>();
    try {
        std::thread([outcome, address, limits, deadline] {
            std::optional<std::string> body = FetchInThisThread(address, limits, outcome->abandoned, deadline);
            std::lock_guard lock(outcome->mutex);
            outcome->body = std::move(body);
            outcome->finished = true;
            outcome->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;  // no thread to fetch with: no information
    }

    std::unique_lock lock(outcome->mutex);
    if (!outcome->done.wait_until(lock, deadline, [&] { return outcome->finished; })) {
        outcome->abandoned = true;
        return std::nullopt;
    }
    return std::move(outcome->body);
}
