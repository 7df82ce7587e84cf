/*
 * Checks the calendar and clock conversions with times and patterns given as literals, so the
 * results do not depend on the current time. Dates pass through three forms: broken-down fields, a
 * packed 32-bit value and text in a caller's pattern. Input that is no real date, or does not fit
 * the target form, comes back as an empty optional, and the tables mix such cases with good ones.
 * Where a conversion has an inverse, both directions are checked on the same values.
 */
#include "system/date_time.h"

#include <gtest/gtest.h>

// From the top bit down the value holds year - 1980 (7 bits), month (4), day (5), hour (5), minute
// (6) and seconds / 2 (5). For 2010-05-04 13:22:10 the year field is 30 and the seconds field 5.
// Larger units sit higher, so packed times compare in time order as plain numbers.
TEST(DosDateTime, PacksAndUnpacksTheSearchsBitLayout) {
    struct Case {
        DateTime time;
        std::uint32_t packed;
    } cases[] = {
        {{1980, 1, 1, 0, 0, 0}, 0x00210000u},
        {{2010, 5, 4, 13, 22, 10}, (30u << 25) | (5u << 21) | (4u << 16) | (13u << 11) | (22u << 5) | 5u},
        {{2107, 12, 31, 23, 59, 58}, (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u},
        {{2024, 2, 29, 10, 0, 58}, (44u << 25) | (2u << 21) | (29u << 16) | (10u << 11) | 29u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        // Both directions can share one table because its seconds are even; an odd second would
        // come back one lower.
        EXPECT_EQ(PackDosDateTime(c.time), c.packed);
        EXPECT_EQ(UnpackDosDateTime(c.packed), c.time);
    }
    // Odd seconds are cut to the 2-second unit; one hour is 2048 units.
    EXPECT_EQ(PackDosDateTime({2010, 5, 4, 13, 22, 11}), PackDosDateTime({2010, 5, 4, 13, 22, 10}));
    EXPECT_EQ(*PackDosDateTime({2010, 5, 4, 14, 0, 0}) - *PackDosDateTime({2010, 5, 4, 13, 0, 0}), 2048u);
    // Outside the range, or not a date: nothing.
    for (const DateTime& bad : {DateTime{1979, 12, 31, 23, 59, 59}, DateTime{2108, 1, 1}, DateTime{2023, 2, 29},
                                DateTime{2010, 13, 1}, DateTime{2010, 1, 1, 24, 0, 0}}) {
        // The year 2108 would need 128 in the year field, one more than its 7 bits hold; 1979
        // would be negative.
        EXPECT_FALSE(PackDosDateTime(bad).has_value()) << bad.year << "-" << bad.month << "-" << bad.day;
    }
    EXPECT_FALSE(UnpackDosDateTime(0).has_value());                          // month 0, day 0
    // The 5-bit seconds field can hold 30 and 31, which would mean seconds 60 and 62, so unpacking
    // has to check ranges and not just split bits.
    EXPECT_FALSE(UnpackDosDateTime(0x00210000u | 30u).has_value());         // second 60
    EXPECT_FALSE(UnpackDosDateTime(0x00210000u | (60u << 5)).has_value());  // minute 60
}

TEST(DateArithmetic, AddsDaysAndMinutesAcrossBoundaries) {
    EXPECT_EQ(DaysFromCivil({1970, 1, 1}), 0);
    EXPECT_EQ(CivilFromDays(DaysFromCivil({2000, 2, 29})), (Date{2000, 2, 29}));
    EXPECT_EQ(AddDays({2010, 3, 1}, -365), (Date{2009, 3, 1}));
    // Going back from 2012-03-01 crosses 29 February 2012, so the same day a year earlier is 366
    // days away and 365 days stop at 2 March.
    EXPECT_EQ(AddDays({2012, 3, 1}, -365), (Date{2011, 3, 2}));  // leap year in between
    EXPECT_EQ(AddDays({2010, 12, 31}, 1), (Date{2011, 1, 1}));
    EXPECT_EQ(AddMinutes({2010, 1, 1, 0, 30, 10}, -60), (DateTime{2009, 12, 31, 23, 30, 10}));
    EXPECT_EQ(AddMinutes({2012, 2, 28, 23, 59, 0}, 1), (DateTime{2012, 2, 29, 0, 0, 0}));
    // 1440 * 366 minutes are 366 days. The year 2009 has 365, so the result falls one day before
    // 2009-01-01.
    EXPECT_EQ(AddMinutes({2010, 1, 1, 0, 0, 0}, -1440 * 366), (DateTime{2008, 12, 31, 0, 0, 0}));
}

TEST(FormatDateTime, WritesTheProgramsFormats) {
    // Month, day, hour, minute and second are all below 10 and differ from each other, so a
    // missing zero or a swapped field shows in the text.
    const DateTime t{2010, 5, 4, 3, 2, 9, 7};
    struct Case {
        const wchar_t* format;
        const wchar_t* text;
    } cases[] = {
        {L"yyyy-mm-dd_hh-nn-ss", L"2010-05-04_03-02-09"},
        {L"yyyy-mm-dd_hh-nn", L"2010-05-04_03-02"},
        {L"yyyy-mm-dd_hh", L"2010-05-04_03"},
        {L"yyyy-mm-dd", L"2010-05-04"},
        {L"yyyy-mm", L"2010-05"},
        {L"yyyy", L"2010"},
        {L"yyyy-mm-dd hh:nn:ss ", L"2010-05-04 03:02:09 "},
        {L"d.m.yy h:n:s", L"4.5.10 3:2:9"},
        {L"YYYY-MM-DD", L"2010-05-04"},
        {L"hh:nn:ss.zzz", L"03:02:09.007"},
        {L"[yyyy]'yyyy'\"dd\"", L"[2010]yyyydd"},   // quoted text stands as it is
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // In these formats mm is the month and nn the minute; a doubled letter pads to two digits,
        // a single one does not, and upper case works as lower case. Characters that are no field
        // letters, such as the brackets, are copied.
        EXPECT_EQ(FormatDateTime(c.format, t), c.text);
    }
}

TEST(ShortDatePattern, ParsesDatesInTheLocalesOrder) {
    struct Case {
        const wchar_t* text;
        const wchar_t* pattern;
        std::optional<Date> date;
    } cases[] = {
        {L"5/4/2010", L"M/d/yyyy", Date{2010, 5, 4}},
        {L"05/04/2010", L"M/d/yyyy", Date{2010, 5, 4}},
        {L" 12/31/2010 ", L"M/d/yyyy", Date{2010, 12, 31}},
        {L"01.01.2010", L"dd.MM.yyyy", Date{2010, 1, 1}},
        {L"31.12.2010", L"dd.MM.yyyy", Date{2010, 12, 31}},
        {L"2010-05-04", L"yyyy-MM-dd", Date{2010, 5, 4}},
        {L"4. 5. 2010", L"d. M. yyyy", Date{2010, 5, 4}},
        {L"4/5/10", L"d/M/yy", Date{2010, 5, 4}},
        {L"4/5/99", L"d/M/yy", Date{1999, 5, 4}},
        {L"4/5/49", L"d/M/yy", Date{2049, 5, 4}},      // two digits lie in 1950..2049
        {L"4/5/50", L"d/M/yy", Date{1950, 5, 4}},
        {L"4/5/10", L"d/M/yyyy", Date{2010, 5, 4}},    // short year in a long pattern too
        {L"2/29/2012", L"M/d/yyyy", Date{2012, 2, 29}},
        {L"2/29/2011", L"M/d/yyyy", std::nullopt},   // no such day
        {L"13/1/2010", L"M/d/yyyy", std::nullopt},
        {L"01.01.2010", L"M/d/yyyy", std::nullopt},  // other separator
        {L"5/4", L"M/d/yyyy", std::nullopt},
        {L"5/4/2010/1", L"M/d/yyyy", std::nullopt},
        {L"5/4/20100", L"M/d/yyyy", std::nullopt},
        {L"a/4/2010", L"M/d/yyyy", std::nullopt},
        {L"", L"M/d/yyyy", std::nullopt},
        {L"5/4/2010", L"dddd, MMMM d, yyyy", std::nullopt},  // names: not a numeric pattern
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.text) + L" in " + c.pattern);
        // Blanks around the text and leading zeros are accepted, but separators, field count and
        // digit count must fit the pattern: 20100 is refused as a year. A two-digit year up to 49
        // belongs to 20xx, from 50 on to 19xx. The finished date must also exist, so 2/29 passes
        // for 2012 and fails for 2011.
        EXPECT_EQ(ParseDateInPattern(c.text, c.pattern), c.date);
    }
}

