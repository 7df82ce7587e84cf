#include "system/copy_journal.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/test_tree.h"
#include "system/open_file.h"
#include "system/paths.h"

namespace {

bool JournalLeft(const TestTree& tree) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(tree.Path(CopyJournalPatternForTesting()).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

// Only what a run that ended recorded is removed: a file that merely has a
// temporary copy's name is the user's, and a run that goes on keeps its own.
TEST(CopyJournal, ARunThatEndedLeavesOnlyItsOwnTemporaryFilesToRemove) {
    TestTree tree;
    const std::wstring ours = tree.WriteFile(L"dst\\" + CopyTemporaryName(0x0000abcd), "cut off");
    const std::wstring users = tree.WriteFile(L"dst\\" + CopyTemporaryName(0x0000abce), "the user's");
    const std::wstring elsewhere = tree.WriteFile(L"other\\" + CopyTemporaryName(0x0000abcd), "the user's too");
    const std::wstring plain = tree.WriteFile(L"dst\\plain.txt", "not a temporary name");
    const std::wstring running = tree.WriteFile(L"dst\\" + CopyTemporaryName(0x0000abcf), "being written");
    // Killed between making a file and noting it made: only an empty one is
    // the run's; one whose name was taken (noted so) is not.
    const std::wstring madeEmpty = tree.WriteFile(L"dst\\" + CopyTemporaryName(0x0000ab01), "");
    const std::wstring taken = tree.WriteFile(L"dst\\" + CopyTemporaryName(0x0000ab02), "the user's, not empty");
    const std::wstring takenEmpty = tree.WriteFile(L"dst\\" + CopyTemporaryName(0x0000ab03), "");
    {
        CopyJournal ended(tree.Root());
        ended.Intend(madeEmpty);
        ended.Intend(taken);
        ended.Intend(takenEmpty);
        ended.Retract(takenEmpty);
        ended.Record(ours);
        ended.Record(tree.Path(L"dst\\" + CopyTemporaryName(0x11111111)));  // already gone
        ended.Record(plain);  // a damaged journal names no other file
        ended.Close();  // unresolved: kept, as a killed run's journal
    }
    ASSERT_TRUE(JournalLeft(tree));
    CopyJournal live(tree.Root());
    live.Record(running);

    RemoveLeftoverTemporaries(tree.Root());
    EXPECT_FALSE(tree.Exists(L"dst\\" + CopyTemporaryName(0x0000abcd)));
    EXPECT_EQ(tree.ReadFile(L"dst\\" + CopyTemporaryName(0x0000abce)), "the user's");
    EXPECT_EQ(tree.ReadFile(L"other\\" + CopyTemporaryName(0x0000abcd)), "the user's too");
    EXPECT_EQ(tree.ReadFile(L"dst\\plain.txt"), "not a temporary name");
    EXPECT_EQ(tree.ReadFile(L"dst\\" + CopyTemporaryName(0x0000abcf)), "being written");
    EXPECT_FALSE(tree.Exists(L"dst\\" + CopyTemporaryName(0x0000ab01)));
    EXPECT_EQ(tree.ReadFile(L"dst\\" + CopyTemporaryName(0x0000ab02)), "the user's, not empty");
    EXPECT_TRUE(tree.Exists(L"dst\\" + CopyTemporaryName(0x0000ab03)));

    // The live journal goes once everything it recorded is resolved.
    live.Resolved();
    live.Close();
    EXPECT_FALSE(JournalLeft(tree));
    RemoveLeftoverTemporaries(tree.Root());
    EXPECT_EQ(tree.ReadFile(L"dst\\" + CopyTemporaryName(0x0000abcf)), "being written");
}

// An entry whose folder cannot be reached now (a stick that is away) stays
// in the journal for a later run.
TEST(CopyJournal, AnEntryOnADriveThatIsAwayIsKept) {
    TestTree tree;
    {
        CopyJournal ended(tree.Root());
        ended.Record(L"Q:\\away\\" + CopyTemporaryName(0x22222222));
        ended.Close();
    }
    RemoveLeftoverTemporaries(tree.Root());
    EXPECT_TRUE(JournalLeft(tree));
}

}  // namespace
