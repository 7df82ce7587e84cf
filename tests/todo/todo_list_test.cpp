#include "todo/todo_list.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "state/app_state.h"

namespace {

TEST(ToDoList, AddGetPutDeleteKeepTextsAndStatesTogether) {
    ToDoList list;
    EXPECT_EQ(list.Add(L"# a"), 0);
    EXPECT_EQ(list.Add(L"+ b\t >> b", LineState::Enabled), 1);
    EXPECT_EQ(list.Add(L"+ c\t >> c", LineState::Reverse), 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetState(0), LineState::Disabled);  // added without a state

    list.Delete(0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), L"+ b\t >> b");
    EXPECT_EQ(list.GetState(0), LineState::Enabled);
    EXPECT_EQ(list.GetState(1), LineState::Reverse);

    list.Put(1, L"+ d\t >> d");
    EXPECT_EQ(list.Get(1), L"+ d\t >> d");
    EXPECT_EQ(list.GetState(1), LineState::Reverse);  // Put keeps the state

    list.SetQualifier(0, L'>');
    EXPECT_EQ(list.Get(0), L"+>b\t >> b");
}

TEST(ToDoList, IndicesOutsideTheListAreIgnored) {
    ToDoList list;
    list.Add(L"+ a\t >> a", LineState::Enabled);
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        list.SetState(index, LineState::Reverse);
        list.SetSelected(index, true);
        list.Put(index, L"x");
        list.Delete(index);
        list.StateIconClick(index);
        EXPECT_EQ(list.GetState(index), LineState::Disabled);
        EXPECT_FALSE(list.IsSelected(index));
        EXPECT_EQ(list.Get(index), L"");
    }
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetState(0), LineState::Enabled);
    EXPECT_FALSE(list.IconHit());
}

TEST(ToDoList, StateIconCyclesEnabledDisabledReverseAndSetsTheIconHitFlag) {
    ToDoList list;
    list.Add(L"# x");
    list.Add(L"+ a\t >> a", LineState::Enabled);
    const LineState expected[] = {LineState::Disabled, LineState::Reverse, LineState::Enabled};
    for (LineState state : expected) {
        list.ClearIconHit();
        list.StateIconClick(1);
        EXPECT_EQ(list.GetState(1), state);
        EXPECT_TRUE(list.IconHit());
        EXPECT_EQ(list.FocusedIndex(), 1);
    }
    list.LineClick(0);  // outside the icon: focus moves, flag clears, state stays
    EXPECT_FALSE(list.IconHit());
    EXPECT_EQ(list.FocusedIndex(), 0);
    EXPECT_EQ(list.GetState(0), LineState::Disabled);
}

TEST(ToDoList, SelectionIsPerLineAndIndependentOfTheState) {
    ToDoList list;
    for (int i = 0; i < 4; ++i) list.Add(L"+ a\t >> a", LineState::Reverse);
    list.SetSelected(1, true);
    list.SetSelected(3, true);
    list.SetState(1, LineState::Enabled);
    EXPECT_TRUE(list.IsSelected(1));
    EXPECT_EQ(list.GetState(1), LineState::Enabled);
    EXPECT_EQ(list.GetState(3), LineState::Reverse);
    list.Delete(0);  // selection moves with its line
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_FALSE(list.IsSelected(1));
    EXPECT_TRUE(list.IsSelected(2));
    list.ClearSelection();
    EXPECT_FALSE(list.IsSelected(0));
    EXPECT_EQ(list.GetState(2), LineState::Reverse);
}

TEST(ToDoList, LabelIndexFollowsAddPutAndDelete) {
    ToDoList list;
    list.Add(L"# == header ==");         // 0
    list.Add(L"=[C:\\A\t >> D:\\A");     // 1
    list.Add(L"+ a\t >> a");             // 2
    list.Add(L"=[C:\\B\t >> D:\\B");     // 3
    list.Add(L"+ b\t >> b");             // 4
    EXPECT_EQ(list.LabelAtOrAbove(0), -1);
    EXPECT_EQ(list.LabelAtOrAbove(1), 1);  // a label line is its own label
    EXPECT_EQ(list.LabelAtOrAbove(2), 1);
    EXPECT_EQ(list.LabelAtOrAbove(4), 3);
    EXPECT_EQ(list.BlockEnd(1), 3);
    EXPECT_EQ(list.BlockEnd(3), 5);

    list.Delete(0);  // labels below move up
    EXPECT_EQ(list.LabelAtOrAbove(3), 2);
    list.Delete(2);  // the second label goes: its lines fall to the first block
    EXPECT_EQ(list.LabelAtOrAbove(2), 0);
    list.Put(1, L"=[C:\\C\t >> D:\\C");  // a line becoming a label
    EXPECT_EQ(list.LabelAtOrAbove(2), 1);
    list.Put(1, L"# no longer a label");
    EXPECT_EQ(list.LabelAtOrAbove(2), 0);

    list.Add(L"# == next job ==");
    list.Add(L"# note");
    EXPECT_EQ(list.BlockEnd(0), 3);  // a job header closes the block
}

TEST(ToDoList, ClearEmptiesLinesLabelsAndFocus) {
    ToDoList list;
    list.Add(L"=[C:\\A\t >> D:\\A", LineState::Enabled);
    list.StateIconClick(0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FocusedIndex(), -1);
    EXPECT_FALSE(list.IconHit());
    EXPECT_EQ(list.LabelAtOrAbove(5), -1);
}

// ---- path resolution --------------------------------------------------------

class Resolution : public testing::Test {
protected:
    int Add(const wchar_t* line) { return app.todo.Add(line); }
    AppState app;
};

