// Calendar dates and times as the program shows and compares them: the packed
// 32-bit DOS date-time of the file system search (2-second resolution), the
// format strings of dated folders and reports ("yyyy-mm-dd_hh-nn-ss"; "nn" is
// minutes), and dates written in a short-date pattern ("M/d/yyyy").
// Pure arithmetic: no system calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Date {
    int year = 1980;
    int month = 1;
    int day = 1;

    auto operator<=>(const Date&) const = default;
};

struct DateTime {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    [[nodiscard]] Date date() const { return {year, month, day}; }
    auto operator<=>(const DateTime&) const = default;
};

[[nodiscard]] bool IsLeapYear(int year);
[[nodiscard]] int DaysInMonth(int year, int month);
[[nodiscard]] bool IsValidDate(const Date& date);
[[nodiscard]] bool IsValidDateTime(const DateTime& time);

// Days since 1970-01-01 (negative before) and back; proleptic Gregorian.
[[nodiscard]] std::int64_t DaysFromCivil(const Date& date);
[[nodiscard]] Date CivilFromDays(std::int64_t days);
[[nodiscard]] Date AddDays(const Date& date, std::int64_t days);
[[nodiscard]] DateTime AddMinutes(const DateTime& time, std::int64_t minutes);

// Packed DOS date-time: bits 0-4 seconds/2, 5-10 minutes, 11-15 hours,
// 16-20 day, 21-24 month, 25-31 year-1980. Packing truncates odd seconds;
// nothing for a time outside 1980..2107 or not a valid date-time.
[[nodiscard]] std::optional<std::uint32_t> PackDosDateTime(const DateTime& time);
// Nothing for a packed value that is not a valid date-time.
[[nodiscard]] std::optional<DateTime> UnpackDosDateTime(std::uint32_t packed);

// Formats with the tokens yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s, zzz
// (letters in either case); text in single or double quotes, and every other
// character, stands as it is.
[[nodiscard]] std::wstring FormatDateTime(std::wstring_view format, const DateTime& time);

// Reads a date written in a short-date pattern of the system's kind (d, dd,
// M, MM, y, yy, yyyy and one separator, e.g. "M/d/yyyy", "dd.MM.yyyy",
// "yyyy-MM-dd"). The numbers come in the pattern's order, separated by the
// pattern's separator; leading zeros are optional; a year of one or two
// digits lies in 1950..2049. Nothing for text that is not such a valid date.
[[nodiscard]] std::optional<Date> ParseDateInPattern(std::wstring_view text, std::wstring_view pattern);
// Writes a date in such a pattern.
[[nodiscard]] std::wstring FormatDateInPattern(const Date& date, std::wstring_view pattern);

// Elapsed milliseconds as "h:nn:ss" (or "h:nn" without seconds); the hours
// have no leading zero.
[[nodiscard]] std::wstring ElapsedClockText(std::uint64_t milliseconds, bool withSeconds = true);
