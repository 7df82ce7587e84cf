/*
 * Formats a count and a duration as display text; both functions work from their arguments alone,
 * and only the count follows the user's regional separators.
 */
#include "exec/progress_text.h"

#include <windows.h>

#include <cmath>
#include <cstdio>

std::wstring GroupedNumber(double value) {
    wchar_t digits[64];
    std::swprintf(digits, 64, L"%.0f", std::floor(value + 0.5));
    NUMBERFMTW fmt{};
    wchar_t decimal[8] = L".", thousand[8] = L",";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, thousand, 8);
    fmt.NumDigits = 0;
    fmt.LeadingZero = 1;
    fmt.Grouping = 3;
    fmt.lpDecimalSep = decimal;
    fmt.lpThousandSep = thousand;
    fmt.NegativeOrder = 1;
    wchar_t out[96];
    int n = GetNumberFormatEx(LOCALE_NAME_USER_DEFAULT, 0, digits, &fmt, out, 96);
    // The returned length counts the closing null, hence n - 1; if the call fails, the ungrouped
    // digits are returned.
    return n > 0 ? std::wstring(out, n - 1) : std::wstring(digits);
}

std::wstring ElapsedText(std::uint64_t milliseconds, bool withSeconds) {
    // Part seconds are dropped: 3725999 ms gives 3725 seconds, shown as 1:02:05 or 1:02.
    std::uint64_t seconds = milliseconds / 1000;
    wchar_t buf[48];
    if (withSeconds)
        std::swprintf(buf, 48, L"%llu:%02llu:%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::swprintf(buf, 48, L"%llu:%02llu", seconds / 3600, seconds / 60 % 60);
    return buf;
}
