// Windows' upper-case table for every UTF-16 code unit, read once from the
// invariant locale (the mapping CompareStringOrdinal and the file system use).
#include "system/text_helpers.h"

#ifdef _WIN32
#include <windows.h>

#include <memory>

namespace {

std::unique_ptr<wchar_t[]> BuildUpperTable() {
    constexpr int kUnits = 0x10000;
    auto table = std::make_unique<wchar_t[]>(kUnits);
    for (int i = 0; i < kUnits; ++i) table[i] = static_cast<wchar_t>(i);
    // Code unit by code unit: a lone surrogate or a NUL must map to itself,
    // and a call on the whole block could treat pairs as one character.
    for (int i = 0x80; i < kUnits; ++i) {
        if (i >= 0xD800 && i <= 0xDFFF) continue;
        wchar_t in = static_cast<wchar_t>(i), out = in;
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &in, 1, &out, 1, nullptr, nullptr, 0) == 1) {
            table[i] = out;
        }
    }
    for (int i = 'a'; i <= 'z'; ++i) table[i] = static_cast<wchar_t>(i - 'a' + 'A');
    return table;
}

}  // namespace

wchar_t UpperCaseChar(wchar_t c) {
    if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    static const std::unique_ptr<wchar_t[]> table = BuildUpperTable();
    return table[static_cast<unsigned short>(c)];
}

#else
#include <cwctype>

wchar_t UpperCaseChar(wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); }
#endif
