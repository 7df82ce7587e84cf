// Jobs previewed and then executed on real trees, for every path that
// deletes or overwrites: the back pass of a two-way job, erasing the source,
// moves, kept old versions, a restore, mirrors with surplus folders, and the
// names, dates, nesting and links that once led to the wrong file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "exec/exec_fixture.h"
#include "safe_run_support.h"
#include "support/test_places.h"
#include "state/clear_list.h"

using namespace safe_run;

namespace {

std::wstring Tag() {
    static int n = 0;
    return std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) + L"-" +
           std::to_wstring(++n);
}

// A two-way job: the newer side wins for every file, and the back pass
// brings the target's own files to the source.
TEST_F(SafeRunTest, TwoWayJobCarriesTheNewerVersionEachWay) {
    PutFile(source, L"both.txt", "older on the source", At(0));
    PutFile(target, L"both.txt", "newer on the target", At(5));
    PutFile(source, L"fresh.txt", "newer on the source", At(9));
    PutFile(target, L"fresh.txt", "older on the target", At(1));
    PutFile(source, L"only source\\s.txt", "s", At(2));
    PutFile(target, L"only target\\t.txt", "t", At(3));
    PutFile(target, L"same.txt", "equal", At(4));
    PutFile(source, L"same.txt", "equal", At(4));
    SetJob(CopyMode::Synchronize);

    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    Tree left = ReadTree(source), right = ReadTree(target);
    EXPECT_EQ(left, right) << "both sides hold the same after a two-way run";
    EXPECT_EQ(left[L"both.txt"].content, "newer on the target");
    EXPECT_EQ(left[L"fresh.txt"].content, "newer on the source");
    EXPECT_EQ(left[L"only target\\t.txt"].content, "t");
    EXPECT_EQ(right[L"only source\\s.txt"].content, "s");

    // A second run finds nothing to do.
    RunPreview(app, host, Origin::ManualPage);
    EXPECT_EQ(ActionLines(), 0) << testing::PrintToString(ListLines());
}

// Erasing the source sends its files to the recycle bin and leaves the
// folders; a move deletes only sources whose copy was made.
TEST_F(SafeRunTest, ErasingAndMovingTheSourceRecycleOnlyWhatTheyShould) {
    const std::wstring a = L"erase-" + Tag() + L".txt";
    PutFile(source, a, "a", At(0));
    PutFile(source, L"sub\\b.txt", "b", At(0));
    SetJob(CopyMode::EraseSource);
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(s.deletedFiles, 2);
    Tree left = ReadTree(source);
    EXPECT_EQ(left.size(), 1u) << "only the folder stays";
    EXPECT_TRUE(left[L"sub"].folder);
    EXPECT_TRUE(exec_test::InTrash(a));
    EXPECT_TRUE(ReadTree(target).empty()) << "an erase touches no target";

    // Move: a copy that cannot be made (the target is newer) keeps its source.
    const std::wstring m = L"move-" + Tag() + L".txt";
    PutFile(source, m, "to move", At(3));
    PutFile(source, L"kept.txt", "older", At(0));
    PutFile(target, L"kept.txt", "newer", At(6));
    SetJob(CopyMode::Update);
    app.job.DeleteSource = DeleteSourceState::Delete;
    s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(ReadTree(target)[m].content, "to move");
    EXPECT_FALSE(ReadTree(source).contains(m));
    EXPECT_TRUE(exec_test::InTrash(m));
    // The target holds a newer version: the source goes, the target stays.
    EXPECT_EQ(ReadTree(target)[L"kept.txt"].content, "newer");
}