TEST_F(Resolution, RelativePartsResolveAgainstTheirOwnBlocksLabel) {
    Add(L"# == Update - C:\\Work\\*.* > D:\\Backup\\Work  /us ==");
    const int label1 = Add(L"=[C:\\Work\t >> D:\\Backup\\Work");
    const int newFile = Add(L"+-report.doc\t >> ");
    const int create = Add(L"[-C:\\Work\\Sub\t >> D:\\Backup\\Work\\Sub");
    Add(L"=[C:\\Work\\Sub\t >> D:\\Backup\\Work\\Sub");
    const int inSub = Add(L"+ \u00e9t\u00e9 \u65e5\u672c.txt \t >> \u00e9t\u00e9 \u65e5\u672c.txt");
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
        EXPECT_EQ(getDirL(app, line, c.index), c.left);
        EXPECT_EQ(getDirR(app, line, c.index), c.right);
        // bare parts without resolution
        EXPECT_EQ(getDirL(app, line, -1), std::wstring(LeftPart(line)));
    }
    // Execution resolves with the index of the block's label; same result.
    EXPECT_EQ(getDirR(app, app.todo.Get(newFile), label1), L"D:\\Backup\\Work\\report.doc");
    EXPECT_TRUE(app.report.lines.empty());
}

TEST_F(Resolution, AbsolutePartsNeedNoLabel) {
    const int i = Add(L"[-C:\\Work\t >> \\\\server\\share\\Work");
    EXPECT_EQ(getDirL(app, app.todo.Get(i), i), L"C:\\Work");
    EXPECT_EQ(getDirR(app, app.todo.Get(i), i), L"\\\\server\\share\\Work");
    EXPECT_TRUE(app.report.lines.empty());
}

TEST_F(Resolution, PartsUnderADriveRootLabelGetOneBackslash) {
    Add(L"=[C:\\\t >> D:\\");
    const int i = Add(L"+-boot.ini\t >> ");
    EXPECT_EQ(getDirL(app, app.todo.Get(i), i), L"C:\\boot.ini");
    EXPECT_EQ(getDirR(app, app.todo.Get(i), i), L"D:\\boot.ini");
}

TEST_F(Resolution, ARelativePartWithoutLabelIsReturnedBareAndReportedOnlyWithAnIndex) {
    const int i = Add(L"+ lonely.txt\t >> other.txt");
    EXPECT_EQ(getDirL(app, app.todo.Get(i), -1), L"lonely.txt");
    EXPECT_EQ(getDirR(app, app.todo.Get(i), -1), L"other.txt");
    EXPECT_TRUE(app.report.lines.empty());

    EXPECT_EQ(getDirL(app, app.todo.Get(i), i), L"lonely.txt");
    EXPECT_EQ(getDirR(app, app.todo.Get(i), i), L"other.txt");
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
        AddReportLine(off, text);
        AddReportLine(on, text);
    }
    EXPECT_EQ(off.report.lines,
              (std::vector<std::wstring>{L"ERROR - File access denied: D:\\x", L"ERRx",
                                         L"#-VVV WARNING: Path too long: x", L"#-INFO: Directory not exists  C:\\x"}));
    EXPECT_EQ(on.report.lines, std::vector<std::wstring>(std::begin(texts), std::end(texts)));
}

// ---- Clear ----------------------------------------------------------------

class ClearList : public testing::Test {
protected:
    void SetUp() override {
        app.todo.Add(L"=[C:\\A\t >> D:\\A", LineState::Enabled);
        app.todo.Add(L"+-a\t >> ", LineState::Enabled);
        app.report.lines = {L"ERROR x"};
        app.run.BreakFlag = true;
        app.run.Colour = PanelColour::Alert;
        host.status[0] = L"old";
        host.status[1] = L"old";
    }
    void ExpectDisplayReset() {
        EXPECT_EQ(host.status[0], kClearedStatusText);
        EXPECT_EQ(host.status[1], L"");
        ASSERT_FALSE(host.progress.empty());
        EXPECT_EQ(host.progress.back(), 0);
        EXPECT_EQ(host.LastColour(), PanelColour::Idle);
        EXPECT_EQ(app.run.Colour, PanelColour::Idle);
        EXPECT_FALSE(app.run.BreakFlag);
        EXPECT_EQ(host.processMessagesCalls, 1);
        EXPECT_EQ(host.reportAlerts, std::vector<bool>{false});
        EXPECT_EQ(host.listHints, std::vector<bool>{true});
        // A moment for whoever watches to see the empty list.
        EXPECT_EQ(host.pauses, std::vector<unsigned>{64});
    }
    AppState app;
    ScriptedHost host;
};

TEST_F(ClearList, TheButtonClearsListAndReport) {
    ClearTodoList(app, host, Sender::Button);
    EXPECT_EQ(app.todo.Count(), 0);
    EXPECT_TRUE(app.report.lines.empty());
    ExpectDisplayReset();
}

TEST_F(ClearList, TheProgramKeepsTheReport) {
    ClearTodoList(app, host, Sender::Program);
    EXPECT_EQ(app.todo.Count(), 0);
    EXPECT_EQ(app.report.lines.size(), 1u);
    ExpectDisplayReset();
}

TEST_F(ClearList, TheButtonDuringARunningJobKeepsTheListButClearsReportAndBreak) {
    app.run.BusyFlag = true;
    ClearTodoList(app, host, Sender::Button);
    EXPECT_EQ(app.todo.Count(), 2);
    EXPECT_TRUE(app.report.lines.empty());
    ExpectDisplayReset();
}

TEST_F(ClearList, TheProgramClearsTheListEvenWhileBusy) {
    app.run.BusyFlag = true;  // a batch pass clears before each of its previews
    ClearTodoList(app, host, Sender::Program);
    EXPECT_EQ(app.todo.Count(), 0);
}

}  // namespace
