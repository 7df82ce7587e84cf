// Text for test messages: gtest prints narrow strings, and a failure message
// must stay readable whatever the wide text holds.
#pragma once

#include <string>

// The ASCII characters of `text`, each other one as '?'.
inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}
