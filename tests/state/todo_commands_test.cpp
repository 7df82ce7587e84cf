// The click handler and the context-menu commands on a to-do list of two
// blocks, with the person at the window scripted.
#include "state/todo_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "todo/todo_list.h"

namespace {

// Two blocks and a job header between them:
//  0 =[C:\Work  >> D:\Backup\Work       label
//  1 + a.txt    >> a.txt                copy, source newer
//  2 +-new.doc  >>                      new file
//  3 [-C:\Work\Sub >> D:\Backup\Work\Sub
//  4 # note
//  5 +^b.txt >> b.txt
//  6 # == next job
//  7 =[C:\Other >> E:\Other
//  8 +^c.txt >> c.txt
//  9 * ## delete file >> gone.txt
// 10 $ ## delete DIRECTORY >> E:\Other\Old
struct CommandsTest : ::testing::Test {
    // All eleven lines start Enabled, so an expected list shows at a glance which lines a command
    // changed. The pane folders occur in no line, so a test can tell them from a folder taken out
    // of the list.
    void SetUp() override {
        const wchar_t* lines[] = {
            L"=[C:\\Work\t >> D:\\Backup\\Work",
            L"+ a.txt\t >> a.txt",
            L"+-new.doc\t >> ",
            L"[-C:\\Work\\Sub\t >> D:\\Backup\\Work\\Sub",
            L"# note",
            L"+^b.txt\t >> b.txt",
            L"# == next job",
            L"=[C:\\Other\t >> E:\\Other",
            L"+^c.txt\t >> c.txt",
            L"* ## delete file\t >> gone.txt",
            L"$ ## delete DIRECTORY\t >> E:\\Other\\Old",
        };
        for (const wchar_t* line : lines) app.todo.Add(line, LineState::Enabled);
        app.display.leftPaneFolder = L"C:\\LeftPane";
        app.display.rightPaneFolder = L"D:\\RightPane";
    }
    // Comparing the states of the whole list, not just the lines aimed at, also catches a command
    // that reaches a line it should leave alone.
    std::vector<LineState> States() const {
        std::vector<LineState> out;
        for (int i = 0; i < app.todo.Count(); ++i) out.push_back(app.todo.GetState(i));
        return out;
    }
    // Adds to the selection and clears nothing, so a second call in one test would widen it.
    void Select(std::initializer_list<int> lines) {
        for (int i : lines) app.todo.SetSelected(i, true);
    }

    // Must stay declared before host: members are built in this order, and host is given a
    // reference to app.
    AppState app;
    ScriptedHost host{app};
};

// One letter each, so that an expected list reads as one row whose positions are the line numbers
// of the table above.
constexpr LineState E = LineState::Enabled, D = LineState::Disabled, R = LineState::Reverse;
using Expected = std::vector<LineState>;

}  // namespace

TEST_F(CommandsTest, AClickExplainsTheLineInTheStatusBar) {
    // Starts from a colour other than Idle; otherwise the check for Idle below would pass even if
    // the handler never set it.
    app.display.Colour = PanelColour::Listed;
    app.todo.FocusLine(2);
    ExplainAndSettleFocusedLine(app.todo, app.report, app.options, app.display, host);
    EXPECT_EQ(host.status[0], L"3: Copy file (new)");
    // The line names no target file, so the path is the right folder of its label joined with the
    // name on its left side.
    EXPECT_EQ(host.status[1], L">> D:\\Backup\\Work\\new.doc");
    EXPECT_EQ(app.display.Colour, PanelColour::Idle);
    EXPECT_EQ(host.LastColour(), PanelColour::Idle);
    EXPECT_EQ(host.listHints, std::vector<bool>{false});

    app.todo.FocusLine(4);
    ExplainAndSettleFocusedLine(app.todo, app.report, app.options, app.display, host);
    // A comment has no target, and the second panel must be emptied or the path from the previous
    // click would stay there.
    EXPECT_EQ(host.status[0], L"5: Comment line ");
    EXPECT_EQ(host.status[1], L"");
}

TEST_F(CommandsTest, ClickRulesKeepStatesThatMakeSense) {
    struct Case {
        int line;
        LineState before;
        bool icon;  // the state icon was clicked (the view cycles first)
        LineState after;
    };
    // The icon cycles Enabled, Disabled, Reverse, Enabled. For {2, D, true, E} the cycle first
    // gives Reverse, which the handler then turns into Enabled because there is no older target to
    // copy back.
    const Case cases[] = {
        {4, E, false, D},  // a comment is always Disabled
        {4, D, true, D},   // also when its icon was clicked
        {2, D, true, E},   // a new file cannot be reversed: its Reverse becomes Enabled
        {2, E, true, D},
        {3, D, true, E},   // nor a folder to create
        {9, D, true, E},   // nor a deletion
        {1, D, true, R},   // a copy of an existing file can
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app.todo.SetState(c.line, c.before);
        // The icon branch makes no FocusLine call: the handler works on the focused line, so the
        // cycle itself has to leave the focus on the line it changed.
        if (c.icon)
            app.todo.CycleLineState(c.line);
        else
            app.todo.FocusLine(c.line);
        ExplainAndSettleFocusedLine(app.todo, app.report, app.options, app.display, host);
        EXPECT_EQ(app.todo.GetState(c.line), c.after);
        // The handler has to use up the icon hit; left set, it would make the next plain click
        // count as a click on the icon.
        EXPECT_FALSE(app.todo.IconHit());
    }
}

