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

// Text read from bytes that may not all be UTF-8 (a UTF-8 file with a line
// from another code page): each byte of an ill-formed sequence becomes the
// lone surrogate U+DC00 + byte (U+DC80..U+DCFF), which no correctly read
// text holds, so the text shows where it is in doubt and the write below
// gives back exactly the bytes that were read.
[[nodiscard]] std::wstring Utf8ToUtf16KeepingBytes(std::string_view bytes);
// As Utf16ToUtf8, except that a lone U+DC80..U+DCFF is written as its byte.
[[nodiscard]] std::string Utf16ToUtf8KeepingBytes(std::wstring_view text);
// A unit that stands for a byte kept by Utf8ToUtf16KeepingBytes (only when
// not the second half of a surrogate pair).
[[nodiscard]] constexpr bool IsKeptByteUnit(wchar_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

struct Utf8Shape {
    bool multiByte = false;  // at least one well-formed sequence beyond ASCII
    bool illFormed = false;  // at least one byte that is not part of one
};
[[nodiscard]] Utf8Shape Utf8ShapeOf(std::string_view bytes);
