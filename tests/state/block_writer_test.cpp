/*
 * Checks how AddBlockLine puts the lines for one pair of folders into the to-do list and, with
 * Make Report on, into the report. A DirectoryBlock carries the two folders and what has to be
 * remembered between calls, such as whether its label is written, while the BlockWriter ties
 * together the list, report, job, options and pass of one AppState. The first line with a state
 * brings the label with it, lines get a TAB before their separator, and Enabled copy lines add to
 * the preview totals. The last tests call FileInfoText directly, whose text has the form of the
 * date and size columns in reported copy lines.
 */
#include <gtest/gtest.h>

#include "support/test_tree.h"
#include "system/paths.h"
#include "state/app_state.h"
#include "todo/todo_list.h"
#include "state/block_writer.h"
#include "state/report_lines.h"

namespace {

std::vector<std::wstring> Lines(const ToDoList& list) {
    std::vector<std::wstring> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
    return lines;
}

// Runs in the same order as Lines, so entry i of both results describes the same list line.
std::vector<LineState> States(const ToDoList& list) {
    std::vector<LineState> states;
    for (int i = 0; i < list.Count(); ++i) states.push_back(list.GetState(i));
    return states;
}

constexpr auto E = LineState::Enabled;
constexpr auto D = LineState::Disabled;

// Make Report is off unless a test turns it on. The block is shared by all calls within one test,
// so the label appears once however many lines follow.
class BlockLines : public testing::Test {
protected:
    AppState app;
    // Members are built in the order of their declaration, so app has to stay above writer and
    // block. Tests change app.job after this point and the writer follows, so it must see the live
    // settings and not a copy.
    BlockWriter writer{app.todo, app.report, app.job, app.options, app.pass};
    DirectoryBlock block{L"C:\\Work", L"D:\\Backup\\Work", 1, app.pass.previewTotals};
};

TEST_F(BlockLines, TheFirstLineOfABlockIsPrecededByExactlyOneLabel) {
    // The size is set before each call because AddBlockLine takes the bytes of a copy line from
    // the block, not from the line's text.
    block.CurrentFileSize = 1000;
    // The answer is the index of the line itself, not of the label: the label takes 0, so the
    // first line is 1.
    EXPECT_EQ(AddBlockLine(writer, block, L"+-report.doc >> ", E), 1);
    block.CurrentFileSize = 5;
    EXPECT_EQ(AddBlockLine(writer, block, L"+ a.txt >> a.txt", D), 2);
    block.CurrentFileSize = 7;
    EXPECT_EQ(AddBlockLine(writer, block, L"* ## delete file >> old.tmp", E), 3);
    EXPECT_EQ(Lines(app.todo), (std::vector<std::wstring>{L"=[C:\\Work\t >> D:\\Backup\\Work",
                                                          L"+-report.doc\t >> ", L"+ a.txt\t >> a.txt",
                                                          L"* ## delete file\t >> old.tmp"}));
    EXPECT_EQ(States(app.todo), (std::vector<LineState>{E, E, D, E}));
    // only Enabled copy lines count
    EXPECT_EQ(app.pass.previewTotals.CopyCount, 1);
    // Of the sizes 1000, 5 and 7 only the first counts: the 5 belongs to a Disabled copy line and
    // the 7 to a delete line.
    EXPECT_EQ(app.pass.previewTotals.ByteTotal, 1000.0);
    EXPECT_TRUE(app.report.lines.empty());  // Make Report is off
}

// The label is Enabled even when the line that brings it is Disabled. Relative names further down
// the block are resolved against it, so it may not depend on the state of the first line.
TEST_F(BlockLines, ADisabledWarningAsFirstLineStillGetsTheLabel) {
    AddBlockLine(writer, block, L"#-VVV WARNING: surplus DIR not empty: D:\\Backup\\Work\\x", D);
    AddBlockLine(writer, block, L"$ ## delete DIRECTORY >> D:\\Backup\\Work\\x", D);
    EXPECT_EQ(Lines(app.todo),
              (std::vector<std::wstring>{L"=[C:\\Work\t >> D:\\Backup\\Work",
                                         L"#-VVV WARNING: surplus DIR not empty: D:\\Backup\\Work\\x",
                                         L"$ ## delete DIRECTORY\t >> D:\\Backup\\Work\\x"}));
    EXPECT_EQ(States(app.todo), (std::vector<LineState>{E, D, D}));
}

// With kNoLine the call must leave no trace at all: no label, no count and no report line, even
// with Make Report on. LabelWritten staying false matters most, since otherwise the next real line
// of the block would come without its label.
TEST_F(BlockLines, NoStateAddsNothing) {
    app.options.MakeReport = true;
    block.CurrentFileSize = 10;
    EXPECT_EQ(AddBlockLine(writer, block, L"+ a >> a", kNoLine), std::nullopt);
    EXPECT_EQ(app.todo.Count(), 0);
    EXPECT_FALSE(block.LabelWritten);
    EXPECT_EQ(app.pass.previewTotals.CopyCount, 0);
    EXPECT_TRUE(app.report.lines.empty());
}

// In the reverse pass the label begins with "=|" instead of "=[" and has the folders swapped. The
// copy line brings its own ">>>" and just gets the TAB, and its right side then resolves under
// C:\Work.
TEST_F(BlockLines, TheReversePassWritesItsOwnLabelAndSeparator) {
    app.pass.ReverseFlag = true;
    DirectoryBlock reverse{L"D:\\Backup\\Work", L"C:\\Work", 1, app.pass.previewTotals};
    AddBlockLine(writer, reverse, L"+ back.txt >>>back.txt", E);
    EXPECT_EQ(Lines(app.todo),
              (std::vector<std::wstring>{L"=|D:\\Backup\\Work\t >> C:\\Work", L"+ back.txt\t >>>back.txt"}));
    EXPECT_EQ(ResolveLinePathReportingFailure(app.todo, app.report, app.options, app.todo.Get(1), 1, Side::Right), L"C:\\Work\\back.txt");
}

// The second character of a copy line is its qualifier, and with KeepOldVersion the stamp takes
// its place: "+*a" with stamp 3 becomes "+3a". A '-' stays, as there is no old file to keep, and
// so do folder and delete lines.
TEST_F(BlockLines, KeepOldVersionReplacesTheQualifierOfCopiesOfExistingFiles) {
    struct Case {
        bool keep;
        wchar_t stamp;
        const wchar_t* line;
        const wchar_t* written;
    } cases[] = {
        {true, L'@', L"+ a >> a", L"+@a\t >> a"},
        {true, L'@', L"+-a >> ", L"+-a\t >> "},
        {true, L'3', L"+*a >> a", L"+3a\t >> a"},
        {true, L'@', L"+^a >> a", L"+@a\t >> a"},
        {true, L'@', L"[-C:\\Work\\s >> D:\\Backup\\Work\\s", L"[-C:\\Work\\s\t >> D:\\Backup\\Work\\s"},
        {true, L'@', L"* ## delete file >> a", L"* ## delete file\t >> a"},
        {false, L'@', L"+ a >> a", L"+ a\t >> a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        app.job.KeepOldVersion = c.keep;
        app.job.OldVersionStamp = c.stamp;
        // The cases share one block, so the first one also writes the label. The returned index
        // finds the right line without counting.
        const auto index = AddBlockLine(writer, block, c.line, E);
        ASSERT_TRUE(index);
        EXPECT_EQ(app.todo.Get(*index), c.written);
    }
}

// PendingCreateDirLine holds the list index of a create-directory line, or -1 for none. The delete
// line leaves it at 1, because the label took 0; the copy line resets it to -1.
TEST_F(BlockLines, ACopyLineClearsThePendingCreateDirectoryLine) {
    block.PendingCreateDirLine = *AddBlockLine(writer, block, L"[-C:\\Work >> D:\\Backup\\Work", E);
    AddBlockLine(writer, block, L"* ## delete file >> x", E);
    EXPECT_EQ(block.PendingCreateDirLine, 1);
    AddBlockLine(writer, block, L"+-x >> ", E);
    EXPECT_EQ(block.PendingCreateDirLine, -1);
}

// The full target path R + "\" + name may have 259 characters, not 260.
TEST(BlockLinePathLength, LongerTargetsGetAWarningLineAndStillTheirLine) {
    const std::wstring right = L"D:\\" + std::wstring(197, L'r');  // 200 characters
    // skip is the SkipLongPaths option and warned tells whether a warning line is expected. Only
    // both together disable the line.
    struct Case {
        const wchar_t* what;
        std::wstring rightDir;
        std::wstring line;
        bool skip;
        bool warned;
    } cases[] = {
        {L"copy 259", right, L"+-" + std::wstring(58, L'n') + L" >> ", false, false},
        {L"copy 260", right, L"+-" + std::wstring(59, L'n') + L" >> ", false, true},
        {L"copy 260 skipped", right, L"+ " + std::wstring(59, L'n') + L" >> " + std::wstring(59, L'n'), true, true},
        {L"dir 259", L"D:\\" + std::wstring(256, L'd'), L"[-C:\\s >> D:\\" + std::wstring(256, L'd'), true, false},
        {L"dir 260", L"D:\\" + std::wstring(257, L'd'), L"[-C:\\s >> D:\\" + std::wstring(257, L'd'), true, true},
        // a delete line is never checked
        {L"delete", right, L"* ## delete file >> " + std::wstring(80, L'n'), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.what)));
        AppState app;
        app.options.SkipLongPaths = c.skip;
        const BlockWriter writer{app.todo, app.report, app.job, app.options, app.pass};
        DirectoryBlock block{L"C:\\s", c.rightDir, 1, app.pass.previewTotals};
        block.CurrentFileSize = 10;
        const auto index = AddBlockLine(writer, block, c.line, E);
        ASSERT_TRUE(index);
        std::wstring tabbed = c.line;
        // Builds the form the list stores: the given line with a TAB directly before " >>".
        tabbed.insert(tabbed.find(L" >>"), 1, L'\t');
        std::vector<std::wstring> expected;
        // The warning stands above even the block's label and quotes the line as it was passed in,
        // without the TAB.
        if (c.warned) expected.push_back(L"#-VVV WARNING: Path too long: " + c.line);
        expected.push_back(L"=[C:\\s\t >> " + c.rightDir);
        expected.push_back(tabbed);
        EXPECT_EQ(Lines(app.todo), expected);
        // The index has to point at the line itself although up to two lines were put before it: 2
        // with a warning, 1 without.
        EXPECT_EQ(*index, app.todo.Count() - 1);
        if (c.warned) {
            EXPECT_EQ(app.todo.GetState(0), D);
        }
        // A long path alone does not disable the line: "copy 260" keeps its Enabled state and is
        // still counted, "copy 260 skipped" is neither Enabled nor counted.
        const bool disabled = c.warned && c.skip;
        EXPECT_EQ(app.todo.GetState(*index), disabled ? D : E);
        if (c.line[0] == L'+') {
            EXPECT_EQ(app.pass.previewTotals.CopyCount, disabled ? 0 : 1);
        }
        EXPECT_TRUE(app.report.lines.empty());  // the warning is not reported
    }
}

