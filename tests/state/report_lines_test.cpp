/*
 * Checks how a to-do line's two sides become full paths and which lines the report accepts. A
 * relative part is joined to the folder on the same side of the nearest label above it, so the
 * order of lines in the list decides the result. ResolveLinePathReportingFailure puts a part
 * without a label into the report as an error, whereas LinePart just cuts the bare part out of the
 * line.
 */
#include "state/report_lines.h"

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "todo/todo_list.h"

namespace {

// ---- path resolution --------------------------------------------------------

class Resolution : public testing::Test {
protected:
    int Add(const wchar_t* line) { return app.todo.Add(line); }
    AppState app;
};

// Three labels follow one another in one list, the last with its sides swapped, and each line must
// find its own. An empty right part, as in "+-report.doc", takes the name from the left.
TEST_F(Resolution, RelativePartsResolveAgainstTheirOwnBlocksLabel) {
    Add(L"# == Update - C:\\Work\\*.* > D:\\Backup\\Work  /us ==");
    const int label1 = Add(L"=[C:\\Work\t >> D:\\Backup\\Work");
    const int newFile = Add(L"+-report.doc\t >> ");
    const int create = Add(L"[-C:\\Work\\Sub\t >> D:\\Backup\\Work\\Sub");
    Add(L"=[C:\\Work\\Sub\t >> D:\\Backup\\Work\\Sub");
    const int inSub = Add(L"+ \u00e9t\u00e9 \u65e5\u672c.txt \t >> \u00e9t\u00e9 \u65e5\u672c.txt");
    // The left part of a delete line is just the words "## delete file", yet it is resolved like a
    // name; the file concerned is on the right.
    const int deleteFile = Add(L"* ## delete file\t >> old.tmp");
    Add(L"# == <<<<<<<<<<< - D:\\Backup\\Work > C:\\Work");
    Add(L"=|D:\\Backup\\Work\t >> C:\\Work");
    const int reverseCopy = Add(L"+ back.txt\t >>>back.txt");

    struct Case {
        int index;
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {newFile, L"C:\\Work\\report.doc", L"D:\\Backup\\Work\\report.doc"},
        {create, L"C:\\Work\\Sub", L"D:\\Backup\\Work\\Sub"},
        // the blank before the TAB belongs to the source's name
        {inSub, L"C:\\Work\\Sub\\\u00e9t\u00e9 \u65e5\u672c.txt ", L"D:\\Backup\\Work\\Sub\\\u00e9t\u00e9 \u65e5\u672c.txt"},
        {deleteFile, L"C:\\Work\\Sub\\## delete file", L"D:\\Backup\\Work\\Sub\\old.tmp"},
        {reverseCopy, L"D:\\Backup\\Work\\back.txt", L"C:\\Work\\back.txt"},
        {label1, L"C:\\Work", L"D:\\Backup\\Work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const std::wstring line = app.todo.Get(c.index);
        EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, line, c.index, Side::Left), c.left);
        EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, line, c.index, Side::Right), c.right);
        // bare parts without resolution
        EXPECT_EQ(std::wstring(LinePart(line, Side::Left)), std::wstring(LeftPart(line)));
    }
    // Execution resolves with the index of the block's label; same result.
    EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, app.todo.Get(newFile), label1, Side::Right), L"D:\\Backup\\Work\\report.doc");
    EXPECT_TRUE(app.report.lines.empty());
}

// No label is in the list, so an attempt to look one up would leave an error in the report. Drive
// and share paths both count as absolute.
TEST_F(Resolution, AbsolutePartsNeedNoLabel) {
    const int i = Add(L"[-C:\\Work\t >> \\\\server\\share\\Work");
    EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, app.todo.Get(i), i, Side::Left), L"C:\\Work");
    EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, app.todo.Get(i), i, Side::Right), L"\\\\server\\share\\Work");
    EXPECT_TRUE(app.report.lines.empty());
}

// The label's folder "C:\" already ends in a backslash, so joining "boot.ini" must not add a
// second one.
TEST_F(Resolution, PartsUnderADriveRootLabelGetOneBackslash) {
    Add(L"=[C:\\\t >> D:\\");
    const int i = Add(L"+-boot.ini\t >> ");
    EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, app.todo.Get(i), i, Side::Left), L"C:\\boot.ini");
    EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, app.todo.Get(i), i, Side::Right), L"D:\\boot.ini");
}

TEST_F(Resolution, ARelativePartWithoutLabelIsReturnedBareAndReportedOnlyWithAnIndex) {
    const int i = Add(L"+ lonely.txt\t >> other.txt");
    EXPECT_EQ(std::wstring(LinePart(app.todo.Get(i), Side::Left)), L"lonely.txt");
    EXPECT_EQ(std::wstring(LinePart(app.todo.Get(i), Side::Right)), L"other.txt");
    EXPECT_TRUE(app.report.lines.empty());

    // Each side that fails is reported on its own, with L or R in the message, and the caller
    // still gets the bare name back instead of an empty path.
    EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, app.todo.Get(i), i, Side::Left), L"lonely.txt");
    EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, app.todo.Get(i), i, Side::Right), L"other.txt");
    // reported although Make Report is off: the lines begin with "ERR"
    EXPECT_EQ(app.report.lines, (std::vector<std::wstring>{L"ERROR getDirL: lonely.txt", L"ERROR getDirR: other.txt"}));
}

// ---- report ---------------------------------------------------------------

TEST(AddReportLine, WithoutMakeReportOnlyErrorsAndWarningsAreKept) {
    const wchar_t* texts[] = {L"ERROR - File access denied: D:\\x", L"ERRx", L"#-VVV WARNING: Path too long: x",
                              L"#-INFO: Directory not exists  C:\\x", L"# == Update ==", L"  +copy: a > b",
                              L"", L"err lower case", L"#=status"};
    AppState off;
    AppState on;
    on.options.MakeReport = true;
    for (const wchar_t* text : texts) {
        AddReportLine(off.report, off.options, text);
        AddReportLine(on.report, on.options, text);
    }
    EXPECT_EQ(off.report.lines,
              (std::vector<std::wstring>{L"ERROR - File access denied: D:\\x", L"ERRx",
                                         L"#-VVV WARNING: Path too long: x", L"#-INFO: Directory not exists  C:\\x"}));
    EXPECT_EQ(on.report.lines, std::vector<std::wstring>(std::begin(texts), std::end(texts)));
}

}  // namespace
