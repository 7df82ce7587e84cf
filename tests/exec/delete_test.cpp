#include "exec/delete.h"

#include <gtest/gtest.h>

#include "exec/file_copy.h"
#include "exec_fixture.h"

using namespace exec_test;

namespace {

class DeleteTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareState(app, tree); }

    TestTree tree;
    AppState app;
    ScriptedHost host{app};
};

TEST_F(DeleteTest, RecycleBinTakesFilesAndWholeTrees) {
    // Unique names: the recycle bin is shared by the whole test run.
    std::wstring tag = std::to_wstring(GetTickCount64());
    std::wstring file = tree.WriteFile(L"bin-file-" + tag + L".txt", "x");
    EXPECT_TRUE(DeleteToRecycleBin(file));
    EXPECT_FALSE(PathExists(file));
    EXPECT_TRUE(InTrash(L"bin-file-" + tag + L".txt"));

    // The read-only file sits below the folder being deleted: its attribute must not stop the tree
    // from going, and the file must arrive in the bin with its subfolder.
    tree.WriteFile(L"bin-tree-" + tag + L"\\sub\\ro.txt", "r");
    tree.SetAttributes(L"bin-tree-" + tag + L"\\sub\\ro.txt", FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteToRecycleBin(tree.Path(L"bin-tree-" + tag)));
    EXPECT_FALSE(tree.Exists(L"bin-tree-" + tag));
    EXPECT_TRUE(InTrash(L"bin-tree-" + tag + L"\\sub\\ro.txt"));
    EXPECT_TRUE(host.prompts.empty());

    EXPECT_FALSE(DeleteToRecycleBin(tree.Path(L"missing")));
}

// The shell's list of names ends each name with a NUL: a name holding one
// would recycle the folder in front of it and then its tail as a name of its
// own. Neither recycling nor shredding acts on such a path.
TEST_F(DeleteTest, APathHoldingANulIsNeitherRecycledNorShredded) {
    using namespace std::string_literals;
    tree.WriteFile(L"d\\keep.txt", "kept");
    tree.WriteFile(L"f", "file");
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(tree.Root().c_str()));  // where a relative tail would point
    tree.WriteFile(L"zz\\old", "relative");
    EXPECT_FALSE(DeleteToRecycleBin(tree.Path(L"d") + L"\0zz\\old"s));
    std::wstring leftAs;
    EXPECT_NE(ShredFile(host, tree.Path(L"f") + L"\0zz"s, &leftAs), CopyStatus::Done);
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(tree.ReadFile(L"d\\keep.txt"), "kept");
    EXPECT_EQ(tree.ReadFile(L"zz\\old"), "relative");
    EXPECT_EQ(tree.ReadFile(L"f"), "file");
}

// Every path here resolves to the root of T:, a drive made for the tests;
// the test checks that before each call, so that a regression could never
// reach the machine's own root (Z: is the Linux root, and Wine's shell
// deletes outright what it cannot put in the recycle bin).
TEST_F(DeleteTest, DriveRootsAndShortPathsAreNeverDeleted) {
    TestTree onT(L"T:\\fendra-root-check");
    onT.WriteFile(L"keep.txt", "k");
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(onT.Root().c_str()));  // "\\" and "T:" then mean T:
    for (const wchar_t* path : {L"T:\\", L"T:", L"T:\\.", L"T:\\fendra-root-check\\..", L"T:\\\\", L"\\"}) {
        // The buffer starts empty, so if the path cannot be resolved the assertion below fails and
        // the delete call is not reached.
        wchar_t full[MAX_PATH] = L"";
        GetFullPathNameW(path, MAX_PATH, full, nullptr);
        ASSERT_TRUE(std::wstring(full).starts_with(L"T:\\")) << "not on the test drive: " << testing::PrintToString(path);
        EXPECT_FALSE(DeleteToRecycleBin(path)) << path;
    }
    // The current directory belongs to the whole process, and Windows does not remove a folder
    // while it is a process's current directory.
    SetCurrentDirectoryW(previous);
    EXPECT_TRUE(onT.Exists(L"keep.txt"));
}

TEST_F(DeleteTest, ShredOverwritesAndDeletesWithoutTemporaryLeft) {
    std::wstring path = tree.WriteFileOfSize(L"s\\secret.bin", 12 * 1024 * 1024, 's');
    std::wstring leftAs;
    EXPECT_EQ(ShredFile(host, path, &leftAs), CopyStatus::Done);
    EXPECT_FALSE(PathExists(path));
    EXPECT_TRUE(leftAs.empty());
    EXPECT_TRUE(FilesMatching(tree.Path(L"s"), L"*").size() == 2u);  // "." and ".." only
    EXPECT_EQ(host.processMessagesCalls, 3);                         // after chunks 1, 161 and 321
}