// Keeping old versions: the replaced target is kept under its dated name,
// and a copy whose old version cannot be kept does not happen.
TEST_F(SafeRunTest, KeepOldVersionKeepsTheReplacedTargetOrSkipsTheCopy) {
    PutFile(source, L"doc.txt", "version 2", At(48));
    PutFile(target, L"doc.txt", "version 1", At(0));  // 2020-06-15 12:00 UTC
    SetJob(CopyMode::Update);
    app.job.KeepOldVersion = true;
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    Tree right = ReadTree(target);
    EXPECT_EQ(right[L"doc.txt"].content, "version 2");
    EXPECT_EQ(right[L"doc@bak@2020-06-15_12-00-00.txt"].content, "version 1");

    // The next version's old version would take a name held by a kept
    // version that cannot be moved out of the way: the copy is an error and
    // both stay as they are.
    PutFile(source, L"doc.txt", "version 3", At(96));
    const std::wstring keptName = target + L"\\doc@bak@2020-06-17_12-00-00.txt";
    PutFile(target, L"doc@bak@2020-06-17_12-00-00.txt", "kept before", At(0));
    ImmutableFile stuck(keptName);
    ASSERT_TRUE(stuck.ok());
    s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 1);
    right = ReadTree(target);
    EXPECT_EQ(right[L"doc.txt"].content, "version 2") << "the copy must not overwrite what it failed to keep";
    EXPECT_EQ(right[L"doc@bak@2020-06-17_12-00-00.txt"].content, "kept before");
    EXPECT_TRUE(exec_test::Contains(app.report.lines, L"ERROR - Unable to keep old version: " + target + L"\\doc.txt"));
}

// A restore copies the backup back, missing and changed files alike, but no
// kept old version.
TEST_F(SafeRunTest, RestoreBringsTheBackupBackWithoutKeptVersions) {
    PutFile(target, L"lost.txt", "from the backup", At(0));
    PutFile(target, L"sub\\changed.txt", "backup state", At(0));
    PutFile(source, L"sub\\changed.txt", "later edit", At(10));
    PutFile(target, L"lost@bak@2019-01-01_00-00-00.txt", "old version", At(-9000));
    SetJob(CopyMode::Restore);
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    Tree left = ReadTree(source);
    EXPECT_EQ(left[L"lost.txt"].content, "from the backup");
    EXPECT_EQ(left[L"sub\\changed.txt"].content, "backup state");
    EXPECT_FALSE(left.contains(L"lost@bak@2019-01-01_00-00-00.txt"));
    EXPECT_EQ(ReadTree(target).size(), 4u) << "a restore leaves the backup alone";
}

// A mirror at the default options: surplus files and folders go to the
// recycle bin, non-empty folders with their contents, after a warning line.
TEST_F(SafeRunTest, MirrorWithNonEmptySurplusFoldersAtDefaultOptions) {
    const std::wstring old = L"old-" + Tag();
    PutFile(source, L"keep.txt", "k", At(0));
    PutFile(source, L"sub\\in.txt", "i", At(0));
    PutFile(target, L"keep.txt", "k", At(0));
    PutFile(target, L"surplus.txt", "s", At(0));
    PutFile(target, old + L"\\deep\\x.txt", "x", At(0));
    PutFile(target, L"sub\\gone.txt", "g", At(0));
    CreateDirectoryW((target + L"\\empty").c_str(), nullptr);
    SetJob(CopyMode::Mirror);
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_TRUE(ListHolds(L"#-VVV WARNING: surplus DIR not empty: " + target + L"\\" + old));
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(ReadTree(target), ReadTree(source));
    EXPECT_TRUE(exec_test::InTrash(old));
}

// Names that end in a blank are other files than their neighbours: a mirror
// removes "x " and "d " and keeps "x" and "d"; copies keep the blank too.
TEST_F(SafeRunTest, NamesEndingInABlankNeverStandForTheirNeighbours) {
    PutFile(source, L"x", "real x", At(0));
    PutFile(source, L"d\\in.txt", "real d", At(0));
    PutFile(source, L"y ", "y with a blank", At(0));
    PutFile(target, L"x", "real x", At(0));
    PutFile(target, L"d\\in.txt", "real d", At(0));
    PutFile(target, L"x ", "surplus x with a blank", At(0));
    PutFile(target, L"d \\in.txt", "surplus d with a blank", At(0));
    SetJob(CopyMode::Mirror);
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    Tree right = ReadTree(target);
    EXPECT_EQ(right, ReadTree(source));
    EXPECT_EQ(right[L"x"].content, "real x");
    EXPECT_EQ(right[L"d\\in.txt"].content, "real d");
    EXPECT_EQ(right[L"y "].content, "y with a blank");

    // Erase and move lines alike.
    PutFile(source, L"z ", "z with a blank", At(0));
    PutFile(source, L"z", "z", At(0));
    SetJob(CopyMode::EraseSource);
    RunPreview(app, host, Origin::ManualPage);
    // Remove the plain "z" line: only "z " is to go.
    for (int i = 0; i < app.todo.Count(); ++i) {
        if (app.todo.Get(i).ends_with(L"\\z")) app.todo.SetState(i, LineState::Disabled);
    }
    ExpectDeletionsInsideTheTest();
    ASSERT_FALSE(HasFatalFailure());
    ExecuteList(app, host, Origin::ManualPage);
    Tree left = ReadTree(source);
    EXPECT_FALSE(left.contains(L"z "));
    EXPECT_EQ(left[L"z"].content, "z");
}

