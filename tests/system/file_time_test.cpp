/*
 * Checks the conversions between UTC file times, packed local times, broken-down local times and
 * short dates in the user's format. Real files are used for one write time, while the other values
 * are built by a helper from plain numbers. The packed form is coarser and covers fewer years than
 * a file time, so the tests separate what survives a round trip from what is cut or refused.
 */
#include "system/file_time.h"

#include <gtest/gtest.h>

#include "support/test_tree.h"

// The tests run with TZ=UTC and the en-US locale: local time is UTC and the
// short date pattern is M/d/yyyy.
namespace {

// The day of the week stays 0, since SystemTimeToFileTime ignores it.
FILETIME Utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    FILETIME ft{};
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

// FILETIME has no comparison of its own, so its halves are joined into one 64-bit count of 100 ns
// units. An empty optional gives 0, which cannot match the dates compared here.
std::uint64_t Ticks(const std::optional<FILETIME>& t) {
    return t ? (static_cast<std::uint64_t>(t->dwHighDateTime) << 32) | t->dwLowDateTime : 0;
}

}  // namespace

TEST(FileTime, PacksAFilesWriteTimeAsTheSearchReportsIt) {
    TestTree tree;
    tree.WriteFile(L"a.txt", "a");
    // 11.9 seconds is neither even nor whole, so packing has to cut it to 10.
    tree.SetWriteTimeUtc(L"a.txt", Utc(2010, 5, 4, 13, 22, 11, 900));
    const std::optional<std::uint32_t> packed = PackedLocalTime(tree.WriteTimeUtc(L"a.txt"));
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(packed, PackDosDateTime({2010, 5, 4, 13, 22, 10}));

    // Back to a file time: the 2-second unit, in UTC.
    EXPECT_EQ(Ticks(FileTimeFromPackedLocal(*packed)), Ticks(Utc(2010, 5, 4, 13, 22, 10)));
    EXPECT_FALSE(FileTimeFromPackedLocal(0).has_value());
    EXPECT_FALSE(PackedLocalTime(Utc(1979, 12, 31, 23, 59, 59)).has_value());

    // Without the packed step the conversion keeps odd seconds and milliseconds in both
    // directions.
    EXPECT_EQ(LocalDateTime(Utc(2010, 5, 4, 13, 22, 11, 900)), (DateTime{2010, 5, 4, 13, 22, 11, 900}));
    EXPECT_EQ(Ticks(FileTimeFromLocal({2010, 5, 4, 13, 22, 11, 900})), Ticks(Utc(2010, 5, 4, 13, 22, 11, 900)));
    EXPECT_FALSE(FileTimeFromLocal({2010, 2, 30}).has_value());
}

// The packed form holds the years 1980 to 2107 only; a time outside them has
// no packed value instead of a wrapped one.
TEST(FileTime, PacksOnlyTheYearsThePackedFormHolds) {
    struct Case {
        FILETIME utc;
        std::optional<std::uint32_t> packed;
    };
    const Case cases[] = {
        {Utc(1975, 6, 15, 12, 0, 0), std::nullopt},
        {Utc(1979, 12, 31, 23, 59, 59), std::nullopt},
        {Utc(1601, 1, 2, 0, 0, 0), std::nullopt},
        {Utc(1980, 1, 1, 0, 0, 0), PackDosDateTime({1980, 1, 1, 0, 0, 0})},
        {Utc(2107, 12, 31, 23, 59, 58), PackDosDateTime({2107, 12, 31, 23, 59, 58})},
        {Utc(2108, 1, 1, 0, 0, 0), std::nullopt},
        {Utc(2300, 3, 1, 8, 0, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Ticks(c.utc));
        // The cases sit on both edges: 1980-01-01 00:00:00 and 2107-12-31 23:59:58 are the first
        // and last times that fit, and their neighbours just outside give nothing.
        EXPECT_EQ(PackedLocalTime(c.utc), c.packed);
    }
}

TEST(FileTime, ShortDatesFollowTheUsersLocale) {
    EXPECT_EQ(ShortDateFormat(), L"M/d/yyyy");
    EXPECT_EQ(FormatShortDate({2010, 1, 5}), L"1/5/2010");
    EXPECT_EQ(ParseShortDate(L" 12/31/2010 "), (Date{2010, 12, 31}));
    // The text is a real date, but its dots and day-first order do not fit M/d/yyyy, so no other
    // order is tried.
    EXPECT_FALSE(ParseShortDate(L"31.12.2010").has_value());
    EXPECT_EQ(ParseShortDate(FormatShortDate(Today())), Today());
    const DateTime now = NowLocal();
    // The current time cannot be compared with a fixed value, so it is checked for being a real
    // date in a plausible year.
    EXPECT_TRUE(IsValidDateTime(now));
    EXPECT_GE(now.year, 2020);
}
