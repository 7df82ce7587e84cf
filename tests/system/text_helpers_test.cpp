#include "system/text_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

TEST(TextBetween, TakesTheTextBetweenTheFirstOpenAndTheNextClose) {
    struct Case {
        const wchar_t* text;
        const wchar_t* open;
        const wchar_t* close;
        const wchar_t* expected;
    } cases[] = {
        {L"a|MAIN|b", L"|", L"|", L"MAIN"},
        {L"a|MAIN", L"|", L"|", L""},           // one delimiter only
        {L"abc", L"|", L"|", L""},              // none
        {L"t=[1/2/2010_]x", L"t=[", L"]", L"1/2/2010_"},
        {L"||x", L"|", L"|", L""},              // empty between
        {L"[a]b]", L"[", L"]", L"a"},           // the first close after open
        {L"x]y[z]", L"[", L"]", L"z"},          // a close before open does not count
        {L"a|b|c", L"", L"|", L""},             // an empty delimiter is found nowhere
        {L"a|b|c", L"|", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextBetween(c.text, c.open, c.close), c.expected);
    }
}

// One table for the four in-place replacers: which function, its arguments,
// the text before and after.
TEST(Replace, ReplacesAsTheBatchLanguageNeeds) {
    enum Fn { First, All, AllNoCase, Swap };
    struct Case {
        Fn fn;
        const wchar_t* search;
        const wchar_t* replacement;
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {First, L"C:", L"|SYSTEM|", L"c:\\work", L"|SYSTEM|\\work"},
        {First, L"c:", L"X", L"c:\\a c:\\b", L"X\\a c:\\b"},           // only the first
        {First, L"q:", L"X", L"c:\\a", L"c:\\a"},                      // none: unchanged
        {First, L"", L"X", L"abc", L"abc"},                            // empty search never matches
        {All, L"a", L"ab", L"banana", L"banana"},                      // replacement contains search
        {All, L"%:", L"E:", L"%:\\a > %:\\b", L"E:\\a > E:\\b"},
        {All, L"ab", L"a", L"aabb", L"aa"},                            // formed with the neighbours: aabb > aab > aa
        {All, L"x", L"", L"xaxbx", L"ab"},
        {All, L"A", L"b", L"aAa", L"aba"},                             // case-sensitive
        {All, L"", L"b", L"abc", L"abc"},
        {AllNoCase, L"%MYDOCS%", L"D:\\Docs", L"%mydocs%\\a > %MyDocs%\\b", L"D:\\Docs\\a > D:\\Docs\\b"},
        {AllNoCase, L"a", L"AB", L"banana", L"banana"},                // guard without case too
        {AllNoCase, L"ab", L"A", L"AaBb", L"AA"},
        {Swap, L"c:", L"d:", L"c:\\a > D:\\b", L"d:\\a > c:\\b"},
        {Swap, L"c:", L"d:", L"c:\\a > c:\\b", L"d:\\a > d:\\b"},
        {Swap, L"ab", L"a", L"abc", L"ac"},                            // same position: first wins
        {Swap, L"a", L"aa", L"a", L"aa"},                              // inserted text is not scanned again
        {Swap, L"x", L"y", L"abc", L"abc"},
        {Swap, L"", L"y", L"abc", L"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.search) + L" -> " + c.replacement + L" in " + c.text);
        std::wstring text = c.text;
        switch (c.fn) {
            case First: ReplaceFirstNoCase(c.search, c.replacement, text); break;
            case All: ReplaceAll(c.search, c.replacement, text); break;
            case AllNoCase: ReplaceAllNoCase(c.search, c.replacement, text); break;
            case Swap: SwapAllNoCase(c.search, c.replacement, text); break;
        }
        EXPECT_EQ(text, c.expected);
    }
}

TEST(Replace, ArgumentsMayPointIntoTheChangedText) {
    std::wstring text = L"c:\\a > d:\\b";
    SwapAllNoCase(std::wstring_view(text).substr(0, 2), std::wstring_view(text).substr(7, 2), text);
    EXPECT_EQ(text, L"d:\\a > c:\\b");
}

TEST(Replace, AReplacementThatFeedsItselfThroughItsNeighboursChangesNothing) {
    // "ab" -> "bbaa" never contains "ab", yet "aab" forms a new "ab" after
    // every step and would grow without end.
    for (bool noCase : {false, true}) {
        std::wstring text = L"x aab y";
        if (noCase) ReplaceAllNoCase(L"AB", L"bbaa", text);
        else ReplaceAll(L"ab", L"bbaa", text);
        EXPECT_EQ(text, L"x aab y");
    }
    // While an honest one that forms a few more occurrences still runs to its end.
    std::wstring text = L"aabb";
    ReplaceAll(L"ab", L"a", text);
    EXPECT_EQ(text, L"aa");
}

namespace {

// The replacers written out the slow, plain way: search again from the very
// start after every replacement; nothing when the run does not end.
bool SameLetter(wchar_t a, wchar_t b, bool noCase) {
    return noCase ? UpperCaseChar(a) == UpperCaseChar(b) : a == b;
}

std::size_t PlainFind(const std::wstring& text, const std::wstring& search, std::size_t from, bool noCase) {
    for (std::size_t i = from; i + search.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < search.size() && SameLetter(text[i + k], search[k], noCase)) ++k;
        if (k == search.size()) return i;
    }
    return std::wstring::npos;
}

std::optional<std::wstring> PlainReplaceAll(const std::wstring& search, const std::wstring& replacement,
                                            std::wstring text, bool noCase) {
    if (search.empty() || PlainFind(replacement, search, 0, noCase) != std::wstring::npos) return text;
    for (int steps = 0; steps < 20000 && text.size() < 20000; ++steps) {
        const std::size_t at = PlainFind(text, search, 0, noCase);
        if (at == std::wstring::npos) return text;
        text.replace(at, search.size(), replacement);
    }
    return std::nullopt;
}

std::wstring PlainSwap(const std::wstring& a, const std::wstring& b, std::wstring text) {
    if (a.empty() || b.empty()) return text;
    for (std::size_t scan = 0;;) {
        const std::size_t atA = PlainFind(text, a, scan, true), atB = PlainFind(text, b, scan, true);
        if (atA == std::wstring::npos && atB == std::wstring::npos) return text;
        const bool first = atA <= atB;
        const std::size_t at = first ? atA : atB;
        text.replace(at, (first ? a : b).size(), first ? b : a);
        scan = at + (first ? b : a).size();
    }
}

}  // namespace