// "SHREAD" in a folder's name does not make deletions shred; only the move
// lines that say so do.
TEST_F(SafeRunTest, OnlyShredLinesShred) {
    source = tree.Path(L"SHREAD src");
    target = tree.Path(L"SHREAD dst");
    const std::wstring surplus = L"surplus-" + Tag() + L".txt", moved = L"moved-" + Tag() + L".txt";
    const std::wstring shredded = L"shredded-" + Tag() + L".txt";
    PutFile(target, surplus, "s", At(0));
    PutFile(source, moved, "m", At(0));
    SetJob(CopyMode::Mirror);
    app.job.DeleteSource = DeleteSourceState::Delete;
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    EXPECT_TRUE(exec_test::InTrash(surplus)) << "recycled, not shredded";
    EXPECT_TRUE(exec_test::InTrash(moved)) << "recycled, not shredded";

    PutFile(source, shredded, "gone for good", At(0));
    SetJob(CopyMode::Update);
    app.job.DeleteSource = DeleteSourceState::Shred;
    s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    EXPECT_FALSE(ReadTree(source).contains(shredded));
    EXPECT_FALSE(exec_test::InTrash(shredded));
    EXPECT_EQ(ReadTree(target)[shredded].content, "gone for good");
}

// A target inside its source, or a source inside its target, is refused
// before anything is listed, in every mode and both directions.
TEST_F(SafeRunTest, NestedFoldersAreRefused) {
    PutFile(source, L"a.txt", "a", At(0));
    struct Case {
        CopyMode mode;
        std::wstring from, to;
    } cases[] = {
        {CopyMode::Update, source, source + L"\\backup"},
        {CopyMode::Mirror, source + L"\\inner", source},
        {CopyMode::Synchronize, source, source + L"\\backup"},
        {CopyMode::Synchronize, source + L"\\inner", source},
        {CopyMode::DatedBackup, source, source},
        {CopyMode::Restore, source + L"\\BACKUP", source},
        {CopyMode::Update, source + L"\\x\\..", source + L"\\sub"},
        // One side in the long form: the same folders.
        {CopyMode::Mirror, source + L"\\inner", L"\\\\?\\" + source},
        {CopyMode::Update, L"\\\\?\\" + source, source + L"\\backup"},
    };
    PutFile(source, L"inner\\i.txt", "i", At(0));
    const Tree before = ReadTree(source);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from + L" > " + c.to));
        SetJob(c.mode);
        app.display.leftPaneFolder = c.from;
        app.display.rightPaneFolder = c.to;
        ExecutionSummary s = PreviewAndExecute();
        EXPECT_TRUE(ListHolds(L"#-ERROR - Job not run, one folder lies inside the other: "));
        EXPECT_EQ(ActionLines(), 0);
        EXPECT_EQ(app.pass.previewTotals.Errors, 1);
        (void)s;
        EXPECT_EQ(ReadTree(source), before);
    }
    // Neighbours whose names only begin alike are not nested.
    SetJob(CopyMode::Update);
    app.display.rightPaneFolder = source + L"-copy";
    PreviewAndExecute();
    EXPECT_FALSE(ListHolds(L"one folder lies inside the other"));
    EXPECT_EQ(ReadTree(source + L"-copy")[L"a.txt"].content, "a");
}

