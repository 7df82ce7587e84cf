/*
 * Converts between 8-bit text and UTF-16, calling the system twice each time: once to measure,
 * once to fill a string of that size.
 */
#include "tidings/wide_text.h"

#include "tidings/version_file.h"

namespace {

std::wstring Widen(UINT codePage, std::string_view text) {
    // The system call treats a length of zero as an error, so empty text never reaches it.
    if (text.empty()) return {};
    // With an explicit length no terminating zero is expected or counted, so n is exactly the
    // string's size.
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) { return Widen(CP_UTF8, text); }

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string PublishedTextToUtf8(std::string_view text) {
    if (IsWellFormedUtf8(text)) return std::string(text);
    return WideToUtf8(Widen(CP_ACP, text));
}
