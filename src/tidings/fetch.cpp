#include "tidings/fetch.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstring>

#include "system/unique_handle.h"

namespace {

constexpr DWORD kPieceSize = 64;

void SetTimeout(HINTERNET handle, DWORD option, unsigned long milliseconds) {
    DWORD value = milliseconds;
    InternetSetOptionW(handle, option, &value, sizeof value);
}

}  // namespace

std::optional<std::string> FetchText(const std::wstring& address, const FetchLimits& limits) {
    UniqueInternetHandle session(InternetOpenW(kAgentName, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return std::nullopt;
    SetTimeout(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, limits.connectTimeoutMs);
    SetTimeout(session.get(), INTERNET_OPTION_SEND_TIMEOUT, limits.receiveTimeoutMs);
    SetTimeout(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, limits.receiveTimeoutMs);

    // Always from the server, never from a cache; and no dialogs, cookies or
    // stored logins: the check may run unseen when Fendra closes.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_CACHE_WRITE |
                        INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH;
    UniqueInternetHandle request(InternetOpenUrlW(session.get(), address.c_str(), nullptr, 0, flags, 0));
    if (!request) return std::nullopt;

    // An error page is not a version file, even if it happens to hold "ver=".
    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize,
                        nullptr) ||
        status != HTTP_STATUS_OK)
        return std::nullopt;

    std::string body;
    std::size_t received = 0;
    char piece[kPieceSize];
    while (received < limits.maxBytes) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(kPieceSize, limits.maxBytes - received));
        DWORD got = 0;
        // A connection that breaks mid-way leaves a cut text that could pass
        // for an older version: no answer at all is the truthful result.
        if (!InternetReadFile(request.get(), piece, want, &got)) return std::nullopt;
        if (got == 0) break;
        received += got;
        const void* zero = std::memchr(piece, '\0', got);
        body.append(piece, zero ? static_cast<const char*>(zero) - piece : got);
    }
    return body;
}