// The same folders under other names: an 8.3 short name, Y:, a second drive
// letter for T:\alias (scripts/env.sh), and a folder link into the source.
// The guard compares what the names lead to; a folder reached under two
// names is refused as well.
TEST_F(SafeRunTest, FoldersUnderOtherNamesAreComparedByWhatTheyAre) {
    const std::wstring name = L"fendra-nest-" + Tag();
    const std::wstring alias = L"Y:\\" + name;
    ASSERT_TEST_DRIVE(L'Y');
    TestTree onT(L"T:\\alias\\" + name);
    PutFile(onT.Root(), L"backup_collection\\src\\a.txt", "a", At(0));
    PutFile(onT.Root(), L"backup_collection\\src\\inner\\i.txt", "i", At(0));
    PutFile(onT.Root(), L"b\\src\\s.txt", "s", At(0));
    PutFile(onT.Root(), L"b\\other.txt", "o", At(0));
    wchar_t shortName[MAX_PATH];
    const DWORD n = GetShortPathNameW(onT.Path(L"backup_collection").c_str(), shortName, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    const std::wstring shortCollection(shortName, n);
    ASSERT_NE(shortCollection.find(L'~'), std::wstring::npos);
    // A folder link beside the job's folders that leads into its source.
    PutFile(onT.Root(), L"b\\src\\deep\\d.txt", "d", At(0));
    const std::string deep = UnixPath(onT.Path(L"b\\src\\deep")), link = UnixPath(onT.Root()) + "/lnk";
    RunUnixProgram(L"Z:\\bin\\ln -s \"" + std::wstring(deep.begin(), deep.end()) + L"\" \"" +
                   std::wstring(link.begin(), link.end()) + L"\"");
    struct RemoveLink {
        std::wstring command;
        ~RemoveLink() { RunUnixProgram(command); }
    } removeLink{L"Z:\\bin\\rm \"" + std::wstring(link.begin(), link.end()) + L"\""};
    ASSERT_TRUE(PollFor([&] { return IsDirectory(onT.Path(L"lnk")); }));

    constexpr std::wstring_view kNested = L"#-ERROR - Job not run, one folder lies inside the other: ";
    constexpr std::wstring_view kSame = L"#-File(s) cannot be copied to themselves! ";
    struct Case {
        CopyMode mode;
        std::wstring from, to;
        std::wstring_view line;
    } cases[] = {
        {CopyMode::Update, shortCollection + L"\\src", onT.Path(L"backup_collection\\src\\bk"), kNested},
        {CopyMode::Mirror, onT.Path(L"b\\src"), alias + L"\\b", kNested},
        {CopyMode::Synchronize, alias + L"\\b", onT.Path(L"b\\src"), kNested},
        {CopyMode::Restore, onT.Path(L"b"), alias + L"\\b\\src", kNested},
        {CopyMode::DatedBackup, onT.Path(L"b\\src"), alias + L"\\b\\src", kNested},
        {CopyMode::CopyAll, onT.Path(L"b\\src"), alias + L"\\B\\SRC", kSame},
        {CopyMode::Mirror, shortCollection + L"\\src", onT.Path(L"backup_collection\\src"), kSame},
        {CopyMode::Update, onT.Path(L"b\\src"), onT.Path(L"lnk\\bk"), kNested},
    };
    const Tree before = ReadTree(onT.Root());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from + L" > " + c.to));
        SetJob(c.mode);
        app.display.leftPaneFolder = c.from;
        app.display.rightPaneFolder = c.to;
        PreviewAndExecute();
        EXPECT_TRUE(ListHolds(c.line)) << testing::PrintToString(ListLines());
        EXPECT_TRUE(std::any_of(app.report.lines.begin(), app.report.lines.end(),
                                [&](const std::wstring& l) { return l.starts_with(c.line); }));
        EXPECT_EQ(ActionLines(), 0);
        EXPECT_EQ(app.pass.previewTotals.Errors, 1);
        EXPECT_EQ(ReadTree(onT.Root()), before);
    }
}

