/*
 * Dates are turned into day numbers and back, and every shift of a date or time goes through that
 * count. Packing, unpacking and parsing share the validity checks and return nothing for a bad
 * value. The formatters walk their pattern run by run: RunLength finds a run of equal letters, and
 * AppendNumber writes the padded value. ParseDateInPattern first has ReadPattern reduce the
 * pattern to a field order and one separator, then reads three numbers in that order. No state is
 * kept between calls.
 */
#include "system/date_time.h"

#include <array>
#include <cstdio>

#include "system/text_helpers.h"

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The check must come before the table lookup, which uses month - 1 as index. The result 0
    // makes every day of such a month invalid.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const Date& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= DaysInMonth(d.year, d.month);
}

bool IsValidDateTime(const DateTime& t) {
    return IsValidDate(t.date()) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59 && t.millisecond >= 0 && t.millisecond <= 999;
}

// Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t DaysFromCivil(const Date& date) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls at the very end of a year.
    std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Integer division truncates toward zero; subtracting 399 first makes it round down for
    // negative years. For y = -1 the era is -1 and yoe becomes 399, so yoe stays in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t m = date.month;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0 for
    // March, 31 for April, 61 for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. For
    // 1970-01-01: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

Date CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. The last term handles the final day of
    // an era: 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverse of the month formula in DaysFromCivil; mp is 0 for March and 11 for February, so the
    // last two values belong to the next calendar year.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

Date AddDays(const Date& date, std::int64_t days) { return CivilFromDays(DaysFromCivil(date) + days); }

DateTime AddMinutes(const DateTime& time, std::int64_t minutes) {
    std::int64_t total = DaysFromCivil(time.date()) * 1440 + time.hour * 60 + time.minute + minutes;
    // Rounds down for negative totals too, so that inDay stays in 0..1439. A total of -1 gives
    // days = -1 and inDay = 1439, which is 23:59 on 1969-12-31.
    std::int64_t days = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
    const std::int64_t inDay = total - days * 1440;
    const Date d = CivilFromDays(days);
    return {d.year, d.month, d.day, static_cast<int>(inDay / 60), static_cast<int>(inDay % 60), time.second,
            time.millisecond};
}

std::optional<std::uint32_t> PackDosDateTime(const DateTime& t) {
    // The year range keeps year - 1980 within its 7 bits, and the validity check keeps the other
    // fields from spilling into their neighbours when they are combined.
    if (!IsValidDateTime(t) || t.year < 1980 || t.year > 2107) return std::nullopt;
    const std::uint32_t date = (static_cast<std::uint32_t>(t.year - 1980) << 9) | (t.month << 5) | t.day;
    // Halving drops an odd second: 59 is stored as 29 and unpacks as 58.
    const std::uint32_t time = (t.hour << 11) | (t.minute << 5) | (t.second / 2);
    return (date << 16) | time;
}

std::optional<DateTime> UnpackDosDateTime(std::uint32_t packed) {
    const std::uint32_t date = packed >> 16, time = packed & 0xFFFF;
    DateTime t{static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 0x0F), static_cast<int>(date & 0x1F),
               static_cast<int>(time >> 11),         static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2),
               0};
    // The bit fields can hold more than a date allows, such as month 0 or 15, day 0, or 31 * 2 =
    // 62 seconds, so the check has to follow the unpacking.
    if (!IsValidDateTime(t)) return std::nullopt;
    return t;
}

namespace {

wchar_t Lower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Length of the run of one letter starting at `at`, ignoring case. `at` must lie inside `s`. The
// result is at least 1, which keeps the callers' loops moving.
std::size_t RunLength(std::wstring_view s, std::size_t at) {
    std::size_t n = 1;
    while (at + n < s.size() && Lower(s[at + n]) == Lower(s[at])) ++n;
    return n;
}

void AppendNumber(std::wstring& out, int value, int width) {
    if (value < 0) out += L'-';
    out += PaddedLeft(std::to_wstring(value < 0 ? -value : value), static_cast<std::size_t>(width), L'0');
}

}  // namespace

std::wstring FormatDateTime(std::wstring_view format, const DateTime& t) {
    std::wstring out;
    for (std::size_t i = 0; i < format.size();) {
        const wchar_t c = Lower(format[i]);
        if (format[i] == L'\'' || format[i] == L'"') {
            // Only the same kind of quote closes the text, so the other kind can stand inside it.
            // Without a closing quote the rest of the format is literal.
            const std::size_t end = format.find(format[i], i + 1);
            const std::size_t stop = end == std::wstring_view::npos ? format.size() : end;
            out.append(format.substr(i + 1, stop - i - 1));
            i = stop == format.size() ? stop : stop + 1;
            continue;
        }
        const std::size_t n = RunLength(format, i);
        switch (c) {
            case L'y':
                // Three or more letters give the full year; one or two give two digits, so 2005
                // becomes "05".
                if (n >= 3) AppendNumber(out, t.year, 4);
                else AppendNumber(out, t.year % 100, 2);
                break;
            case L'm': AppendNumber(out, t.month, n >= 2 ? 2 : 1); break;
            case L'd': AppendNumber(out, t.day, n >= 2 ? 2 : 1); break;
            case L'h': AppendNumber(out, t.hour, n >= 2 ? 2 : 1); break;
            case L'n': AppendNumber(out, t.minute, n >= 2 ? 2 : 1); break;
            case L's': AppendNumber(out, t.second, n >= 2 ? 2 : 1); break;
            case L'z': AppendNumber(out, t.millisecond, n >= 2 ? 3 : 1); break;
            // Copied from the format itself, not from the lowered `c`, so literal letters keep
            // their case.
            default: out.append(format.substr(i, n)); break;
        }
        i += n;
    }
    return out;
}

