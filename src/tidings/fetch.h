// One HTTP GET of a small text through WinINet, with the system's proxy
// settings and no cache.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

inline constexpr wchar_t kAgentName[] = L"Tidings";

struct FetchLimits {
    // A server that is down refuses at once; these only bound a server that
    // accepts and then says nothing.
    unsigned long connectTimeoutMs = 15000;
    unsigned long receiveTimeoutMs = 20000;
    // The whole fetch, however the server paces its answer (a byte now and
    // then keeps each read within its own timeout) and whatever the name
    // lookup or the proxy take.
    unsigned long totalTimeoutMs = 30000;
    // The answer comes from the network: a version file is a few lines, and
    // a longer answer is no version file.
    std::size_t maxBytes = 64 * 1024;
};

// The body read in pieces of at most 64 bytes, each piece cut at its first
// zero byte. Nothing when the address cannot be opened, the server answers
// anything but 200, the body is longer than maxBytes, the connection fails
// while reading, or the whole fetch takes longer than totalTimeoutMs.
[[nodiscard]] std::optional<std::string> FetchText(const std::wstring& address, const FetchLimits& limits = {});