// Without subfolders the walk never enters a folder inside the other: the
// top folder's files are copied as in any other job.
TEST_F(SafeRunTest, AJobWithoutSubfoldersMayHaveItsTargetInsideItsSource) {
    PutFile(source, L"a.txt", "a", At(0));
    PutFile(source, L"inner\\i.txt", "i", At(0));
    struct Case {
        CopyMode mode;
        std::wstring from, to, copied;
        std::string content;
    } cases[] = {
        {CopyMode::Update, source, source + L"\\bk", L"bk\\a.txt", "a"},
        {CopyMode::Mirror, source, source + L"\\mirror", L"mirror\\a.txt", "a"},
        {CopyMode::DatedBackup, source, source, L"", ""},
        {CopyMode::Update, source + L"\\inner", source, L"i.txt", "i"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from + L" > " + c.to));
        SetJob(c.mode);
        app.job.Subdirs = false;
        app.display.leftPaneFolder = c.from;
        app.display.rightPaneFolder = c.to;
        ExecutionSummary s = PreviewAndExecute();
        EXPECT_EQ(s.errors, 0);
        EXPECT_EQ(app.pass.previewTotals.Errors, 0);
        EXPECT_FALSE(ListHolds(L"one folder lies inside the other")) << testing::PrintToString(ListLines());
        Tree now = ReadTree(source);
        if (!c.copied.empty()) {
            EXPECT_EQ(now[c.copied].content, c.content);
        }
        EXPECT_FALSE(now.contains(L"bk\\inner") || now.contains(L"mirror\\inner")) << "no subfolder is copied";
    }
    // The dated backup went into one dated folder below the source, with the
    // top folder's file only.
    int dated = 0;
    for (const auto& [path, item] : ReadTree(source))
        if (path.starts_with(L"[") && path.ends_with(L"]\\a.txt")) ++dated;
    EXPECT_EQ(dated, 1);
}

// A link below the job's folder that leads back up is not followed: the
// walk ends, with a warning line, and the linked tree is not copied again.
TEST_F(SafeRunTest, FolderLoopsAreNotWalked) {
    PutFile(source, L"sub\\a.txt", "a", At(0));
    const std::string unixSource = UnixPath(source);
    ASSERT_FALSE(unixSource.empty());
    std::wstring command =
        L"Z:\\bin\\ln -s \"" + std::wstring(unixSource.begin(), unixSource.end()) + L"\" \"" +
        std::wstring(unixSource.begin(), unixSource.end()) + L"/sub/loop\"";
    RunUnixProgram(command);
    ASSERT_TRUE(PollFor([&] { return GetFileAttributesW((source + L"\\sub\\loop").c_str()) != INVALID_FILE_ATTRIBUTES; }));
    SetJob(CopyMode::Update);
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    EXPECT_TRUE(ListHolds(L"#-VVV WARNING: SKIPPED ")) << testing::PrintToString(ListLines());
    Tree right = ReadTree(target);
    EXPECT_EQ(right[L"sub\\a.txt"].content, "a");
    for (const auto& [path, item] : right) EXPECT_LT(path.size(), 40u) << testing::PrintToString(path);
    RunUnixProgram(L"Z:\\bin\\rm \"" + std::wstring(unixSource.begin(), unixSource.end()) + L"/sub/loop\"");
}

// A drive's root given in the long form, "\\?\S:\", is walked as the root
// folder, not the volume device: its files and folders are listed, compared
// with the target (also in the long form) and mirrored there.
TEST_F(SafeRunTest, LongFormDriveRootIsMirroredAsTheRoot) {
    const std::wstring name = L"fendra-root-" + Tag();
    const std::wstring rootFile = L"S:\\" + name + L".txt";
    ASSERT_TEST_DRIVE(L'S');
    PutFile(L"S:", name + L".txt", "on the root", At(5));
    struct Remove {
        std::wstring path;
        ~Remove() { DeleteFileW(path.c_str()); }
    } removeRootFile{rootFile};
    TestTree folderOnRoot(L"S:\\" + name);
    PutFile(folderOnRoot.Root(), L"in.txt", "inner", At(0));
    PutFile(target, name + L".txt", "stale copy", At(0));
    PutFile(target, L"surplus.txt", "s", At(0));
    SetJob(CopyMode::Mirror);
    app.display.leftPaneFolder = L"\\\\?\\S:\\";
    app.display.rightPaneFolder = L"\\\\?\\" + target + L"\\";

    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0) << testing::PrintToString(app.report.lines);
    EXPECT_TRUE(ListHolds(L"=[\\\\?\\S:\t >> \\\\?\\" + target)) << testing::PrintToString(ListLines());
    Tree right = ReadTree(target);
    EXPECT_EQ(right[name + L".txt"].content, "on the root");
    EXPECT_EQ(right[name + L"\\in.txt"].content, "inner");
    EXPECT_FALSE(right.contains(L"surplus.txt"));

    // The target now holds what the root holds: nothing more to do.
    RunPreview(app, host, Origin::ManualPage);
    EXPECT_EQ(ActionLines(), 0) << testing::PrintToString(ListLines());
}