// ---- report lines and file info ---------------------------------------------

class BlockReport : public testing::Test {
protected:
    // Real files are needed because reported copy lines show date and size from the disk. new.txt
    // exists on the left only, so its target shows as "?".
    void SetUp() override {
        tree.WriteFileOfSize(L"src\\a.txt", 1234);
        tree.SetLocalWriteTime(L"src\\a.txt", 2010, 5, 6, 7, 8, 9);
        tree.WriteFileOfSize(L"dst\\a.txt", 1234567);
        tree.SetLocalWriteTime(L"dst\\a.txt", 2009, 1, 2, 3, 4, 5);
        tree.WriteFileOfSize(L"src\\new.txt", 0);
        tree.SetLocalWriteTime(L"src\\new.txt", 2024, 12, 31, 23, 59, 58);
        app.options.MakeReport = true;
    }
    TestTree tree;
    AppState app;
    BlockWriter writer{app.todo, app.report, app.job, app.options, app.pass};
};

// One line of each kind goes through a single block. Names are padded to end in column 23,
// whatever the mark: "+ ", 16 blanks and "a.txt" give 2 + 16 + 5, and "*  ", 13 blanks and
// "old.tmp" give 3 + 13 + 7. Folder lines show just the last part of their path, the warning is
// written as it is, and the Disabled line is missing.
TEST_F(BlockReport, EnabledLinesAreReportedUnderTheBlockHeading) {
    const std::wstring left = tree.Path(L"src");
    const std::wstring right = tree.Path(L"dst");
    DirectoryBlock block{left, right, 1, app.pass.previewTotals};
    AddBlockLine(writer, block, L"+ a.txt >> a.txt", E);
    AddBlockLine(writer, block, L"+-new.txt >> ", E);
    AddBlockLine(writer, block, L"+*skipped.txt >> skipped.txt", D);
    AddBlockLine(writer, block, L"* ## delete file >> old.tmp", E);
    AddBlockLine(writer, block, L"$ ## delete DIRECTORY >> " + right + L"\\gone", E);
    AddBlockLine(writer, block, L"[-" + left + L"\\sub >> " + right + L"\\sub", E);
    AddBlockLine(writer, block, L"#-VVV WARNING: size difference, same date: a.txt", E);

    EXPECT_EQ(app.report.lines,
              (std::vector<std::wstring>{
                  L"",
                  L"[" + left + L"  >  " + right + L"]",
                  L"+ " + std::wstring(16, L' ') + L"a.txt 2010-05-06 07:08:08     1,234 > 2009-01-02 03:04:04  1,234,567",
                  L"+-" + std::wstring(14, L' ') + L"new.txt 2024-12-31 23:59:58" + std::wstring(9, L' ') + L"0 > ?",
                  L"*  " + std::wstring(13, L' ') + L"old.tmp",
                  L"$  " + std::wstring(16, L' ') + L"gone",
                  L"[  " + std::wstring(17, L' ') + L"sub",
                  L"#-VVV WARNING: size difference, same date: a.txt",
              }));

    // A second block of a further include mask: blank line, no heading.
    DirectoryBlock second{left, right, 2, app.pass.previewTotals};
    app.report.lines.clear();
    // Even a Disabled line, which is not reported itself, brings the blank line of its block.
    AddBlockLine(writer, second, L"* ## delete file >> x", D);
    EXPECT_EQ(app.report.lines, (std::vector<std::wstring>{L""}));
}

