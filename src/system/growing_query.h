// Win32 queries that write a text into the caller's buffer: one helper grows
// the buffer until the text fits, so that no path is cut at MAX_PATH.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>

// Beyond the longest path (32,767) and the longest environment value.
inline constexpr std::size_t kLongestQueryAnswer = std::size_t{1} << 16;

// Calls `query(buffer, size)` until its answer fits. The query returns the
// text's length when it fits; when it does not, either the size it needs
// (GetFullPathNameW and most others) or the size it was given
// (GetModuleFileNameW, which cuts the text). Empty when the query fails
// (returns 0) or wants more than kLongestQueryAnswer.
template <typename Query>
[[nodiscard]] std::wstring GrowingQuery(Query query) {
    std::wstring buffer(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD n = query(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        if (buffer.size() >= kLongestQueryAnswer) return {};
        buffer.resize(std::min(kLongestQueryAnswer, std::max<std::size_t>(std::size_t{n} + 1, buffer.size() * 2)));
    }
}