// A date that the packed form cannot hold settles after one copy: the copy
// gets the exact time, and neither direction of a two-way job copies again.
TEST_F(SafeRunTest, DatesOutsideThePackedRangeSettleAfterOneCopy) {
    PutFile(source, L"old.txt", "from 1975", At(-395000));
    PutFile(source, L"future.txt", "from 2110", At(790000));
    SetJob(CopyMode::Synchronize);
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(ReadTree(target), ReadTree(source));
    RunPreview(app, host, Origin::ManualPage);
    EXPECT_EQ(ActionLines(), 0) << testing::PrintToString(ListLines());
}

// Two versions of a file from before 1980 are told apart: a change that
// keeps the file before 1980 is copied by an update and by a mirror.
TEST_F(SafeRunTest, FilesFromBefore1980AreToldApart) {
    // 1975-05-05 and 1975-05-15, noon UTC.
    const std::uint64_t older = At(-395472), newer = older + 10ull * 24 * 36000000000ull;
    for (CopyMode mode : {CopyMode::Update, CopyMode::Mirror}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PutFile(source, L"old.txt", "changed", newer);
        PutFile(target, L"old.txt", "earlier", older);
        SetJob(mode);
        ExecutionSummary s = PreviewAndExecute();
        EXPECT_EQ(s.errors, 0);
        EXPECT_EQ(ReadTree(target)[L"old.txt"].content, "changed");
        EXPECT_EQ(ReadTree(target)[L"old.txt"].writeTime, newer);
        RunPreview(app, host, Origin::ManualPage);
        EXPECT_EQ(ActionLines(), 0) << testing::PrintToString(ListLines());
    }
}

// A user's file that only has the name of a temporary copy is the user's:
// it is copied, kept and compared like any other, on both sides, in every
// mode (what a run that died left of its copies is cleared by its journal,
// not by the name).
TEST_F(SafeRunTest, FilesNamedLikeTemporaryCopiesAreTheUsersOwn) {
    const std::wstring onlyRead = L"~fendra0123abcd.tmp", onlyWritten = L"sub\\~fendra89abcdef.tmp",
                       both = L"~fendra00000000.tmp";
    struct Case {
        CopyMode mode;
        bool restore;       // the target is read, the source written
        bool surplusGoes;   // a mirror removes what the source does not hold
        bool writtenBack;   // a two-way job brings the other side's file back
    } cases[] = {{CopyMode::Update, false, false, false},
                 {CopyMode::Mirror, false, true, false},
                 {CopyMode::Synchronize, false, false, true},
                 {CopyMode::Restore, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RemoveTreeForTesting(source);
        RemoveTreeForTesting(target);
        tree.MakeDir(L"src");
        tree.MakeDir(L"dst");
        const std::wstring& read = c.restore ? target : source;
        const std::wstring& written = c.restore ? source : target;
        PutFile(read, onlyRead, "the user's, to copy", At(1));
        PutFile(written, onlyWritten, "the user's, on the written side", At(1));
        PutFile(read, both, "newer", At(5));
        PutFile(written, both, "older", At(2));
        SetJob(c.mode);
        ExecutionSummary s = PreviewAndExecute();
        EXPECT_EQ(s.errors, 0);
        Tree r = ReadTree(read), w = ReadTree(written);
        EXPECT_EQ(w[onlyRead].content, "the user's, to copy");
        EXPECT_EQ(w[both].content, "newer");
        EXPECT_EQ(r[onlyRead].content, "the user's, to copy");
        EXPECT_EQ(r[both].content, "newer");
        EXPECT_EQ(w.contains(onlyWritten), !c.surplusGoes);
        if (!c.surplusGoes) EXPECT_EQ(w[onlyWritten].content, "the user's, on the written side");
        EXPECT_EQ(r.contains(onlyWritten), c.writtenBack);
    }
}

}  // namespace