TEST_F(CommandsTest, ClickingALabelsIconPassesItsNewStateToItsBlock) {
    app.todo.CycleLineState(0);  // Enabled -> Disabled
    ExplainAndSettleFocusedLine(app.todo, app.report, app.options, app.display, host);
    EXPECT_EQ(States(), (Expected{D, D, D, D, E, D, E, E, E, E, E}));
    app.todo.CycleLineState(0);  // -> Reverse
    ExplainAndSettleFocusedLine(app.todo, app.report, app.options, app.display, host);
    EXPECT_EQ(States(), (Expected{R, R, D, D, E, R, E, E, E, E, E}));
    app.todo.CycleLineState(0);  // -> Enabled
    ExplainAndSettleFocusedLine(app.todo, app.report, app.options, app.display, host);
    EXPECT_EQ(States(), (Expected{E, E, E, E, E, E, E, E, E, E, E}));
    // A click beside the icon changes nothing of the block.
    app.todo.SetState(1, D);
    app.todo.FocusLine(0);
    ExplainAndSettleFocusedLine(app.todo, app.report, app.options, app.display, host);
    EXPECT_EQ(app.todo.GetState(1), D);
}

TEST_F(CommandsTest, SelectedLinesCommands) {
    Select({1, 2, 3, 4});
    ReverseSelectedLines(app.todo, host);
    // Of the four selected lines only the copy at 1 reverses. The new file at 2 becomes Disabled,
    // while the folder at 3 and the comment at 4 stay as they were.
    EXPECT_EQ(States(), (Expected{E, R, D, E, E, E, E, E, E, E, E}));
    DisableSelectedLines(app.todo, host);
    EXPECT_EQ(States(), (Expected{E, D, D, D, E, E, E, E, E, E, E}));  // the comment keeps its state
    // Set to Disabled first, since a comment that was already Enabled could not show that the
    // command passes it over.
    app.todo.SetState(4, D);
    EnableSelectedLines(app.todo, host);
    EXPECT_EQ(States(), (Expected{E, E, E, E, D, E, E, E, E, E, E}));
    EXPECT_GE(host.listChangedCalls, 3);
}

TEST_F(CommandsTest, AllInDirectoryWorksOnTheFocusedLabelsBlockOnly) {
    app.todo.FocusLine(1);  // not a label: nothing happens
    DisableBlock(app.todo, host);
    EXPECT_EQ(States(), Expected(11, E));

    app.todo.FocusLine(7);
    DisableBlock(app.todo, host);
    // The second block has no job header after it and runs to the end of the list, taking in both
    // deletion lines.
    EXPECT_EQ(States(), (Expected{E, E, E, E, E, E, E, D, D, D, D}));
    ReverseBlock(app.todo, host);  // only copy lines reverse
    EXPECT_EQ(States(), (Expected{E, E, E, E, E, E, E, R, R, D, D}));
    EnableBlock(app.todo, host);
    EXPECT_EQ(States(), Expected(11, E));

    // The first block ends at the "# ==" line; its comment keeps its state.
    app.todo.SetState(4, D);
    app.todo.FocusLine(0);
    EnableBlock(app.todo, host);
    ReverseBlock(app.todo, host);
    // EnableBlock left the comment at 4 Disabled. ReverseBlock then turned 0, 1 and 5, disabled
    // the new file at 2 and left the folder at 3 Enabled.
    EXPECT_EQ(States(), (Expected{R, R, D, E, D, R, E, E, E, E, E}));
}

TEST_F(CommandsTest, AllLinesOfAKindReachEveryBlock) {
    app.todo.FocusLine(5);  // "+^"
    DisableLinesOfFocusedKind(app.todo, host);
    // The kind is the line's leading characters: "+^" matches 5 and 8 in different blocks, but
    // neither "+ " at 1 nor "+-" at 2.
    EXPECT_EQ(States(), (Expected{E, E, E, E, E, D, E, E, D, E, E}));
    app.todo.FocusLine(4);  // "# " lines: comments are not exempt here
    DisableLinesOfFocusedKind(app.todo, host);
    EXPECT_EQ(app.todo.GetState(4), D);
    EXPECT_EQ(app.todo.GetState(6), D);  // the job header begins "# " too
    app.todo.FocusLine(8);
    EnableLinesOfFocusedKind(app.todo, host);
    EXPECT_EQ(States(), (Expected{E, E, E, E, D, E, D, E, E, E, E}));
}

