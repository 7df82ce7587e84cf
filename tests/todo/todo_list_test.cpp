/*
 * Checks the list model behind the to-do view: lines with their text, state and selection, plus
 * one focused line, an icon-hit flag and an index of folder labels. Changes to the list must keep
 * these in step, so deleting or replacing a line also shifts or rebuilds what refers to it. The
 * label index then feeds path resolution, where the nearest label at or above a line supplies the
 * folders for its relative names. Each test builds its own list, and within a test the steps
 * depend on the ones before.
 */
#include "todo/todo_list.h"

#include <gtest/gtest.h>


namespace {

// Add returns the index of the new line, which later calls use to address it. That index holds
// only until a line above is deleted.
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

    // Replaces just the second character of the text, so the name and separator after it are
    // untouched.
    list.SetQualifier(0, L'>');
    EXPECT_EQ(list.Get(0), L"+>b\t >> b");
}

// With one line in the list, index 1 equals the count and is the first one past the end; -1 is
// what a list without focus reports.
TEST(ToDoList, IndicesOutsideTheListAreIgnored) {
    ToDoList list;
    list.Add(L"+ a\t >> a", LineState::Enabled);
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        list.SetState(index, LineState::Reverse);
        list.SetSelected(index, true);
        list.Put(index, L"x");
        list.Delete(index);
        list.CycleLineState(index);
        EXPECT_EQ(list.GetState(index), LineState::Disabled);
        EXPECT_FALSE(list.IsSelected(index));
        EXPECT_EQ(list.Get(index), L"");
    }
    // The one real line must come through untouched, and a cycle on a missing line must not raise
    // the icon-hit flag either.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetState(0), LineState::Enabled);
    EXPECT_FALSE(list.IconHit());
}

TEST(ToDoList, StateIconCyclesEnabledDisabledReverseAndSetsTheIconHitFlag) {
    ToDoList list;
    list.Add(L"# x");
    list.Add(L"+ a\t >> a", LineState::Enabled);
    // Starting from Enabled, three cycles return to Enabled, so the full round is covered.
    const LineState expected[] = {LineState::Disabled, LineState::Reverse, LineState::Enabled};
    for (LineState state : expected) {
        // The flag is cleared before each cycle, so a value left from the previous round can't
        // satisfy the check below.
        list.ClearIconHit();
        list.CycleLineState(1);
        EXPECT_EQ(list.GetState(1), state);
        EXPECT_TRUE(list.IconHit());
        EXPECT_EQ(list.FocusedIndex(), 1);
    }
    list.FocusLine(0);  // outside the icon: focus moves, flag clears, state stays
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

// LabelAtOrAbove returns -1 when no label precedes the line. The index is queried after each kind
// of change, since a stale entry would send later lines to the wrong folder.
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
    // BlockEnd returns the index just past the block: the next label at 3 for the first block, the
    // line count 5 for the last.
    EXPECT_EQ(list.BlockEnd(1), 3);
    EXPECT_EQ(list.BlockEnd(3), 5);

    // The labels at 1 and 3 are now at 0 and 2.
    list.Delete(0);  // labels below move up
    EXPECT_EQ(list.LabelAtOrAbove(3), 2);
    list.Delete(2);  // the second label goes: its lines fall to the first block
    EXPECT_EQ(list.LabelAtOrAbove(2), 0);
    list.Put(1, L"=[C:\\C\t >> D:\\C");  // a line becoming a label
    EXPECT_EQ(list.LabelAtOrAbove(2), 1);
    list.Put(1, L"# no longer a label");
    EXPECT_EQ(list.LabelAtOrAbove(2), 0);

    // The list holds three lines here, so the header lands at index 3 and ends the block that
    // starts at 0.
    list.Add(L"# == next job ==");
    list.Add(L"# note");
    EXPECT_EQ(list.BlockEnd(0), 3);  // a job header closes the block
}

TEST(ToDoList, ClearEmptiesLinesLabelsAndFocus) {
    ToDoList list;
    list.Add(L"=[C:\\A\t >> D:\\A", LineState::Enabled);
    // Cycling sets both the focus and the icon-hit flag, so that Clear has something to reset.
    list.CycleLineState(0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FocusedIndex(), -1);
    EXPECT_FALSE(list.IconHit());
    EXPECT_EQ(list.LabelAtOrAbove(5), -1);
}

// ---- path resolution --------------------------------------------------------

// The list alone resolves a line; whether the path stayed relative is the
// caller's to report.
TEST(ResolveLinePath, ResolvesAgainstTheLabelAboveAndSaysWhenAPathStaysRelative) {
    // Covers three situations: no label above, a label with absolute folders, and a label whose
    // folders are themselves relative.
    ToDoList list;
    const int orphan = list.Add(L"+ lonely.txt\t >> ");
    list.Add(L"=[C:\\Work\t >> D:\\Backup\\Work");
    const int copy = list.Add(L"+-report.doc\t >> ");
    // Joining still happens with a relative label, giving `Work\a.txt`, but the result is reported
    // as unresolved because it has no absolute root.
    list.Add(L"=[Work\t >> Backup");
    const int relative = list.Add(L"+ a.txt\t >> b.txt");
    struct Case {
        int index;
        Side side;
        const wchar_t* path;
        bool resolved;
    } cases[] = {
        {orphan, Side::Left, L"lonely.txt", false},
        {orphan, Side::Right, L"lonely.txt", false},  // a new file: same name on both sides
        {copy, Side::Left, L"C:\\Work\\report.doc", true},
        {copy, Side::Right, L"D:\\Backup\\Work\\report.doc", true},
        {relative, Side::Left, L"Work\\a.txt", false},
        {relative, Side::Right, L"Backup\\b.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.side == Side::Left ? " left" : " right"));
        // For the new file the right part is empty, so the left name is used under the right
        // folder: `D:\Backup\Work` plus `report.doc`.
        const LinePath result = ResolveLinePath(list, list.Get(c.index), c.index, c.side);
        EXPECT_EQ(result.Path, c.path);
        EXPECT_EQ(result.Resolved, c.resolved);
    }
}

}  // namespace
