// UTF-8 decided and converted without the system must agree with the system's
// own strict conversion, and keep every character there and back.
#include "system/utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// An empty string is accepted up front because MultiByteToWideChar fails on a length of 0. With no
// output buffer the call only counts wide characters, and MB_ERR_INVALID_CHARS makes ill-formed
// input return 0.
bool SystemAcceptsUtf8(const std::string& bytes) {
    return bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

TEST(Utf8, ValidityAndReplacementOfIllFormedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
        std::wstring text;
    };
    // One U+FFFD stands for each piece that could not begin a character: the cut-off E6 96 gives
    // one, while E0 80 AF gives three because 80 may not follow E0.
    const Case cases[] = {
        {"ascii", "a:\\b", true, L"a:\\b"},
        {"two three four bytes", "\xC3\xA4\xE6\x96\x87\xF0\x9F\x98\x80", true, L"\u00e4\u6587\U0001F600"},
        {"highest", "\xF4\x8F\xBF\xBF", true, L"\U0010FFFF"},
        {"nul", std::string("a\0b", 3), true, std::wstring(L"a\0b", 3)},
        {"stray continuation", "a\x80" "b", false, L"a\xFFFD" L"b"},
        {"lone 1252 umlaut", "M\xFCller", false, L"M\xFFFDller"},
        {"cut off at the end", "a\xE6\x96", false, L"a\xFFFD"},
        {"cut off before ascii", "\xF0\x9F" "a", false, L"\xFFFD" L"a"},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", false, L"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"surrogate", "\xED\xA0\x80", false, L"\xFFFD\xFFFD\xFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80\xF8", false, L"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
        EXPECT_EQ(SystemAcceptsUtf8(c.bytes), c.valid);
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
        // Replacement loses the original bytes (FC comes back as EF BF BD), so only valid rows can
        // make the round trip.
        if (c.valid) {
            EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes);
        }
    }
}

TEST(Utf8, LoneSurrogatesBecomeTheReplacementCharacter) {
    EXPECT_EQ(Utf16ToUtf8(L"a\xD800" L"b\xDC00"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // A proper pair must be joined: 0x10000 + (0x3FF << 10) + 0x3FF = 0x10FFFF.
    EXPECT_EQ(Utf16ToUtf8(L"\xDBFF\xDFFF"), "\xF4\x8F\xBF\xBF");
}

}  // namespace
