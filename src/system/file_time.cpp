/*
 * Converts between UTC file times, local calendar times and packed DOS values, passing through a
 * local FILETIME on the way, and gives nothing when a step fails. The local step uses the
 * time-zone and daylight-saving offset in force now, not the one of the file's date, in both
 * directions. The short-date functions take the user's pattern from the system and leave parsing
 * to the pattern code of date_time.h.
 */
#include "system/file_time.h"

#include <vector>

namespace {

// The day of the week stays 0, which is harmless because SystemTimeToFileTime ignores it. The
// casts to WORD do no checking, so callers validate first.
SYSTEMTIME ToSystemTime(const DateTime& t) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    st.wMilliseconds = static_cast<WORD>(t.millisecond);
    return st;
}

DateTime FromSystemTime(const SYSTEMTIME& st) {
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

}  // namespace

std::optional<std::uint32_t> PackedLocalTime(const FILETIME& utc) {
    FILETIME local{};
    WORD date = 0, time = 0;
    if (!FileTimeToLocalFileTime(&utc, &local)) return std::nullopt;
    // Some systems' FileTimeToDosDateTime wraps a year outside 1980..2107 into
    // the 7-bit field instead of failing; the range is checked here first.
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&local, &st) || st.wYear < 1980 || st.wYear > 2107) return std::nullopt;
    if (!FileTimeToDosDateTime(&local, &date, &time)) return std::nullopt;
    // With the date in the high word, packed values compare in time order as plain integers.
    // 2024-03-05 14:30:10 has date 0x5865 and time 0x73C5, giving 0x586573C5.
    return (static_cast<std::uint32_t>(date) << 16) | time;
}

std::optional<FILETIME> FileTimeFromPackedLocal(std::uint32_t packed) {
    // The unpacked result is dropped; the call serves only to refuse impossible fields, such as
    // month 0, before the system converts them.
    if (!UnpackDosDateTime(packed)) return std::nullopt;
    FILETIME local{}, utc{};
    if (!DosDateTimeToFileTime(static_cast<WORD>(packed >> 16), static_cast<WORD>(packed & 0xFFFF), &local) ||
        !LocalFileTimeToFileTime(&local, &utc)) {
        return std::nullopt;
    }
    return utc;
}

std::optional<DateTime> LocalDateTime(const FILETIME& utc) {
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return std::nullopt;
    return FromSystemTime(st);
}

std::optional<FILETIME> FileTimeFromLocal(const DateTime& t) {
    // FILETIME counts from the year 1601 and cannot hold an earlier local time.
    if (!IsValidDateTime(t) || t.year < 1601) return std::nullopt;
    const SYSTEMTIME st = ToSystemTime(t);
    FILETIME local{}, utc{};
    if (!SystemTimeToFileTime(&st, &local) || !LocalFileTimeToFileTime(&local, &utc)) return std::nullopt;
    return utc;
}

DateTime NowLocal() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return FromSystemTime(st);
}

Date Today() { return NowLocal().date(); }

std::wstring ShortDateFormat() {
    // Without a buffer the call returns the length needed, including the final zero. A length of 1
    // is therefore an empty pattern and leads to the fallback, as does a failure (0).
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0);
    if (n > 1) {
        std::vector<wchar_t> buffer(n);
        if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, buffer.data(), n) > 1) {
            // Built from the pointer, so the string ends before the terminating zero that the
            // buffer also holds.
            return std::wstring(buffer.data());
        }
    }
    return L"M/d/yyyy";
}

std::optional<Date> ParseShortDate(std::wstring_view text) { return ParseDateInPattern(text, ShortDateFormat()); }

std::wstring FormatShortDate(const Date& date) {
    if (!IsValidDate(date)) return {};
    const SYSTEMTIME st = ToSystemTime(DateTime{date.year, date.month, date.day});
    wchar_t buffer[128] = {};
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer,
                        static_cast<int>(std::size(buffer)), nullptr) > 0) {
        return buffer;
    }
    // Reached when the system refuses the date, for example a year before 1601; the user's pattern
    // is then applied by our own formatter.
    return FormatDateInPattern(date, ShortDateFormat());
}

// Calendar arithmetic crosses month and year ends: one day back from 1 January is 31 December. A
// negative count gives a later date.
std::wstring TodayShortDate(int daysBack) { return FormatShortDate(AddDays(Today(), -daysBack)); }