namespace {

enum class Field { Day, Month, Year };

// order[k] is the field that the k-th number of the text fills; a separator of 0 means none has
// been found yet.
struct Pattern {
    std::array<Field, 3> order{};
    int count = 0;
    wchar_t separator = 0;
};

// The order of day, month and year and the separator of a short-date pattern;
// nothing for a pattern without all three.
std::optional<Pattern> ReadPattern(std::wstring_view pattern) {
    Pattern p;
    bool seen[3] = {};
    for (std::size_t i = 0; i < pattern.size();) {
        const wchar_t c = pattern[i];
        if (c == L'\'') {  // quoted literal: skip
            const std::size_t end = pattern.find(L'\'', i + 1);
            i = end == std::wstring_view::npos ? pattern.size() : end + 1;
            continue;
        }
        const std::size_t n = RunLength(pattern, i);
        // Stays empty for characters that are no usable field. The first such character that is
        // neither a blank nor one of the pattern letters becomes the separator, and later ones are
        // ignored.
        std::optional<Field> field;
        if (c == L'd' && n <= 2) field = Field::Day;
        else if (c == L'M' && n <= 2) field = Field::Month;
        else if (c == L'y' || c == L'Y') field = Field::Year;
        else if (c == L'd' || c == L'M' || c == L'g') field = std::nullopt;  // day or month names, era: unusable
        else if (p.separator == 0 && c != L' ') p.separator = c;
        if (field) {
            const int k = static_cast<int>(*field);
            // A field given twice makes the pattern ambiguous, so it is refused. This also keeps
            // the index into `order` below 3.
            if (seen[k] || p.count == 3) return std::nullopt;
            seen[k] = true;
            p.order[p.count++] = *field;
        }
        i += n;
    }
    if (p.count != 3 || p.separator == 0) return std::nullopt;
    return p;
}

}  // namespace

std::optional<Date> ParseDateInPattern(std::wstring_view text, std::wstring_view pattern) {
    const std::optional<Pattern> p = ReadPattern(pattern);
    if (!p) return std::nullopt;
    text = TrimBlanks(text);

    int values[3] = {};
    int digitCounts[3] = {};
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            // Blanks around the separator are allowed, as in "4. 5. 2010".
            while (at < text.size() && text[at] == L' ') ++at;
            if (at >= text.size() || text[at] != p->separator) return std::nullopt;
            ++at;
            while (at < text.size() && text[at] == L' ') ++at;
        }
        while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
            // Refusing a fifth digit before it is added keeps each value at 9999 or less, so the
            // multiplication cannot overflow.
            if (++digitCounts[k] > 4) return std::nullopt;
            values[k] = values[k] * 10 + (text[at] - L'0');
            ++at;
        }
        // A missing number is an error and not a zero, as in "4//2010".
        if (digitCounts[k] == 0) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    Date date{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        switch (p->order[k]) {
            case Field::Day: date.day = values[k]; break;
            case Field::Month: date.month = values[k]; break;
            case Field::Year:
                date.year = values[k];
                // The number of digits decides, not the value: "49" is 2049, "50" is 1950, but
                // "0049" stays year 49.
                if (digitCounts[k] <= 2) date.year += date.year < 50 ? 2000 : 1900;
                break;
        }
    }
    // The numbers were only read so far; here a date such as February 30 is turned away.
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

std::wstring FormatDateInPattern(const Date& date, std::wstring_view pattern) {
    std::wstring out;
    for (std::size_t i = 0; i < pattern.size();) {
        const wchar_t c = pattern[i];
        if (c == L'\'') {
            const std::size_t end = pattern.find(L'\'', i + 1);
            const std::size_t stop = end == std::wstring_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        const std::size_t n = RunLength(pattern, i);
        // Unlike FormatDateTime, case matters here, and the run length is the width: day 4 is "4"
        // for "d" and "04" for "dd". Longer runs of d or M are copied as they stand.
        if (c == L'd' && n <= 2) AppendNumber(out, date.day, static_cast<int>(n));
        else if (c == L'M' && n <= 2) AppendNumber(out, date.month, static_cast<int>(n));
        else if (c == L'y' || c == L'Y') {
            if (n <= 2) AppendNumber(out, date.year % 100, static_cast<int>(n));
            else AppendNumber(out, date.year, 4);
        } else {
            out.append(pattern.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::wstring ElapsedClockText(std::uint64_t milliseconds, bool withSeconds) {
    // Part seconds are dropped, and hours are not wrapped at 24: 90061000 ms gives "25:01:01".
    const unsigned long long seconds = milliseconds / 1000;
    wchar_t buf[48];
    if (withSeconds)
        std::swprintf(buf, 48, L"%llu:%02llu:%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::swprintf(buf, 48, L"%llu:%02llu", seconds / 3600, seconds / 60 % 60);
    return buf;
}