TEST(ShortDatePattern, WritesDatesThatReadBack) {
    struct Case {
        const wchar_t* pattern;
        const wchar_t* text;
    } cases[] = {
        {L"M/d/yyyy", L"1/5/2010"},
        {L"dd.MM.yyyy", L"05.01.2010"},
        {L"yyyy-MM-dd", L"2010-01-05"},
        {L"d/M/yy", L"5/1/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Padding follows the pattern, dd giving 05 and d giving 5. Day and month differ, so a
        // swapped order cannot read back as the same date.
        EXPECT_EQ(FormatDateInPattern({2010, 1, 5}, c.pattern), c.text);
        // For d/M/yy the century is lost in the text and comes back through the two-digit rule: 10
        // reads as 2010.
        EXPECT_EQ(ParseDateInPattern(c.text, c.pattern), (Date{2010, 1, 5}));
    }
}

TEST(ElapsedClockText, HoursWithoutLeadingZeroMinutesAndSecondsWithOne) {
    struct Case {
        std::uint64_t milliseconds;
        bool withSeconds;
        const wchar_t* text;
    } cases[] = {
        {0, true, L"0:00:00"},
        {999, true, L"0:00:00"},
        {61'000, true, L"0:01:01"},
        {3'599'999, true, L"0:59:59"},
        {36'000'000 + 7 * 60'000 + 5'000, true, L"10:07:05"},
        {3'660'000, false, L"1:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        // Parts of a second are cut, not rounded: 3'599'999 ms is still 0:59:59. Hours are not
        // limited to one digit, and without seconds the text is hours and minutes, so 3'660'000
        // ms, 61 minutes, gives 1:01.
        EXPECT_EQ(ElapsedClockText(c.milliseconds, c.withSeconds), c.text);
    }
}
