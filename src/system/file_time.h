// File times between the system's UTC FILETIME and the local, packed DOS
// date-time in which the program compares and sets them, plus today's date and
// the system's short-date format.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/date_time.h"

// UTC file time -> packed local DOS date-time, exactly as the file system
// search's conversion gives it (FileTimeToLocalFileTime, then
// FileTimeToDosDateTime); nothing outside 1980..2107.
[[nodiscard]] std::optional<std::uint32_t> PackedLocalTime(const FILETIME& utc);
// Packed local DOS date-time -> UTC file time (DosDateTimeToFileTime, then
// LocalFileTimeToFileTime); nothing for an invalid packed value.
[[nodiscard]] std::optional<FILETIME> FileTimeFromPackedLocal(std::uint32_t packed);

// UTC file time -> local calendar time (millisecond precision) and back.
[[nodiscard]] std::optional<DateTime> LocalDateTime(const FILETIME& utc);
[[nodiscard]] std::optional<FILETIME> FileTimeFromLocal(const DateTime& local);

[[nodiscard]] DateTime NowLocal();
[[nodiscard]] Date Today();

// The user's short-date pattern ("M/d/yyyy" for en-US).
[[nodiscard]] std::wstring ShortDateFormat();
// A date in the user's short-date format, blanks at the ends ignored.
[[nodiscard]] std::optional<Date> ParseShortDate(std::wstring_view text);
[[nodiscard]] std::wstring FormatShortDate(const Date& date);
// Today's date, or the date `daysBack` days ago, in the user's short-date format.
[[nodiscard]] std::wstring TodayShortDate(int daysBack = 0);
