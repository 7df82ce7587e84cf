/*
 * Drives IniFile against real files and looks at both ends, the values read back and the bytes
 * left on disk. A write to a missing file creates it as UTF-16LE, a write to an 8-bit file
 * converts it, and a write to a UTF-16 file keeps its byte order. Within a test the order of calls
 * matters, as later reads and listings rely on the earlier writes and deletions.
 */
#include "system/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_tree.h"

TEST(IniFile, ParsesOnlyWholeNumbersThatFit) {
    struct Case {
        const wchar_t* text;
        std::optional<int> value;
    };
    // The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int, so
    // -2147483648 would be the negation of a wider number. Blanks around the number are accepted;
    // a blank inside it, a fraction, a hex prefix or a lone sign gives nullopt, and so does a
    // number out of range, which is not clamped.
    const Case cases[] = {
        {L"12", 12},           {L" -7 ", -7},         {L"+3", 3},
        {L"2147483647", 2147483647}, {L"-2147483648", -2147483647 - 1},
        {L"2147483648", std::nullopt}, {L"99999999999999999999", std::nullopt},
        {L"1.5", std::nullopt}, {L"", std::nullopt}, {L"-", std::nullopt},
        {L"0x10", std::nullopt}, {L"1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseWholeNumber(c.text), c.value);
    }
}

TEST(IniFile, WritesAUnicodeFileAndReadsEveryValueBack) {
    TestTree tree;
    IniFile ini(tree.Path(L"settings.ini"));
    EXPECT_FALSE(ini.Exists());
    EXPECT_FALSE(ini.MaybeReadString(L"A", L"x").has_value());
    EXPECT_TRUE(ini.Sections().empty());

    // The clef lies outside the 16-bit range and takes two UTF-16 units, and no single 8-bit code
    // page holds both the Greek and the Japanese names, so only a Unicode file can give this value
    // back unchanged.
    const std::wstring unicode = L"D:\\Ελληνικά\\日本語\\𝄞 music";
    const std::wstring longValue(5000, L'v');
    ASSERT_TRUE(ini.WriteString(L"A", L"Path", unicode).ok());
    ASSERT_TRUE(ini.WriteString(L"A", L"Empty", L"").ok());
    ASSERT_TRUE(ini.WriteString(L"A", L"Long", longValue).ok());
    ASSERT_TRUE(ini.WriteInt(L"B", L"Count", -42).ok());
    ASSERT_TRUE(ini.WriteBool(L"B", L"On", true).ok());
    ASSERT_TRUE(ini.WriteBool(L"B", L"Off", false).ok());

    EXPECT_EQ(tree.ReadFile(L"settings.ini").substr(0, 2), std::string("\xFF\xFE"));
    EXPECT_EQ(ini.ReadString(L"a", L"PATH", L"?"), unicode);  // names in any case
    // An empty value is still a value: the key is present and gives empty text, where a missing
    // key gives nullopt.
    EXPECT_EQ(ini.MaybeReadString(L"A", L"Empty"), std::optional<std::wstring>(L""));
    EXPECT_EQ(ini.ReadString(L"A", L"Long", L""), longValue);
    EXPECT_EQ(ini.ReadInt(L"B", L"Count", 0), -42);
    EXPECT_EQ(ini.ReadInt(L"B", L"Missing", 7), 7);
    EXPECT_EQ(ini.ReadInt(L"A", L"Path", 7), 7);  // not a number
    EXPECT_TRUE(ini.ReadBool(L"B", L"On", false));
    EXPECT_FALSE(ini.ReadBool(L"B", L"Off", true));

    auto sections = ini.Sections();
    EXPECT_EQ(sections, (std::vector<std::wstring>{L"A", L"B"}));
    // Keys come in the order they were written, not sorted: "On" stands before "Off".
    EXPECT_EQ(ini.Keys(L"b"), (std::vector<std::wstring>{L"Count", L"On", L"Off"}));

    ASSERT_TRUE(ini.DeleteKey(L"B", L"On").ok());
    EXPECT_FALSE(ini.MaybeReadString(L"B", L"On").has_value());
    ASSERT_TRUE(ini.DeleteSection(L"A").ok());
    EXPECT_EQ(ini.Sections(), (std::vector<std::wstring>{L"B"}));
    EXPECT_EQ(ini.ReadInt(L"B", L"Count", 0), -42);
}

TEST(IniFile, An8BitFileIsReadAndConvertedWithItsContentOnTheFirstWrite) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Both rows hold the same text. The é is the single byte E9 in the Western Windows code page
    // and the pair C3 A9 in UTF-8, which the leading EF BB BF announces. The first row therefore
    // needs E9 to be read by a code page that maps it to é.
    const Case cases[] = {
        {"ansi", "[Usage]\r\nFile=C:\\Caf\xE9\\daily.bal\r\n; a comment\r\n[Fendra]\r\nFontName=Courier\r\n"},
        {"utf8", "\xEF\xBB\xBF[Usage]\r\nFile=C:\\Caf\xC3\xA9\\daily.bal\r\n; a comment\r\n[Fendra]\r\nFontName=Courier\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTree tree;
        const std::wstring path = tree.WriteFile(L"Fendra.ini", c.bytes);
        IniFile ini(path);
        EXPECT_EQ(ini.ReadString(L"Usage", L"File", L""), L"C:\\Café\\daily.bal");

        // Writes to another section than the one read before and after, so that the checks below
        // show the old content converted along with the new line.
        ASSERT_TRUE(ini.WriteString(L"Fendra", L"LastDir", L"C:\\日本").ok());
        const std::string after = tree.ReadFile(L"Fendra.ini");
        EXPECT_EQ(after.substr(0, 2), std::string("\xFF\xFE"));
        EXPECT_EQ(ini.ReadString(L"Usage", L"File", L""), L"C:\\Café\\daily.bal");
        EXPECT_EQ(ini.ReadString(L"Fendra", L"FontName", L""), L"Courier");
        EXPECT_EQ(ini.ReadString(L"Fendra", L"LastDir", L""), L"C:\\日本");
        EXPECT_FALSE(tree.Exists(L"Fendra.ini.$$$"));
    }
}

TEST(IniFile, AFailedWriteCarriesTheSystemError) {
    TestTree tree;
    IniFile ini(tree.Path(L"no such folder\\Fendra.ini"));
    FileStatus st = ini.WriteString(L"Fendra", L"X", L"1");
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.error, static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(ini.DeleteKey(L"Fendra", L"X").ok());  // nothing to delete in a missing file
}

TEST(IniFile, AUnicodeFileKeepsItsByteOrderAndEveryLineNotWritten) {
    // The last line has no line break on purpose: the write has to end it before adding LastDir,
    // or both would run together. The blanks in "File = " show that an untouched line is not
    // tidied up.
    const std::wstring text = L"; by hand\r\n[Usage]\r\nFile = C:\\日本\\daily.bal\r\n\r\n[Fendra]\r\nFontName=Courier";
    const std::wstring expected =
        L"; by hand\r\n[Usage]\r\nFile = C:\\日本\\daily.bal\r\n\r\n[Fendra]\r\nFontName=Courier\r\nLastDir=C:\\Ελληνικά\r\n";
    auto encode = [](std::wstring_view s, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (wchar_t c : s) {
            // Splits one UTF-16 unit into its two bytes: 日 is U+65E5, so high is 65 and low is E5,
            // stored as 65 E5 in big-endian order and E5 65 in little-endian order.
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
        TestTree tree;
        IniFile ini(tree.WriteFile(L"Fendra.ini", encode(text, bigEndian)));
        ASSERT_TRUE(ini.WriteString(L"Fendra", L"LastDir", L"C:\\Ελληνικά").ok());
        EXPECT_EQ(tree.ReadFile(L"Fendra.ini"), encode(expected, bigEndian));
        EXPECT_EQ(ini.ReadString(L"Fendra", L"LastDir", L""), L"C:\\Ελληνικά");
        EXPECT_FALSE(tree.Exists(L"Fendra.ini.$$$"));
    }
}
