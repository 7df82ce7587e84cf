// UTF-8 to UTF-16 and back, without the operating system. Texts are UTF-16
// code units held in wchar_t.
#pragma once

#include <string>
#include <string_view>

// True when the bytes are well-formed UTF-8: no stray or missing continuation
// byte, no overlong form, no surrogate, nothing past U+10FFFF. ASCII is.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

// Each ill-formed sequence (the longest start of a valid sequence, or one
// byte) becomes U+FFFD, so a damaged text still reads and shows where.
[[nodiscard]] std::wstring Utf8ToUtf16(std::string_view bytes);

// A surrogate without its partner becomes U+FFFD.
[[nodiscard]] std::string Utf16ToUtf8(std::wstring_view text);
