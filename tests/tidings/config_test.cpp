/*
 * Checks how settings are read from an ini file, how the running program's folder is found and how
 * published bytes become wide text. The settings and text cases are tables of input and expected
 * result, and each row names itself in a failure. Each settings row builds its own tree, so a file
 * or folder from an earlier row cannot influence a later one.
 */
#include "tidings/config.h"

#include <gtest/gtest.h>

#include "support/test_tree.h"
#include "tidings/wide_text.h"

namespace {

TEST(Config, ReadsSectionCheckBesideTheProgram) {
    // Comes to 624 characters, so a read that stopped at a short fixed buffer would return a cut
    // address and fail the comparison.
    const std::string longAddress = "https://fendra.example/" + std::string(600, 'p') + "/";
    enum class Place { File, Nothing, Folder };
    struct Case {
        const char* name;
        Place place;
        std::string content;
        std::optional<TidingsConfig> expected;
    } cases[] = {
        {"all four keys", Place::File,
         "[Check]\r\nver_now=2.60.0.b\r\nver_file=Fendra\r\nurl_file=https://a.example/t/\r\nurl_down=https://a.example/d/\r\n",
         TidingsConfig{"2.60.0.b", "Fendra", "https://a.example/t/", "https://a.example/d/"}},
        {"missing keys read as empty", Place::File, "[Check]\r\nver_now=2.60.0.b\r\n",
         TidingsConfig{"2.60.0.b", "", "", ""}},
        {"key names in any letter case, ver_now trimmed", Place::File, "[check]\r\nVER_NOW = \t2.60.0.b \r\nVer_File=F\r\n",
         TidingsConfig{"2.60.0.b", "F", "", ""}},
        {"a value longer than the first buffer", Place::File, "[Check]\r\nver_now=1\r\nurl_file=" + longAddress + "\r\n",
         TidingsConfig{"1", "", longAddress, ""}},
        {"empty ver_now", Place::File, "[Check]\r\nver_now=\r\nver_file=Fendra\r\n", std::nullopt},
        {"keys in another section", Place::File, "[Fendra]\r\nver_now=2.60.0.b\r\n", std::nullopt},
        {"no file", Place::Nothing, "", std::nullopt},
        {"a folder by that name", Place::Folder, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTree tree;
        // The umlaut exists in code page 1252 but the check mark does not, so the path survives
        // only if it stays wide all the way.
        tree.MakeDir(L"Pr\u00fcfung \u2713");
        std::wstring ini = tree.Path(L"Pr\u00fcfung \u2713\\tidings.ini");
        if (c.place == Place::File) tree.WriteFile(L"Pr\u00fcfung \u2713\\tidings.ini", c.content);
        if (c.place == Place::Folder) tree.MakeDir(L"Pr\u00fcfung \u2713\\tidings.ini");
        EXPECT_EQ(ReadConfig(ini), c.expected);
    }
}

TEST(Config, ProgramFolderIsTheFolderOfTheRunningProgram) {
    std::wstring folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // Callers add their own backslash before a file name, as the next check does.
    EXPECT_NE(folder.back(), L'\\');
    EXPECT_NE(GetFileAttributesW((folder + L"\\tidings_tests.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(WideText, PublishedTextIsUtf8OrTheAnsiCodePage) {
    // The tests run with code page 1252.
    struct Case {
        std::string published;
        std::wstring shown;
    } cases[] = {
        {"plain", L"plain"},
        {"\xc3\xa9t\xc3\xa9 \xe2\x9c\x93", L"\u00e9t\u00e9 \u2713"},
        {"Sch\xf6n \x80", L"Sch\u00f6n \u20ac"},
        {"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published);
        EXPECT_EQ(Utf8ToWide(PublishedTextToUtf8(c.published)), c.shown);
    }
    EXPECT_EQ(WideToUtf8(L"\u00e9\u2713"), "\xc3\xa9\xe2\x9c\x93");
}

}  // namespace