TEST_F(BlockReport, AltLookWritesNamesUnpadded) {
    app.options.AltLook = Look::Plain;
    DirectoryBlock block{tree.Path(L"src"), tree.Path(L"dst"), 1, app.pass.previewTotals};
    AddBlockLine(writer, block, L"* ## delete file >> old.tmp", E);
    // The blank line and the heading come first, so the delete line is the third.
    ASSERT_EQ(app.report.lines.size(), 3u);
    EXPECT_EQ(app.report.lines[2], L"*  old.tmp");
}

// A copy line the long-path option disables is reported like any Disabled
// line (not at all), and its warning stays out of the report too.
TEST_F(BlockReport, ALineSkippedForItsLengthIsNotReported) {
    app.options.SkipLongPaths = true;
    app.job.KeepOldVersion = true;
    const std::wstring left = tree.Path(L"src");
    // 253 characters, so the 20-character name gives 253 + 1 + 20 = 274 and is too long, while
    // a.txt gives exactly 259 and passes.
    const std::wstring right = L"D:\\" + std::wstring(250, L'r');
    DirectoryBlock block{left, right, 1, app.pass.previewTotals};
    block.CurrentFileSize = 99;
    AddBlockLine(writer, block, L"+ " + std::wstring(20, L'n') + L" >> " + std::wstring(20, L'n'), E);
    AddBlockLine(writer, block, L"+ a.txt >> a.txt", E);
    EXPECT_EQ(app.report.lines,
              (std::vector<std::wstring>{L"", L"[" + left + L"  >  " + right + L"]",
                                         L"+@" + std::wstring(16, L' ') + L"a.txt 2010-05-06 07:08:08     1,234 > ?"}));
    // The quoted line already has "+@", so the qualifier is replaced before the length is checked.
    EXPECT_EQ(app.todo.Get(0), L"#-VVV WARNING: Path too long: +@" + std::wstring(20, L'n') + L" >> " +
                                   std::wstring(20, L'n'));
    EXPECT_EQ(States(app.todo), (std::vector<LineState>{D, E, D, E}));
    EXPECT_EQ(app.pass.previewTotals.CopyCount, 1);
    EXPECT_EQ(app.pass.previewTotals.ByteTotal, 99.0);
}

