// Whole numbers as the user reads them in the status bar, the report and the
// usage log: digits grouped by three with the locale's thousands separator
// ("1,536,000" in en-US).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The user locale's thousands separator (may be empty or longer than one
// character); "," when the locale cannot be read.
[[nodiscard]] std::wstring ThousandsSeparator();

// `value` with `separator` between groups of three digits; a minus sign
// stays in front. No system call.
[[nodiscard]] std::wstring GroupThousands(std::int64_t value, std::wstring_view separator);

// `value` grouped with the user locale's separator, as read at the first call.
[[nodiscard]] std::wstring WholeNumberText(std::int64_t value);
// `value` rounded to the nearest whole number (halves away from zero), then
// grouped with the user locale's separator. A value beyond the 64-bit range
// is held at its end; not-a-number reads "0".
[[nodiscard]] std::wstring RoundedNumberText(double value);
