// Texts of the execution's progress display.
#pragma once

#include <cstdint>
#include <string>

// A whole number with the user's thousands separators and no decimals.
[[nodiscard]] std::wstring GroupedNumber(double value);

// Elapsed milliseconds as "h:nn:ss" (withSeconds) or "h:nn".
[[nodiscard]] std::wstring ElapsedText(std::uint64_t milliseconds, bool withSeconds);
