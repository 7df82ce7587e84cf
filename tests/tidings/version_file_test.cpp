/*
 * Table-driven checks of the text functions behind an update check, called directly with literal
 * strings, so no window, server or file is involved. The path under test runs from a version
 * file's body to its ver, file and msg values, from ver and the installed version to a
 * CheckResult, and from that result and the silent flag to a Notice. The address, the encoding
 * test and the box texts are checked beside it. Table rows run under SCOPED_TRACE and use EXPECT,
 * so a failure names its row and the remaining rows still run.
 */
#include "tidings/version_file.h"

#include <gtest/gtest.h>

#include "tidings/notice_text.h"
#include "tidings/version_compare.h"

namespace {

// Expected values stand in the order ver, file, msg, whatever order the body has them in. An empty
// string is expected both for an absent key and for a key with nothing after its '='.
struct ParseCase {
    const char* name;
    std::string body;
    const char* ver;
    const char* file;
    const char* msg;
};

// The key is found as plain text followed by '=', not as a whole word at a line start: in
// "server=host-7" the search for ver hits the end of "server" and yields "host-7". The value stops
// at the first CR or LF, then loses blanks, tabs and other codes below 0x20 at both ends. 0x7f is
// not among them, so "2.61\x7f\x02" loses its last byte and keeps the 0x7f.
TEST(VersionFile, ParsesEntriesByTheirFirstOccurrence) {
    const ParseCase cases[] = {
        {"CR LF lines", "ver=2.61.0.a\r\nfile=fendra-2.61.zip\r\nmsg=Faster previews\r\n", "2.61.0.a",
         "fendra-2.61.zip", "Faster previews"},
        {"CR only lines", "msg=m\rver=2.61\rfile=f\r", "2.61", "f", "m"},
        {"last line without a line end", "file=f\r\nver=2.61", "2.61", "f", ""},
        {"blanks and tabs around values", "ver=  2.61 \t\r\nfile=\t a b \r\nmsg= x  y \r\n", "2.61", "a b", "x  y"},
        {"control characters trimmed at both ends", "ver=\x01\x1f" "2.61\x7f\x02\r\n", "2.61\x7f", "", ""},
        {"first occurrence wins, even inside a longer key", "server=host-7\r\nver=2.61\r\n", "host-7", "", ""},
        {"a repeated key keeps the first", "ver=2.61\r\nver=9.99\r\n", "2.61", "", ""},
        {"keys are case-sensitive", "VER=2.61\r\nVer=2.62\r\n", "", "", ""},
        {"no ver entry: an error page", "<html><body>404 Not Found</body></html>", "", "", ""},
        {"empty body", "", "", "", ""},
        {"key without a value", "ver=\r\nfile=f\r\n", "", "f", ""},
        {"a line feed alone ends a value too (Unix line ends)", "ver=2.61\nfile=f\n", "2.61", "f", ""},
        {"key text without '='", "ver 2.61\r\n", "", "", ""},
        {"value may hold '='", "msg=a=b\r\n", "", "", "a=b"},
        {"8-bit text passes unchanged", "msg=Sch\xf6n \xc3\xa9t\xc3\xa9\r\n", "", "", "Sch\xf6n \xc3\xa9t\xc3\xa9"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        VersionFile parsed = ParseVersionFile(c.body);
        EXPECT_EQ(parsed.ver, c.ver);
        EXPECT_EQ(parsed.file, c.file);
        EXPECT_EQ(parsed.msg, c.msg);
    }
}

TEST(VersionFile, FindValueNeedsACarriageReturnAfterTheKey) {
    // ParseVersionFile appends one; the bare search does not.
    EXPECT_EQ(FindValue("ver=2.61", "ver"), "");
    EXPECT_EQ(FindValue("ver=2.61\r", "ver"), "2.61");
    // The carriage return here stands before the key, so it does not end the value of file.
    EXPECT_EQ(FindValue("ver=2.61\rfile=f", "file"), "");
}

TEST(VersionFile, AddressRunsFolderAndNameTogether) {
    EXPECT_EQ(VersionFileAddress("https://fendra.example/tidings/", "Fendra"), "https://fendra.example/tidings/Fendra.ver");
    // Without the final "/" the folder and the name run together, as configured.
    EXPECT_EQ(VersionFileAddress("http://127.0.0.1:8080/tidings", "Fendra"), "http://127.0.0.1:8080/tidingsFendra.ver");
    // Empty parts are not refused: the bare suffix comes back, so an empty result cannot serve as
    // the sign of a missing setting.
    EXPECT_EQ(VersionFileAddress("", ""), ".ver");
}

// The right pattern of lead and continuation bytes is not enough. ED A0 80 has it but decodes to
// U+D800, F4 90 80 80 to 0x110000, and C0 AF spells 0x2F in two bytes where one is required.
TEST(VersionFile, RecognisesWellFormedUtf8) {
    struct Case {
        std::string text;
        bool wellFormed;
    } cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xc3\xa9t\xc3\xa9", true},              // été
        {"\xe2\x9c\x93", true},                  // check mark
        {"\xf0\x9f\x98\x80", true},              // emoji, four bytes
        {"Sch\xf6n", false},                     // code page 1252
        {"\xc3", false},                         // cut short
        {"\xc0\xaf", false},                     // overlong "/"
        {"\xed\xa0\x80", false},                 // surrogate half
        {"\xf4\x90\x80\x80", false},             // past U+10FFFF
        {"\x80", false},                         // stray continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsWellFormedUtf8(c.text), c.wellFormed);
    }
}

// The first differing character decides: "2.100" against "2.60" compares '1' with '6' and is not
// newer, while "2.7" wins with '7' over '6'. Codes must be taken as unsigned, because 0xE9 as a
// signed char would be negative and sort below 'z'. An empty remote version gives NoInfo, a
// different result from NotNewer.
TEST(VersionCompare, ComparesTextsCodeByCode) {
    struct Case {
        const char* remote;
        const char* installed;
        CheckResult expected;
    } cases[] = {
        {"2.60.0.b", "2.60.0.a", CheckResult::Newer},
        {"2.60.0.a", "2.60.0.b", CheckResult::NotNewer},
        {"2.60.0.b", "2.60.0.b", CheckResult::NotNewer},
        {"2.100", "2.60", CheckResult::NotNewer},  // texts, not numbers
        {"2.7", "2.60", CheckResult::Newer},
        {"2.60.0.b.1", "2.60.0.b", CheckResult::Newer},  // the longer one, when the other is its prefix
        {"2.60", "2.60.0.b", CheckResult::NotNewer},
        {"2.60.0.B", "2.60.0.b", CheckResult::NotNewer},  // upper case sorts before lower case
        {"2.60.0.\xe9", "2.60.0.z", CheckResult::Newer},  // 8-bit codes are above ASCII
        {"", "2.60.0.b", CheckResult::NoInfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " against " + c.installed);
        EXPECT_EQ(CompareVersions(c.remote, c.installed), c.expected);
    }
}

// Trimming matters for the comparison: a trailing blank left on "2.60.0.b" would make the remote
// text the longer one and so report the same version as newer.
TEST(VersionCompare, ParsedVersionsWithBlanksAndLineEndsCompareEqual) {
    for (const char* body : {"ver=2.60.0.b", "ver=  2.60.0.b  \r\n", "ver=2.60.0.b\r\n\r\n", "msg=x\rver=\t2.60.0.b\r"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(CompareVersions(ParseVersionFile(body).ver, "2.60.0.b"), CheckResult::NotNewer);
    }
}

// Silent mode suppresses the "no update" and "not found" boxes, but a newer version is offered in
// both modes.
TEST(Notice, ChoosesTheBoxByResultAndMode) {
    struct Case {
        CheckResult result;
        bool silent;
        Notice expected;
    } cases[] = {
        {CheckResult::Newer, false, Notice::Offer},     {CheckResult::Newer, true, Notice::Offer},
        {CheckResult::NotNewer, false, Notice::NoUpdate}, {CheckResult::NotNewer, true, Notice::None},
        {CheckResult::NoInfo, false, Notice::NotFound}, {CheckResult::NoInfo, true, Notice::None},
    };
    for (const auto& c : cases) {
        // The tens hold the result's enum value and the units the silent flag, so a traced number
        // ending in 1 is a silent row.
        SCOPED_TRACE(static_cast<int>(c.result) * 10 + c.silent);
        EXPECT_EQ(NoticeFor(c.result, c.silent), c.expected);
    }
}

TEST(Notice, BuildsTheExactTexts) {
    EXPECT_EQ(NoticeCaption("Fendra"), "Fendra - Tidings 0.90");
    EXPECT_EQ(NotFoundCaption(), "Tidings 0.90");
    // The remote version is passed before the installed one. The message goes above the question
    // and the file name below it, and the blanks before the first line end belong to the text.
    EXPECT_EQ(OfferText("2.61", "2.60.0.b", "What is new", "fendra-2.61.zip"),
              "There is NEW VERSION available :   \r\n\r\nremote ver: 2.61.\r\n\r\nyour ver: 2.60.0.b.\r\n\r\n"
              "What is new\r\n\r\nDownload the new version now ?\r\n\r\nfendra-2.61.zip");
    EXPECT_EQ(NoUpdateText("2.60.0.b", "2.60.0.b"),
              "You do not need to update !     \r\n\r\nremote ver: 2.60.0.b.\r\n\r\nyour ver: 2.60.0.b.");
    EXPECT_EQ(kNotFoundText, "Not able to find version info !   ");
}

}  // namespace