// The size is right-aligned in 8 characters after two blanks, so 12 gets 8 blanks in front. Odd
// seconds come out as the even one below: 04:05:07 is shown as 04:05:06. A folder has size 0, and
// a path that leads to nothing, the empty one included, gives "?".
TEST(FileInfo, TimeAndSizeOfFilesAndFoldersOfAnyKind) {
    TestTree tree;
    const std::wstring unicode = L"\u00c4rger \u65e5\u672c \u0411.txt";
    tree.WriteFileOfSize(unicode, 123456789);
    tree.SetLocalWriteTime(unicode, 2021, 2, 3, 4, 5, 7);
    tree.WriteFileOfSize(L"hidden.sys", 12);
    tree.SetLocalWriteTime(L"hidden.sys", 2000, 1, 1, 0, 0, 0);
    tree.SetAttributes(L"hidden.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    tree.MakeDir(L"folder");
    tree.SetLocalWriteTime(L"folder", 2015, 6, 7, 8, 9, 10);

    EXPECT_EQ(FileInfoText(tree.Path(unicode)), L"2021-02-03 04:05:06  123,456,789");  // a longer number is not cut
    EXPECT_EQ(FileInfoText(tree.Path(L"hidden.sys")), L"2000-01-01 00:00:00" + std::wstring(8, L' ') + L"12");
    EXPECT_EQ(FileInfoText(tree.Path(L"folder")), L"2015-06-07 08:09:10" + std::wstring(9, L' ') + L"0");
    EXPECT_EQ(FileInfoText(tree.Path(L"missing.txt")), L"?");
    EXPECT_EQ(FileInfoText(tree.Path(L"missing\\deeper.txt")), L"?");
    EXPECT_EQ(FileInfoText(L""), L"?");
}

// Names of 255 characters deep below a long folder, and names ending in a dot
// or a blank, which only the "\\?\" form reaches.
TEST(FileInfo, PathsBeyondTheClassicLimitAndOddNames) {
    TestTree tree;
    const std::wstring folder = tree.Path(std::wstring(200, L'f'));
    const std::wstring longName = folder + L"\\" + std::wstring(251, L'n') + L".txt";
    const std::wstring dotted = tree.Path(L"trailing dot.");
    const std::wstring blank = tree.Path(L"trailing blank ");
    ASSERT_TRUE(CreateDirectoryPath(folder).ok());
    for (const std::wstring& path : {longName, dotted, blank}) {
        SCOPED_TRACE(path.size());
        // Without the extended form Windows would drop the final dot or blank and create a file of
        // another name, and the check for "trailing dot" at the end would find it.
        HANDLE file = CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, "abc", 3, &written, nullptr);
        CloseHandle(file);
        // The plain path is passed on purpose: FileInfoText has to reach such names without help
        // from its caller.
        const std::wstring info = FileInfoText(path);
        // 19 characters of date and time plus 10 for the size column.
        ASSERT_EQ(info.size(), 29u) << testing::PrintToString(info);
        EXPECT_EQ(info.substr(19), std::wstring(9, L' ') + L"3");
    }
    // Guards the test itself: a shorter path would not show that the classic limit is passed.
    EXPECT_GT(longName.size(), 460u);
    // the same name without its trailing dot is another file, which does not exist
    EXPECT_EQ(FileInfoText(tree.Path(L"trailing dot")), L"?");
}

}  // namespace
