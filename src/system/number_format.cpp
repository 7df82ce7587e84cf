#include "system/number_format.h"

#include <windows.h>

#include <cmath>
#include <limits>

std::wstring ThousandsSeparator() {
    wchar_t separator[8] = {};
    // The locale allows up to three characters plus the terminating zero.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8) == 0) return L",";
    return separator;
}

std::wstring GroupThousands(std::int64_t value, std::wstring_view separator) {
    // Digits of the magnitude, taken unsigned so that the most negative value
    // has one too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::wstring digits = std::to_wstring(magnitude);
    std::wstring text;
    if (value < 0) text += L'-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}

std::wstring WholeNumberText(std::int64_t value) {
    // Read once: the execution's progress text formats numbers for every
    // line it passes.
    static const std::wstring separator = ThousandsSeparator();
    return GroupThousands(value, separator);
}

std::wstring RoundedNumberText(double value) {
    if (std::isnan(value)) return WholeNumberText(0);
    const double rounded = std::round(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (rounded >= kLimit) return WholeNumberText(std::numeric_limits<std::int64_t>::max());
    if (rounded < -kLimit) return WholeNumberText(std::numeric_limits<std::int64_t>::min());
    return WholeNumberText(static_cast<std::int64_t>(rounded));
}