TEST_F(DeleteTest, EscDuringShredStillDeletesTheFile) {
    std::wstring path = tree.WriteFileOfSize(L"s\\big.bin", 12 * 1024 * 1024, 's');
    host.onProcessMessages = [&](int) { BreakRequest(app.flags, host); };
    EXPECT_EQ(ShredFile(host, path), CopyStatus::Cancelled);
    EXPECT_FALSE(PathExists(path));
    EXPECT_EQ(FilesMatching(tree.Path(L"s"), L"$*.tmp").size(), 0u);
    EXPECT_EQ(host.processMessagesCalls, 1);
}

TEST_F(DeleteTest, ShredThatCannotStartOrFinish) {
    {
        SCOPED_TRACE("held without sharing: the rename fails, the file stays");
        std::wstring path = tree.WriteFile(L"h\\in-use.txt", "data");
        HeldFile held(path);
        ASSERT_TRUE(held.ok());
        std::wstring leftAs;
        EXPECT_EQ(ShredFile(host, path, &leftAs), CopyStatus::NothingDone);
        EXPECT_TRUE(leftAs.empty());
        held.Release();
        EXPECT_EQ(tree.ReadFile(L"h\\in-use.txt"), "data");
    }
    {
        SCOPED_TRACE("held with delete sharing: renamed, but it cannot be overwritten");
        std::wstring path = tree.WriteFile(L"d\\in-use.txt", "data");
        HeldFile held(path, FILE_SHARE_READ | FILE_SHARE_DELETE);
        ASSERT_TRUE(held.ok());
        std::wstring leftAs;
        EXPECT_NE(ShredFile(host, path, &leftAs), CopyStatus::Done);
        EXPECT_FALSE(PathExists(path));
        ASSERT_FALSE(leftAs.empty());
        EXPECT_TRUE(PathExists(leftAs));
        EXPECT_EQ(leftAs.substr(leftAs.find_last_of(L'\\') + 1, 1), L"$");
    }
}

// Three lines selected, one of them a copy line: the question counts three,
// one file goes.
TEST_F(DeleteTest, DeleteSelectedFilesCommands) {
    std::wstring left = tree.Path(L"L"), right = tree.Path(L"R");
    tree.WriteFile(L"L\\a.txt", "a");
    tree.WriteFile(L"R\\a.txt", "a");
    app.todo.Add(L"=[" + left + L"\t >> " + right, LineState::Enabled);
    app.todo.Add(L"+ a.txt\t >> a.txt", LineState::Enabled);
    app.todo.Add(L"[-" + left + L"\\new\t >> " + right + L"\\new", LineState::Enabled);
    app.todo.Add(L"# note", LineState::Disabled);
    for (int i = 1; i <= 3; ++i) app.todo.SetSelected(i, true);

    host.answers = {kAnswerCancel};
    DeleteSelectedLeftFiles(app.todo, app.report, app.options, host);
    EXPECT_TRUE(tree.Exists(L"L\\a.txt"));
    EXPECT_EQ(app.todo.GetState(1), LineState::Enabled);

    host.answers = {kAnswerYes};
    DeleteSelectedLeftFiles(app.todo, app.report, app.options, host);
    EXPECT_EQ(host.prompts.back().text, L"3 LEFT file(s) to delete to Recycle bin.\r\n\r\nAre you sure ?");
    EXPECT_EQ(host.prompts.back().choiceKind, ChoiceKind::Confirmation);
    EXPECT_FALSE(tree.Exists(L"L\\a.txt"));
    EXPECT_TRUE(tree.Exists(L"R\\a.txt"));
    EXPECT_EQ(app.todo.GetState(1), LineState::Disabled);
    EXPECT_EQ(app.todo.GetState(2), LineState::Enabled);  // not a copy line

    app.todo.SetState(1, LineState::Enabled);
    host.answers = {kAnswerYes};
    DeleteSelectedRightFiles(app.todo, app.report, app.options, host);
    EXPECT_EQ(host.prompts.back().text, L"3 RIGHT file(s) to delete to Recycle bin.\r\n\r\nAre you sure ?");
    EXPECT_FALSE(tree.Exists(L"R\\a.txt"));
    EXPECT_EQ(app.todo.GetState(1), LineState::Disabled);
    EXPECT_TRUE(host.PromptTexts(ScriptedHost::Prompt::Error).empty());
}

