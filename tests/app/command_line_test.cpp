/*
 * Tests how the first command-line argument is split off, sorted into a form and applied to the
 * program's state. Two tests run tables of arguments with their expected outcome; the others check
 * single lines. Where state is needed, a StateInTree supplies it with a temporary tree as both
 * program and data folder, so relative paths resolve against a known root. The last test adds the
 * settings file, which is read after the argument has been applied.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/settings_file.h"
#include "app/startup.h"
#include "app_fixture.h"

using namespace app_test;

TEST(CommandLine, FirstArgumentForms) {
    struct Case {
        const wchar_t* argument;
        FirstArgumentForm form;
    };
    // The extension counts at the end of the argument, in either case: "C:\data.bal\file" has .bal
    // inside the path and stays a Folder. A ">" past the first character is looked for in what
    // comes before it too, yet ">a>b" is a Folder, so a leading ">" rules out a batch line.
    const Case cases[] = {
        {L"", FirstArgumentForm::None},
        {L"C:\\data\\*.* > E:\\backup /us", FirstArgumentForm::BatchLine},
        {L"a>b", FirstArgumentForm::BatchLine},
        {L"daily.bal", FirstArgumentForm::BatchFile},
        {L"DAILY.BAL", FirstArgumentForm::BatchFile},
        {L"C:\\jobs\\Weekly.Bal", FirstArgumentForm::BatchFile},
        // A ">" only at the very start does not make a batch line.
        {L">daily.bal", FirstArgumentForm::BatchFile},
        {L">C:\\data\\file.txt", FirstArgumentForm::Folder},
        {L">a>b", FirstArgumentForm::Folder},
        {L"C:\\data\\file.txt", FirstArgumentForm::Folder},
        {L"C:\\data.bal\\file", FirstArgumentForm::Folder},
        {L"daily.bal.txt", FirstArgumentForm::Folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(ClassifyFirstArgument(c.argument), c.form);
    }
}

TEST(CommandLine, SplitsAsTheSystemDoes) {
    // Three arguments go in and two come out, because the program's own name is dropped. The
    // quotes go too, while the blanks and the ">" inside them stay, so a quoted batch line arrives
    // whole.
    auto args = SplitCommandLineArguments(L"\"C:\\Program Files\\fendra.exe\" \"C:\\a b > D:\\c /u\" /Rs");
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], L"C:\\a b > D:\\c /u");
    EXPECT_EQ(args[1], L"/Rs");
    EXPECT_TRUE(SplitCommandLineArguments(L"fendra.exe").empty());
}

TEST(CommandLine, ApplyingTheFirstArgument) {
    StateInTree s;
    // Makes docs an existing folder; "missing" is never created, so the table can tell the two
    // apart.
    s.tree.WriteFile(L"docs\\letter.txt", "x");
    const std::wstring data = s.tree.Root();
    struct Case {
        std::wstring argument;
        std::wstring batchFile;   // expected DefaultBatchFile ("" unchanged)
        std::wstring dataFolder;  // expected DataFolder
        std::wstring leftPane;    // expected left pane ("" unchanged)
        bool batchLine;
    };
    // An argument of folder form loses its last part, even if that part is itself a folder:
    // "docs\letter.txt" opens docs, but "docs" opens the tree's root. With a missing parent the
    // pane stays as it was. Batch files need not exist here, and their folder becomes the data
    // folder.
    const Case cases[] = {
        {L"", L"", data, L"", false},
        {L"C:\\a > D:\\b /u", L"", data, L"", true},
        {L"DAILY.BAL", data + L"\\DAILY.BAL", data, L"", false},
        {L"sub\\w.bal", data + L"\\sub\\w.bal", data + L"\\sub", L"", false},
        {L"T:\\jobs\\w.bal", L"T:\\jobs\\w.bal", L"T:\\jobs", L"", false},
        {L"T:\\w.bal", L"T:\\w.bal", L"T:\\", L"", false},
        // A batch file on a share (as a scheduled task names it) is a whole path too.
        {L"\\\\localhost\\t$\\jobs\\w.bal", L"\\\\localhost\\t$\\jobs\\w.bal", L"\\\\localhost\\t$\\jobs", L"", false},
        {s.tree.Path(L"docs\\letter.txt"), L"", data, s.tree.Path(L"docs"), false},
        {s.tree.Path(L"docs"), L"", data, data, false},
        {s.tree.Path(L"missing\\letter.txt"), L"", data, L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        s.Reset(L"Fendra.ini");
        // Marker values that no case produces, so "left alone" differs from "set to empty". They
        // must follow Reset, which replaces the whole AppState.
        s.app.environment.DefaultBatchFile = L"unchanged.bal";
        s.app.display.leftPaneFolder = L"unchanged";
        ApplyFirstArgument(s.app.batch, s.app.environment, s.app.display, s.shell, c.argument);
        EXPECT_EQ(s.app.environment.DefaultBatchFile, c.batchFile.empty() ? L"unchanged.bal" : c.batchFile);
        EXPECT_EQ(s.app.environment.DataFolder, c.dataFolder);
        EXPECT_EQ(s.app.display.leftPaneFolder, c.leftPane.empty() ? L"unchanged" : c.leftPane);
        EXPECT_EQ(s.shell.folderFromCommandLine, !c.leftPane.empty());
        if (c.batchLine) {
            // Must be an ASSERT, since the next line indexes the first element.
            ASSERT_EQ(s.app.batch.lines.size(), 1u);
            EXPECT_EQ(s.app.batch.lines[0], c.argument);
        } else {
            EXPECT_TRUE(s.app.batch.lines.empty());
        }
    }
}

TEST(CommandLine, AFolderArgumentWinsOverLastDir) {
    StateInTree s;
    s.tree.MakeDir(L"from-arg");
    s.tree.MakeDir(L"last");
    const std::wstring last = s.tree.Path(L"last");
    // Narrows the path one character at a time, which keeps it intact only while the tree's path
    // is plain ASCII.
    s.tree.WriteFile(L"Fendra.ini", "[Fendra]\r\nLastDir=" + std::string(last.begin(), last.end()) + "\r\n");
    // The order matters: ReadSettings meets a state that already holds the argument's folder and
    // must not replace it with LastDir. The file named need not exist, only its folder.
    ApplyFirstArgument(s.app.batch, s.app.environment, s.app.display, s.shell, s.tree.Path(L"from-arg\\file.txt"));
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.display.leftPaneFolder, s.tree.Path(L"from-arg"));
}
