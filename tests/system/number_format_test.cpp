/*
 * Checks how whole and fractional numbers become grouped text. GroupThousands is tested with
 * separators passed in, the other functions with the separator of the current locale.
 */
#include "system/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Groups are counted from the right and the sign is no digit, so -999 gets no separator. The
// smallest value is a case of its own: its magnitude is one more than the largest int64 and cannot
// be had by plain negation.
TEST(NumberFormat, GroupsDigitsByThreeWithAnySeparator) {
    struct Case {
        std::int64_t value;
        const wchar_t* separator;
        const wchar_t* text;
    } cases[] = {
        {0, L",", L"0"},
        {999, L",", L"999"},
        {1000, L",", L"1,000"},
        {1536000, L",", L"1,536,000"},
        {-1536000, L",", L"-1,536,000"},
        {-999, L",", L"-999"},
        {5368709120, L".", L"5.368.709.120"},
        {1234567, L"\u00A0", L"1\u00A0234\u00A0567"},  // a no-break space, as several locales use
        {1234567, L"", L"1234567"},                     // a locale without separator
        {1234567, L"''", L"1''234''567"},               // more than one character
        {std::numeric_limits<std::int64_t>::max(), L",", L"9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), L",", L"-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GroupThousands(c.value, c.separator), c.text);
    }
}

// The tests run in the en-US locale: the separator is ",".
TEST(NumberFormat, UsesTheLocalesSeparatorAndRoundsHalvesAwayFromZero) {
    // Checked first because the expected texts below contain commas.
    EXPECT_EQ(ThousandsSeparator(), L",");
    EXPECT_EQ(WholeNumberText(1536000), L"1,536,000");
    EXPECT_EQ(WholeNumberText(static_cast<std::int64_t>(std::uint64_t{5} << 40)), L"5,497,558,138,880");
    // A double outside the int64 range has no defined conversion in C++, so 1e300 must end at the
    // limit and NaN at 0. A value such as -0.4 must lose its sign when it rounds to zero.
    struct Case {
        double value;
        const wchar_t* text;
    } cases[] = {
        {1535999.5, L"1,536,000"},
        {1535999.4, L"1,535,999"},
        {0.5, L"1"},
        {2.5, L"3"},  // not to the even neighbour
        {-2.5, L"-3"},
        {-0.4, L"0"},
        {5.0 * 1024 * 1024 * 1024, L"5,368,709,120"},
        {1e300, L"9,223,372,036,854,775,807"},
        {-1e300, L"-9,223,372,036,854,775,808"},
        {std::numeric_limits<double>::quiet_NaN(), L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundedNumberText(c.value), c.text);
    }
}