TEST_F(DeleteTest, DeleteSelectedDirectoriesAsksForNonEmptyOnes) {
    std::wstring left = tree.Path(L"L"), right = tree.Path(L"R");
    for (const wchar_t* d : {L"L\\d1\\f.txt", L"L\\d2\\f.txt", L"L\\d3\\f.txt"}) tree.WriteFile(d, "x");
    tree.MakeDir(L"L\\empty");
    app.todo.Add(L"=[" + left + L"\t >> " + right, LineState::Enabled);
    for (const wchar_t* d : {L"empty", L"d1", L"d2", L"d3"})
        app.todo.Add(L"[-" + left + L"\\" + d + L"\t >> " + right + L"\\" + d, LineState::Enabled);
    for (int i = 1; i <= 4; ++i) app.todo.SetSelected(i, true);

    // No at d1, Cancel at d2: d1 and the later lines stay.
    host.answers = {kAnswerYes, kAnswerNo, kAnswerCancel};
    DeleteSelectedLeftFolders(app.todo, app.report, app.options, host);
    EXPECT_EQ(host.prompts[0].text, L"4 DIRECTORIES to delete to Recycle bin.\r\n\r\nAre you sure ?");
    EXPECT_EQ(host.prompts[1].text, L"Delete non empty directory:\r\n\r\n" + left + L"\\d1");
    EXPECT_FALSE(tree.Exists(L"L\\empty"));
    EXPECT_EQ(app.todo.GetState(1), LineState::Disabled);
    for (int i : {2, 3, 4}) EXPECT_EQ(app.todo.GetState(i), LineState::Enabled) << i;
    EXPECT_TRUE(tree.Exists(L"L\\d1") && tree.Exists(L"L\\d2") && tree.Exists(L"L\\d3"));

    // All at the first non-empty one: the rest go without asking.
    host.prompts.clear();
    host.answers = {kAnswerYes, kAnswerAll};
    DeleteSelectedLeftFolders(app.todo, app.report, app.options, host);
    EXPECT_EQ(host.prompts.size(), 2u);
    EXPECT_FALSE(tree.Exists(L"L\\d1") || tree.Exists(L"L\\d2") || tree.Exists(L"L\\d3"));
    for (int i : {2, 3, 4}) EXPECT_EQ(app.todo.GetState(i), LineState::Disabled) << i;
}

// What a list command cannot delete is told in an error box, stays, and its
// line goes Disabled like the others; the next line is still carried out.
TEST_F(DeleteTest, ListCommandsTellWhatTheyCouldNotDelete) {
    host.messagesExpected = true;
    std::wstring left = tree.Path(L"L"), right = tree.Path(L"R");
    tree.WriteFile(L"L\\stuck.txt", "kept");
    tree.WriteFile(L"L\\free.txt", "free");
    tree.MakeDir(L"L\\stuck");
    tree.MakeDir(L"L\\free");
    app.todo.Add(L"=[" + left + L"\t >> " + right, LineState::Enabled);
    app.todo.Add(L"+ stuck.txt\t >> stuck.txt", LineState::Enabled);
    app.todo.Add(L"+ free.txt\t >> free.txt", LineState::Enabled);
    app.todo.Add(L"[-" + left + L"\\stuck\t >> " + right + L"\\stuck", LineState::Enabled);
    app.todo.Add(L"[-" + left + L"\\free\t >> " + right + L"\\free", LineState::Enabled);
    for (int i = 1; i <= 4; ++i) app.todo.SetSelected(i, true);
    {
        ImmutableFile file(tree.Path(L"L\\stuck.txt"));
        ImmutableFile folder(tree.Path(L"L\\stuck"));
        ASSERT_TRUE(file.ok() && folder.ok());
        host.answers = {kAnswerYes, kAnswerYes};
        DeleteSelectedLeftFiles(app.todo, app.report, app.options, host);
        DeleteSelectedLeftFolders(app.todo, app.report, app.options, host);
        EXPECT_TRUE(tree.Exists(L"L\\stuck.txt"));
        EXPECT_TRUE(tree.Exists(L"L\\stuck"));
    }
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Error),
              (std::vector<std::wstring>{L"Unable to delete:\r\n\r\n" + left + L"\\stuck.txt",
                                         L"Unable to delete directory:\r\n\r\n" + left + L"\\stuck"}));
    EXPECT_FALSE(tree.Exists(L"L\\free.txt"));
    EXPECT_FALSE(tree.Exists(L"L\\free"));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(app.todo.GetState(i), LineState::Disabled) << i;
}

}  // namespace