TEST_F(CommandsTest, FilePropertiesShowsBothFilesOfACopyLineOnly) {
    // Without this the host would fail the test at the first message box.
    host.messagesExpected = true;
    TestTree tree;
    tree.WriteFile(L"left\\a.txt", "12345");
    tree.SetLocalWriteTime(L"left\\a.txt", 2024, 5, 6, 7, 8, 10);
    tree.MakeDir(L"right");
    app.todo.Clear();
    app.todo.Add(L"=[" + tree.Path(L"left") + L"\t >> " + tree.Path(L"right"), E);
    app.todo.Add(L"+-a.txt\t >> ", E);
    app.todo.Add(L"* ## delete file\t >> a.txt", E);

    // A deletion line must bring up no box at all, although its file name matches a file that
    // exists on the left.
    app.todo.FocusLine(2);
    ShowFileProperties(app.todo, app.report, app.options, host);
    EXPECT_TRUE(host.prompts.empty());

    app.todo.FocusLine(1);
    ShowFileProperties(app.todo, app.report, app.options, host);
    // An ASSERT, because the next check indexes prompts[0] and must not run on an empty record.
    ASSERT_EQ(host.PromptTexts(ScriptedHost::Prompt::Message).size(), 1u);
    // The right path borrows the left name, as the line gives none. The 5 is the size of "12345",
    // and the question mark stands for the right file, which was never written.
    EXPECT_EQ(host.prompts[0].text, tree.Path(L"left\\a.txt") + L"  >>  " + tree.Path(L"right\\a.txt") +
                                        L"\r\n\r\n2024-05-06 07:08:10         5  >>  ?");
}

TEST_F(CommandsTest, ExploreOpensTheFolderThatBelongsToTheLine) {
    struct Case {
        int line;
        std::wstring left, right;
    };
    // With no focus, on a label or on a comment, both sides fall back to the pane folders. File
    // lines give their label's folders with a closing backslash, a folder line gives its own two
    // without one, and deletions take only the left from the label.
    const Case cases[] = {
        {-1, L"C:\\LeftPane", L"D:\\RightPane"},
        {0, L"C:\\LeftPane", L"D:\\RightPane"},
        {1, L"C:\\Work\\", L"D:\\Backup\\Work\\"},
        {2, L"C:\\Work\\", L"D:\\Backup\\Work\\"},
        {3, L"C:\\Work\\Sub", L"D:\\Backup\\Work\\Sub"},
        {4, L"C:\\LeftPane", L"D:\\RightPane"},
        {9, L"C:\\Other\\", L"D:\\RightPane"},
        {10, L"C:\\Other\\", L"D:\\RightPane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app.todo.SetFocusedIndex(c.line);
        EXPECT_EQ(ExploreFolder(app.todo, app.report, app.options, app.display, Side::Left), c.left);
        EXPECT_EQ(ExploreFolder(app.todo, app.report, app.options, app.display, Side::Right), c.right);
    }
    app.todo.Clear();
    EXPECT_EQ(ExploreFolder(app.todo, app.report, app.options, app.display, Side::Left), L"C:\\LeftPane");
}

TEST_F(CommandsTest, OpenLeftFileHasTheShellOpenTheResolvedPath) {
    TestTree tree;
    // The batch file creates this marker when it runs, so its existence proves that the shell
    // started the file found through the label's folder.
    const std::wstring marker = tree.Path(L"opened.txt");
    tree.WriteFile(L"left\\job.bat", "@echo opened> \"" + std::string(marker.begin(), marker.end()) + "\"\r\n");
    app.todo.Clear();
    app.todo.Add(L"=[" + tree.Path(L"left") + L"\t >> " + tree.Path(L"right"), E);
    app.todo.Add(L"+ job.bat\t >> job.bat", E);
    app.todo.SetFocusedIndex(-1);
    OpenLeftFile(app.todo, app.report, app.options);  // no focused line: nothing
    app.todo.FocusLine(1);
    OpenLeftFile(app.todo, app.report, app.options);
    bool opened = false;
    // The shell starts the program without waiting for it, so the test looks every 100 ms, for
    // about 15 seconds at most, and goes on as soon as the marker is there.
    for (int waited = 0; waited < 15000 && !opened; waited += 100) {
        opened = GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!opened) Sleep(100);
    }
    EXPECT_TRUE(opened);
}