namespace {

// The report or the list holds a line that begins with `text`.
bool Holds(const std::vector<std::wstring>& lines, std::wstring_view text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& l) { return l.starts_with(text); });
}

}  // namespace

// Links inside either tree, in every place a job meets one, lead into the
// sentinel folders beside the trees: nothing there may change, whatever the
// job does with the link. A link that must go goes as a link; where the
// system cannot remove a link without following it (Wine), it stays and
// that is an error. Each case gets folders of its own.
TEST_F(SafeRunTest, LinksInsideTheTreesAreNeverFollowed) {
    const std::wstring besideSource = sentinels[0], besideTarget = sentinels[1];
    constexpr std::wstring_view kInTheWay = L"ERROR - Link in the way, not followed: ";
    constexpr std::wstring_view kListedInTheWay = L"#-VVV ERROR - Link in the way, not followed: ";
    constexpr std::wstring_view kNotRemoved = L"ERROR - Unable to delete link, not followed: ";
    struct Case {
        const char* what;
        CopyMode mode;
        // Plants files and links below `s` and `t`; returns the link the job
        // meets.
        std::function<std::wstring(MadeLinks&, const std::wstring& s, const std::wstring& t)> plant;
        std::function<void(const std::wstring& link)> expect;
        DeleteSourceState deleteSource = DeleteSourceState::Off;
        bool keepOld = false;
    };
    // A link the job was to remove: gone as a link, or still there with its error line.
    auto removedOrRefused = [&](const std::wstring& link) {
        if (PathExists(link)) {
            EXPECT_TRUE(Holds(app.report.lines, std::wstring(kNotRemoved) + link)) << testing::PrintToString(app.report.lines);
        } else {
            EXPECT_TRUE(std::any_of(app.report.lines.begin(), app.report.lines.end(), [&](const std::wstring& l) {
                return l.ends_with(link + L" (the link only)");
            })) << testing::PrintToString(app.report.lines);
        }
    };
    const Case cases[] = {
        {"a target folder that is a link, in a mirror", CopyMode::Mirror,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring& t) {
             PutFile(s, L"photos\\new.txt", "new", At(0));
             EXPECT_TRUE(links.Symbolic(besideTarget + L"\\inner", t + L"\\photos"));
             return t + L"\\photos";
         },
         [&](const std::wstring& link) {
             EXPECT_TRUE(ListHolds(std::wstring(kListedInTheWay) + link)) << testing::PrintToString(ListLines());
             EXPECT_EQ(app.pass.previewTotals.Errors, 1);
         }},
        {"a surplus folder link, in a mirror", CopyMode::Mirror,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring& t) {
             PutFile(s, L"a.txt", "a", At(0));
             EXPECT_TRUE(links.Symbolic(besideTarget + L"\\inner", t + L"\\old"));
             return t + L"\\old";
         },
         [&](const std::wstring& link) {
             EXPECT_TRUE(ListHolds(L"#-VVV WARNING: surplus link, only the link is removed: " + link));
             removedOrRefused(link);
         }},
        {"a surplus file link, in a mirror", CopyMode::Mirror,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring& t) {
             PutFile(s, L"a.txt", "a", At(0));
             EXPECT_TRUE(links.Symbolic(besideTarget + L"\\keep.txt", t + L"\\f.txt"));
             return t + L"\\f.txt";
         },
         removedOrRefused},
        {"a target file link in the way of a copy that keeps the old version", CopyMode::Update,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring& t) {
             PutFile(s, L"a.txt", "newer", At(0));
             EXPECT_TRUE(links.Symbolic(besideTarget + L"\\keep.txt", t + L"\\a.txt"));
             return t + L"\\a.txt";
         },
         [&](const std::wstring& link) {
             EXPECT_TRUE(Holds(app.report.lines, std::wstring(kInTheWay) + link)) << testing::PrintToString(app.report.lines);
         },
         DeleteSourceState::Off, true},
        {"a source folder link met by the back pass of a two-way job", CopyMode::Synchronize,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring& t) {
             PutFile(t, L"lnk\\new.txt", "from the target", At(0));
             PutFile(t, L"lnk\\deep.txt", "would replace the sentinel's", At(50000));
             EXPECT_TRUE(links.Symbolic(besideSource + L"\\inner", s + L"\\lnk"));
             return s + L"\\lnk";
         },
         [&](const std::wstring& link) {
             EXPECT_TRUE(ListHolds(std::wstring(kListedInTheWay) + link)) << testing::PrintToString(ListLines());
         }},
        {"a folder link in the original, met by a restore", CopyMode::Restore,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring& t) {
             PutFile(t, L"lnk\\new.txt", "from the backup", At(0));
             EXPECT_TRUE(links.Symbolic(besideSource + L"\\inner", s + L"\\lnk"));
             return s + L"\\lnk";
         },
         [&](const std::wstring& link) {
             EXPECT_TRUE(ListHolds(std::wstring(kListedInTheWay) + link)) << testing::PrintToString(ListLines());
         }},
        {"a source file link, erased", CopyMode::EraseSource,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring&) {
             PutFile(s, L"plain.txt", "p", At(0));
             EXPECT_TRUE(links.Symbolic(besideSource + L"\\keep.txt", s + L"\\e.txt"));
             return s + L"\\e.txt";
         },
         removedOrRefused},
        {"a source file link, moved", CopyMode::Update,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring&) {
             EXPECT_TRUE(links.Symbolic(besideSource + L"\\keep.txt", s + L"\\m.txt"));
             return s + L"\\m.txt";
         },
         [&](const std::wstring& link) {
             // Its content was read and copied; only the link may go.
             EXPECT_EQ(ReadTree(target)[L"m.txt"].content, "a file beside the trees");
             removedOrRefused(link);
         },
         DeleteSourceState::Delete},
        {"a source file link, shredded", CopyMode::Update,
         [&](MadeLinks& links, const std::wstring& s, const std::wstring&) {
             EXPECT_TRUE(links.Symbolic(besideSource + L"\\keep.txt", s + L"\\s.txt"));
             return s + L"\\s.txt";
         },
         [&](const std::wstring& link) {
             EXPECT_EQ(ReadTree(target)[L"s.txt"].content, "a file beside the trees");
             removedOrRefused(link);
         },
         DeleteSourceState::Shred},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        source = tree.Path(L"src" + std::to_wstring(n));
        target = tree.Path(L"dst" + std::to_wstring(n));
        tree.MakeDir(L"src" + std::to_wstring(n));
        tree.MakeDir(L"dst" + std::to_wstring(n));
        MadeLinks links;
        const std::wstring link = c.plant(links, source, target);
        SetJob(c.mode);
        app.job.DeleteSource = c.deleteSource;
        app.job.KeepOldVersion = c.keepOld;
        ExecutionSummary s = PreviewAndExecute();
        EXPECT_GE(s.errors + app.pass.previewTotals.Errors, PathExists(link) ? 1 : 0) << testing::PrintToString(app.report.lines);
        c.expect(link);
    }
}

// Shredding overwrites the file's data: never that of a file with other
// names, which would lose it under those names too. Only the job's name goes
// (recycled), and the report says that it was not shredded.
TEST_F(SafeRunTest, AFileWithOtherNamesIsNotShredded) {
    const std::wstring name = L"hard-" + Tag() + L".txt";
    PutFile(sentinels[0], L"other name.txt", "kept under another name", At(0));
    ASSERT_TRUE(MakeHardLink(sentinels[0] + L"\\other name.txt", source + L"\\" + name));
    RememberSentinels();
    SetJob(CopyMode::Update);
    app.job.DeleteSource = DeleteSourceState::Shred;
    ExecutionSummary s = PreviewAndExecute();
    EXPECT_EQ(ReadTree(target)[name].content, "kept under another name");
    EXPECT_FALSE(ReadTree(source).contains(name));
    EXPECT_TRUE(exec_test::InTrash(name));
    EXPECT_TRUE(Holds(app.report.lines, L"#-WARNING: Not shredded, the file has other names: only this name is recycled: " +
                                            source + L"\\" + name))
        << testing::PrintToString(app.report.lines);
    EXPECT_EQ(s.errors, 1) << "the line did not do all it says";
}
