#include "todo/todo_line.h"

#include <gtest/gtest.h>

namespace {

TEST(TodoLine, PartsAreReadAtTheFirstSeparatorAndTrimmedOnlyWhereTheLayoutAllows) {
    struct Case {
        const wchar_t* line;
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {L"=[C:\\Work\t >> D:\\Backup\\Work", L"C:\\Work", L"D:\\Backup\\Work"},
        {L"+-report.doc\t >> ", L"report.doc", L""},
        // Lines of the comparison (TAB before the separator) are exact: a
        // name ending in a blank keeps it, or it would stand for its
        // neighbour. Lines written by hand are trimmed.
        {L"+ a b.txt  \t >> a b.txt \t", L"a b.txt  ", L"a b.txt "},
        {L"+ a b.txt   >> a b.txt  ", L"a b.txt", L"a b.txt"},
        {L"* ## delete file\t >> x ", L"## delete file", L"x "},
        {L"$ ## delete DIRECTORY\t >> D:\\B\\d  ", L"## delete DIRECTORY", L"D:\\B\\d  "},
        {L"*!## delete SRC (move)\t >> C:\\A\\x \r\n", L"## delete SRC (move)", L"C:\\A\\x "},
        {L"+-x \t >> ", L"x ", L""},
        // the reverse pass separator is four characters too
        {L"+ name.txt\t >>>name.txt", L"name.txt", L"name.txt"},
        {L"$ ## delete DIRECTORY\t >> D:\\B\\old", L"## delete DIRECTORY", L"D:\\B\\old"},
        // a name that itself holds ">>" after the first separator stays whole
        {L"+ x\t >> y >> z", L"x", L"y >> z"},
        {L"# == Update - C:\\w\\*.* > D:\\b  /us ==", L"", L""},
        {L"#-INFO: Directory not exists  C:\\x", L"", L""},
        {L"+", L"", L""},
        {L"", L"", L""},
        {L"+- >> ", L"", L""},
        {L"+ \u00c4rger \u65e5\u672c.txt\t >> \u00c4rger \u65e5\u672c.txt", L"\u00c4rger \u65e5\u672c.txt",
         L"\u00c4rger \u65e5\u672c.txt"},
        {L"+ .hidden.\t >> .hidden.", L".hidden.", L".hidden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << testing::PrintToString(std::wstring(c.line)));
        EXPECT_EQ(LeftPart(c.line), c.left);
        EXPECT_EQ(RightPart(c.line), c.right);
    }
}

TEST(TodoLine, AbsolutePartsHoldADrivePathOrAUncPath) {
    EXPECT_TRUE(IsAbsolutePart(L"C:\\Work"));
    EXPECT_TRUE(IsAbsolutePart(L"\\\\server\\share\\x"));
    EXPECT_TRUE(IsAbsolutePart(L"D:\\"));
    EXPECT_FALSE(IsAbsolutePart(L"report.doc"));
    EXPECT_FALSE(IsAbsolutePart(L"C:relative"));
    EXPECT_FALSE(IsAbsolutePart(L"\\Work\\x"));
    EXPECT_FALSE(IsAbsolutePart(L""));
}

TEST(TodoLine, DescriptionCombinesTypeAndQualifierTexts) {
    struct Case {
        const wchar_t* line;
        const wchar_t* text;
    } cases[] = {
        {L"+-a\t >> ", L"Copy file (new)"},
        {L"+ a\t >> a", L"Copy file (refresh existing)"},
        {L"+*a\t >> a", L"Copy file (overwrite newer ?)"},
        {L"+\"a\t >> a", L"Copy file (different content)"},
        {L"+=a\t >> a", L"Copy file (identical)"},
        {L"+^a\t >> a", L"Copy file (different size)"},
        {L"+@a\t >> a", L"Copy file (and keep old version)"},
        {L"+3a\t >> a", L"Copy file "},
        {L"+>a\t >> a", L"Copy file (executed)"},
        {L"+<a\t >> a", L"Copy file (executed)"},
        {L"* ## delete file\t >> a", L"Delete file "},
        {L"*!##-erase SOURCE file\t >> C:\\a", L"Delete file (source)"},
        {L"*@x", L"Delete file "},
        {L"$ ## delete DIRECTORY\t >> D:\\x", L"Delete surplus directory on target "},
        {L"[-C:\\a\t >> D:\\a", L"Create directory (new)"},
        {L"=[C:\\a\t >> D:\\a", L"Directory label (enable/ disable/ reverse all in Dir.) "},
        {L"=|C:\\a\t >> D:\\a", L"Directory label (enable/ disable/ reverse all in Dir.) "},
        {L"# note", L"Comment line "},
        {L"?x", L"? "},
        {L"", L"? "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        EXPECT_EQ(LineDescription(c.line), c.text);
    }
}

}  // namespace