// Many small random cases against the plain forms above, so that the fast
// restart point and the case folding cannot drift from them.
TEST(Replace, AgreesWithThePlainAlgorithmOnRandomTexts) {
    std::mt19937 random(20101);
    const auto word = [&random](std::size_t maxLength) {
        static constexpr wchar_t kLetters[] = L"abAB:";
        std::wstring w(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), L'a');
        for (wchar_t& c : w) c = kLetters[std::uniform_int_distribution<int>(0, 4)(random)];
        return w;
    };
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::wstring search = word(3), replacement = word(4), original = word(12);
        const bool noCase = i % 2 == 1;
        const std::optional<std::wstring> expected = PlainReplaceAll(search, replacement, original, noCase);
        std::wstring text = original;
        if (noCase) ReplaceAllNoCase(search, replacement, text);
        else ReplaceAll(search, replacement, text);
        if (expected) {
            ++compared;
            ASSERT_EQ(text, *expected) << "search " << testing::PrintToString(search) << " by "
                                       << testing::PrintToString(replacement) << " in "
                                       << testing::PrintToString(original) << (noCase ? " without case" : "");
        } else {
            ASSERT_EQ(text, original) << "a run without end leaves the text as it was";
        }
        std::wstring swapped = original;
        SwapAllNoCase(search, replacement, swapped);
        ASSERT_EQ(swapped, PlainSwap(search, replacement, original));
    }
    EXPECT_GT(compared, 15000);  // the table really exercised finished runs
}

TEST(Replace, LongTextsStayFast) {
    // A million replacements must not take a rescan of the text each.
    std::wstring text(1'000'000, L'a');
    ReplaceAll(L"a", L"b", text);
    EXPECT_EQ(text, std::wstring(1'000'000, L'b'));
}

TEST(NoCase, FoldsLettersBeyondAsciiLikeTheFileSystem) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    } cases[] = {
        {L"BACKUP DISK", L"backup disk", true},
        {L"ÄRCHIV", L"ärchiv", true},
        {L"ΣΟΦΙΑ", L"σοφια", true},     // Greek
        {L"ДИСК", L"диск", true},       // Cyrillic
        {L"a", L"b", false},
        {L"ß", L"SS", false},           // one code unit for one: no expansion
        {L"ab", L"abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal);
    }
    EXPECT_EQ(UpperCase(L"stick ä1"), L"STICK Ä1");
    std::wstring text = L"|ärchiv|\\x";
    ReplaceFirstNoCase(L"|ÄRCHIV|", L"E:", text);
    EXPECT_EQ(text, L"E:\\x");
    EXPECT_EQ(FindNoCase(L"xxABc", L"abC"), 2u);
    EXPECT_EQ(FindNoCase(L"xxABc", L"abC", 3), std::wstring::npos);
    EXPECT_TRUE(StartsWithNoCase(L"\\\\pc\\share", L"\\\\PC"));
    EXPECT_TRUE(EndsWithNoCase(L"list.BAL", L".bal"));
}

TEST(TextHelpers, PaddingFillsUpToTheWidthAndNeverCuts) {
    const struct {
        const wchar_t* text;
        std::size_t width;
        wchar_t fill;
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {L"12,345", 9, L' ', L"   12,345", L"12,345   "},
        {L"7", 2, L'0', L"07", L"70"},
        {L"", 3, L' ', L"   ", L"   "},
        {L"exact", 5, L' ', L"exact", L"exact"},
        {L"too long", 3, L' ', L"too long", L"too long"},
        {L"\u00e4\u65e5", 3, L' ', L" \u00e4\u65e5", L"\u00e4\u65e5 "},
        {L"x", 0, L' ', L"x", L"x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.text)) << " " << c.width);
        EXPECT_EQ(PaddedLeft(c.text, c.width, c.fill), c.left);
        EXPECT_EQ(PaddedRight(c.text, c.width, c.fill), c.right);
    }
}
