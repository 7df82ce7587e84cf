#include "exec/file_copy.h"

#include <gtest/gtest.h>

#include <memory>

#include "exec/delete.h"
#include "exec_fixture.h"
#include "system/tick_clock.h"

using namespace exec_test;

namespace {

class FileCopyTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareState(app, tree); }

    CopyStatus Copy(const std::wstring& source, const std::wstring& target, TargetKind kind = TargetKind::Any) {
        last = CopyFileWithProgress({app.job, app.options, app.environment, app.flags, app.pass.execTotals, app.phases, app.copies},
                                    host, source, target, kind);
        return last.status;
    }
    std::vector<std::wstring> Leftovers(const std::wstring& folder) { return FilesMatching(folder, L"~fendra*.tmp"); }

    TestTree tree;
    AppState app;
    ScriptedHost host{app};
    CopyResult last;  // of the latest Copy
};

TEST_F(FileCopyTest, CopyReplacesTheTargetAndCountsBytes) {
    std::wstring source = tree.WriteFile(L"src\\a.txt", std::string(70000, 'n'));
    std::wstring target = tree.WriteFile(L"dst\\a.txt", "old");
    EXPECT_EQ(Copy(source, target), CopyStatus::Done);
    EXPECT_EQ(tree.ReadFile(L"dst\\a.txt"), std::string(70000, 'n'));
    EXPECT_EQ(app.pass.execTotals.CopiedBytes, 70000.0);
    EXPECT_TRUE(Leftovers(tree.Path(L"dst")).empty());
    EXPECT_EQ(host.processMessagesCalls, 0);  // small files cost no window updates

    // A 0-byte file and a file copied onto itself (other letter case).
    std::wstring empty = tree.WriteFile(L"src\\empty", "");
    EXPECT_EQ(Copy(empty, tree.Path(L"dst\\empty")), CopyStatus::Done);
    EXPECT_TRUE(tree.Exists(L"dst\\empty"));
    std::wstring upper = tree.Path(L"SRC\\A.TXT");
    EXPECT_EQ(Copy(source, upper), CopyStatus::NothingDone);
    EXPECT_EQ(tree.ReadFile(L"src\\a.txt"), std::string(70000, 'n'));
}

// Every failure leaves the old target exactly as it was and no temporary
// file behind.
TEST_F(FileCopyTest, FailuresGiveTheirStatusAndKeepTheOldTarget) {
    std::wstring source = tree.WriteFile(L"src\\s.txt", "new content");
    struct Case {
        const char* name;
        int expected;
    };
    {
        SCOPED_TRACE("missing source");
        std::wstring target = tree.WriteFile(L"dst\\m.txt", "old");
        EXPECT_EQ(Copy(tree.Path(L"src\\missing.txt"), target), CopyStatus::SourceUnreadable);
        EXPECT_EQ(tree.ReadFile(L"dst\\m.txt"), "old");
    }
    {
        SCOPED_TRACE("source held without sharing by another process");
        std::wstring target = tree.WriteFile(L"dst\\h.txt", "old");
        HeldFile held(source);
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(Copy(source, target), CopyStatus::SourceSharing);
        EXPECT_EQ(tree.ReadFile(L"dst\\h.txt"), "old");
    }
    {
        SCOPED_TRACE("target held without sharing by another process");
        std::wstring target = tree.WriteFile(L"dst\\t.txt", "old");
        HeldFile held(target);
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(Copy(source, target), CopyStatus::TargetSharing);
        held.Release();
        EXPECT_EQ(tree.ReadFile(L"dst\\t.txt"), "old");
    }
    for (DWORD attribute : {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
        SCOPED_TRACE(attribute);
        std::wstring target = tree.WriteFile(L"dst\\p.txt", "old");
        tree.SetAttributes(L"dst\\p.txt", attribute);
        EXPECT_EQ(Copy(source, target), CopyStatus::TargetDenied);
        tree.SetAttributes(L"dst\\p.txt", FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(tree.ReadFile(L"dst\\p.txt"), "old");
    }
    {
        SCOPED_TRACE("target refuses writing");
        std::wstring target = tree.WriteFile(L"dst\\i.txt", "old");
        ImmutableFile immutable(target);
        ASSERT_TRUE(immutable.ok());
        EXPECT_EQ(Copy(source, target), CopyStatus::TargetDenied);
        EXPECT_EQ(tree.ReadFile(L"dst\\i.txt"), "old");
    }
    {
        SCOPED_TRACE("target folder missing");
        EXPECT_EQ(Copy(source, tree.Path(L"nowhere\\x.txt")), CopyStatus::TargetNotWritable);
    }
    EXPECT_TRUE(Leftovers(tree.Path(L"dst")).empty());
}

// A replace that fails at its very end (the old target turned unwritable
// while the copy ran) leaves no temporary file, also when the source is
// read-only and hidden: the copy gets those attributes only once it has the
// target's name. A new file stands under its name only when complete.
TEST_F(FileCopyTest, AFailedReplaceLeavesNoTemporaryFile) {
    host.messagesExpected = true;
    app.options.CopyFileAttrib = true;
    std::wstring source = tree.WriteFileOfSize(L"src\\big.bin", 12u << 20, 's');
    tree.SetAttributes(L"src\\big.bin", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    std::wstring target = tree.WriteFile(L"dst\\big.bin", "previous version");
    std::unique_ptr<ImmutableFile> stuck;
    host.onProcessMessages = [&](int call) {
        if (call == 1) stuck = std::make_unique<ImmutableFile>(target);
    };
    EXPECT_EQ(Copy(source, target), CopyStatus::TargetDenied);
    ASSERT_TRUE(stuck && stuck->ok());
    stuck.reset();
    EXPECT_EQ(tree.ReadFile(L"dst\\big.bin"), "previous version");
    EXPECT_TRUE(Leftovers(tree.Path(L"dst")).empty());

    // Esc in the middle of a new file: nothing under the target's name.
    host.onProcessMessages = [&](int) { BreakRequest(app.flags, host); };
    Copy(source, tree.Path(L"dst\\new.bin"));
    EXPECT_TRUE(last.cancelled());
    EXPECT_FALSE(tree.Exists(L"dst\\new.bin"));
    EXPECT_TRUE(Leftovers(tree.Path(L"dst")).empty());
    tree.SetAttributes(L"src\\big.bin", FILE_ATTRIBUTE_NORMAL);
}

// A replaced target that has another name as well (a hard link from outside
// the job) is replaced under the job's name only: the other name keeps what
// it held, as nothing outside the job may change.
TEST_F(FileCopyTest, AReplacedTargetsOtherNameKeepsItsContent) {
    std::wstring source = tree.WriteFile(L"src\\a.txt", "new version");
    std::wstring target = tree.WriteFile(L"dst\\a.txt", "old version");
    tree.MakeDir(L"elsewhere");
    ASSERT_TRUE(CreateHardLinkW(tree.Path(L"elsewhere\\a.txt").c_str(), target.c_str(), nullptr));
    EXPECT_EQ(Copy(source, target), CopyStatus::Done);
    EXPECT_EQ(tree.ReadFile(L"dst\\a.txt"), "new version");
    EXPECT_EQ(tree.ReadFile(L"elsewhere\\a.txt"), "old version");
    EXPECT_TRUE(Leftovers(tree.Path(L"dst")).empty());
}

TEST_F(FileCopyTest, FullDiskGives102AndKeepsTheOldTarget) {
    FENDRA_REQUIRE_SMALL_DRIVE();
    TestTree full(L"F:\\fendra-full");
    std::wstring source = tree.WriteFileOfSize(L"big.bin", 6 * 1024 * 1024, 'b');
    std::wstring target = full.WriteFile(L"big.bin", "previous good copy");
    EXPECT_EQ(Copy(source, target), CopyStatus::WriteFailed);
    EXPECT_EQ(last.noRoomBesideOld, 0u) << "it would not fit in the old one's place either";
    EXPECT_EQ(full.ReadFile(L"big.bin"), "previous good copy");
    EXPECT_TRUE(Leftovers(full.Root()).empty());
    EXPECT_EQ(host.waitOpen, 0);
}

// A new file whose write fails (here: the disk is full) leaves nothing
// under its name and no temporary file, small or large.
TEST_F(FileCopyTest, ANewFileThatCannotBeWrittenLeavesNothing) {
    FENDRA_REQUIRE_SMALL_DRIVE();
    TestTree full(L"F:\\fendra-new");
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"F:\\", &free, nullptr, nullptr));
    ASSERT_GT(free.QuadPart, 64u * 1024);
    full.WriteFileOfSize(L"filler.bin", free.QuadPart - 16 * 1024, 'f');
    for (std::uint64_t size : {60u * 1024, 1024u * 1024}) {
        SCOPED_TRACE(size);
        std::wstring source = tree.WriteFileOfSize(L"new.bin", size, 'n');
        EXPECT_EQ(Copy(source, full.Path(L"new.bin"), TargetKind::MustBeNew), CopyStatus::WriteFailed);
        EXPECT_FALSE(full.Exists(L"new.bin"));
        EXPECT_TRUE(Leftovers(full.Root()).empty());
    }
}

// A target that must be new but turned up is left exactly as it is, small
// or large, and nothing of the copy is counted.
TEST_F(FileCopyTest, ANewTargetThatTurnedUpIsLeftAlone) {
    for (std::uint64_t size : {5u, 12u << 20}) {
        SCOPED_TRACE(size);
        app.pass.execTotals = {};
        std::wstring source = tree.WriteFileOfSize(L"src\\n.bin", size, 'n');
        std::wstring target = tree.WriteFile(L"dst\\n.bin", "there already");
        EXPECT_EQ(Copy(source, target, TargetKind::MustBeNew), CopyStatus::TargetExists);
        EXPECT_EQ(tree.ReadFile(L"dst\\n.bin"), "there already");
        EXPECT_EQ(last.bytes, 0u);
        EXPECT_EQ(app.pass.execTotals.CopiedBytes, 0.0);
        EXPECT_TRUE(Leftovers(tree.Path(L"dst")).empty());
    }
}

TEST_F(FileCopyTest, WaitWindowEveryTenMebibytes) {
    std::wstring small = tree.WriteFileOfSize(L"five.bin", 5 * 1024 * 1024);
    EXPECT_EQ(Copy(small, tree.Path(L"out\\five.bin")), CopyStatus::TargetNotWritable);  // no folder: nothing shown
    tree.MakeDir(L"out");
    EXPECT_EQ(Copy(small, tree.Path(L"out\\five.bin")), CopyStatus::Done);
    EXPECT_TRUE(host.waitTexts.empty());
    EXPECT_EQ(host.processMessagesCalls, 0);

    std::wstring large = tree.WriteFileOfSize(L"big.bin", 25 * 1024 * 1024);
    app.pass.execTotals = {};
    app.flags.StartTime = TickMilliseconds();
    EXPECT_EQ(Copy(large, tree.Path(L"out\\big.bin")), CopyStatus::Done);
    EXPECT_EQ(host.processMessagesCalls, 2);
    ASSERT_EQ(host.waitTexts.size(), 2u);
    EXPECT_NE(host.waitTexts[0].find(L"] - 10,485,760 - \t10 MB - big.bin"), std::wstring::npos) << host.waitTexts[0];
    EXPECT_EQ(host.waitTexts[0].rfind(L"[0:00:", 0), 0u) << host.waitTexts[0];
    EXPECT_NE(host.waitTexts[1].find(L"20 MB - big.bin"), std::wstring::npos);
    EXPECT_EQ(host.waitOpen, 0);
    EXPECT_EQ(app.pass.execTotals.CopiedBytes, 25.0 * 1024 * 1024);
}

TEST_F(FileCopyTest, EscAtTenMebibytesStopsAndRemovesThePartialCopy) {
    host.messagesExpected = true;
    std::wstring source = tree.WriteFileOfSize(L"big.bin", 25 * 1024 * 1024);
    std::wstring target = tree.WriteFile(L"out\\big.bin", "old");
    std::wstring fresh = tree.Path(L"out\\fresh.bin");
    host.onProcessMessages = [&](int) { BreakRequest(app.flags, host); };
    EXPECT_EQ(Copy(source, target), CopyStatus::Cancelled);
    EXPECT_EQ(tree.ReadFile(L"out\\big.bin"), "old");
    EXPECT_EQ(Copy(source, fresh), CopyStatus::Cancelled);
    EXPECT_FALSE(PathExists(fresh));
    EXPECT_TRUE(Leftovers(tree.Path(L"out")).empty());
    ASSERT_EQ(host.PromptTexts(ScriptedHost::Prompt::Info).size(), 2u);
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Info)[1], L"Copy interrupted: \r\n\r\n" + fresh);
    // Stopped after the block that follows the 10 MiB mark.
    EXPECT_EQ(app.pass.execTotals.CopiedBytes, 2 * (10.0 * 1024 * 1024 + 65536));
}

// A large copy has its source's bytes, whatever its length, and ends where
// the source ended: a source cut shorter while it was copied gives a copy of
// the new length, not the length it had when the copy began.
TEST_F(FileCopyTest, ALargeCopyHasItsSourcesBytesUpToWhereTheSourceEnds) {
    std::string content(20 * 1024 * 1024 + 12345, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 4096);
    std::wstring source = tree.WriteFile(L"l\\src.bin", content);
    ASSERT_EQ(Copy(source, tree.Path(L"l\\whole.bin")), CopyStatus::Done);
    EXPECT_TRUE(tree.ReadFile(L"l\\whole.bin") == content);

    constexpr LONGLONG kCut = 11 * 1024 * 1024 + 3;  // past the first 10 MiB, inside the next block
    int calls = 0;
    host.onProcessMessages = [&](int) {
        if (++calls != 1) return;
        HANDLE h = CreateFileW(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER at{};
        at.QuadPart = kCut;
        EXPECT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h));
        CloseHandle(h);
    };
    ASSERT_EQ(Copy(source, tree.Path(L"l\\cut.bin")), CopyStatus::Done);
    EXPECT_EQ(calls, 1);
    const std::string copied = tree.ReadFile(L"l\\cut.bin");
    EXPECT_EQ(copied.size(), static_cast<size_t>(kCut));
    EXPECT_TRUE(copied == content.substr(0, kCut));
    EXPECT_EQ(last.bytes, static_cast<std::uint64_t>(kCut));
}

TEST_F(FileCopyTest, TimesAndAttributesOfTheCopy) {
    struct Case {
        bool subtract1h, ntCreation;  // with SetNTCreationDate the write time stays the source's
        int expectedHour;
        bool keepsSourceTimes;  // creation and last access come from the source
    } cases[] = {{false, false, 12, false}, {true, false, 11, false}, {false, true, 12, true}, {true, true, 11, false}};
    for (const auto& c : cases)
    for (TargetKind kind : {TargetKind::Any, TargetKind::MustBeNew}) {
        SCOPED_TRACE(testing::Message() << c.subtract1h << c.ntCreation << (kind == TargetKind::MustBeNew));
        app.job.Subtract1h = c.subtract1h;
        app.options.SetNTCreationDate = c.ntCreation;
        std::wstring source = tree.WriteFile(L"t\\s.txt", "x");
        tree.SetLocalWriteTime(L"t\\s.txt", 2010, 6, 1, 12, 0, 3);
        tree.SetAttributes(L"t\\s.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
        std::wstring target = tree.Path(L"t\\copy.txt");
        tree.SetAttributes(L"t\\copy.txt", FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(target.c_str());
        ASSERT_EQ(Copy(source, target, kind), CopyStatus::Done);
        // Set after the copy, which read the source and may have moved its
        // access time; the dates are then read without touching the data.
        tree.SetLocalAccessTime(L"t\\s.txt", 2011, 3, 4, 10, 20, 31);
        CompleteCopy(app.job, app.options, app.flags, app.todo, host, source, target, last);
        EXPECT_EQ(last.status, CopyStatus::Done);

        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data));
        SYSTEMTIME written;
        FileTimeToSystemTime(&data.ftLastWriteTime, &written);
        EXPECT_EQ(written.wHour, c.expectedHour);
        EXPECT_EQ(written.wSecond, 2);  // the packed form keeps even seconds
        EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
        // Creation times are not kept by the Linux file systems under Wine;
        // the last access time, set by the same step, is.
        SYSTEMTIME accessed;
        FileTimeToSystemTime(&data.ftLastAccessTime, &accessed);
        if (c.keepsSourceTimes) {
            EXPECT_EQ(accessed.wYear, 2011);
            EXPECT_EQ(accessed.wDay, 4);
            EXPECT_EQ(accessed.wHour, 10);
            EXPECT_EQ(accessed.wSecond, 30);  // packed to even seconds like the write time
        } else {
            EXPECT_NE(accessed.wYear, 2011);
        }
        tree.SetAttributes(L"t\\s.txt", FILE_ATTRIBUTE_NORMAL);
    }
}

// The copy has its source's attributes whichever way it was written (a new
// file in one block under its own name, a larger one or a replacement under
// a temporary name), although some are given when it is created and others
// only once it is complete; without the option it has those of a new file.
TEST_F(FileCopyTest, AttributesOfTheCopy) {
    const DWORD fresh = GetFileAttributesW(tree.WriteFile(L"fresh.txt", "x").c_str());
    const DWORD attributeSets[] = {
        FILE_ATTRIBUTE_ARCHIVE,
        FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
        FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
        FILE_ATTRIBUTE_READONLY,
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
    };
    enum class Way { New, Replacing, MustBeNew };
    for (bool copyAttributes : {true, false})
    for (DWORD attributes : attributeSets)
    for (Way way : {Way::New, Way::Replacing, Way::MustBeNew})
    for (std::uint64_t size : {100u, 70000u}) {
        SCOPED_TRACE(testing::Message() << copyAttributes << " " << attributes << " " << static_cast<int>(way) << " " << size);
        app.options.CopyFileAttrib = copyAttributes;
        std::wstring source = tree.WriteFileOfSize(L"a\\s.bin", size, 's');
        tree.SetAttributes(L"a\\s.bin", attributes);
        const DWORD expected = copyAttributes ? GetFileAttributesW(source.c_str()) : fresh;
        std::wstring target = tree.Path(L"a\\copy.bin");
        tree.SetAttributes(L"a\\copy.bin", FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(target.c_str());
        if (way == Way::Replacing) tree.WriteFile(L"a\\copy.bin", "old");
        ASSERT_EQ(Copy(source, target, way == Way::MustBeNew ? TargetKind::MustBeNew : TargetKind::Any), CopyStatus::Done);
        CompleteCopy(app.job, app.options, app.flags, app.todo, host, source, target, last);
        EXPECT_EQ(GetFileAttributesW(target.c_str()), expected);
        EXPECT_EQ(tree.ReadFile(L"a\\copy.bin"), std::string(size, 's'));
        EXPECT_TRUE(Leftovers(tree.Path(L"a")).empty());
        tree.SetAttributes(L"a\\s.bin", FILE_ATTRIBUTE_NORMAL);
    }
    tree.SetAttributes(L"a\\copy.bin", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileCopyTest, VerificationComparesChecksums) {
    std::wstring a = tree.WriteFile(L"v\\a.bin", "same bytes");
    std::wstring b = tree.WriteFile(L"v\\b.bin", "same bytes");
    std::wstring c = tree.WriteFile(L"v\\c.bin", "other byte");
    std::wstring e1 = tree.WriteFile(L"v\\e1", "");
    std::wstring e2 = tree.WriteFile(L"v\\e2", "");
    EXPECT_FALSE(VerifyCopiedFile(app.flags, host, a, b));
    EXPECT_TRUE(VerifyCopiedFile(app.flags, host, a, c));
    EXPECT_FALSE(VerifyCopiedFile(app.flags, host, e1, e2));
    EXPECT_TRUE(VerifyCopiedFile(app.flags, host, a, tree.Path(L"v\\missing")));
    EXPECT_EQ(host.status[1], L"Verify WAIT.... +missing");

    app.options.VerifyCopy = true;
    CopyResult copy{CopyStatus::Done};
    CompleteCopy(app.job, app.options, app.flags, app.todo, host, a, c, copy);
    EXPECT_EQ(copy.status, CopyStatus::VerifyFailed);
}

TEST(OldVersionName, StampFormatsAndExtensions) {
    DateTime t{2011, 3, 5, 14, 7, 9};
    struct Case {
        const wchar_t* target;
        wchar_t marker;
        const wchar_t* expected;
    } cases[] = {
        {L"D:\\B\\report.doc", L'@', L"D:\\B\\report@bak@2011-03-05_14-07-09.doc"},
        {L"D:\\B\\report.doc", L'1', L"D:\\B\\report@bak@2011-03-05_14-07-09.doc"},
        {L"D:\\B\\report.doc", L'2', L"D:\\B\\report@bak@2011-03-05_14-07.doc"},
        {L"D:\\B\\report.doc", L'3', L"D:\\B\\report@bak@2011-03-05_14.doc"},
        {L"D:\\B\\a.txt", L'4', L"D:\\B\\a@bak@2011-03-05.txt"},
        {L"D:\\B\\a.tar.gz", L'5', L"D:\\B\\a.tar@bak@2011-03.gz"},
        {L"D:\\B\\a.txt", L'6', L"D:\\B\\a@bak@2011.txt"},
        {L"D:\\B\\README", L'4', L"D:\\B\\README@bak@2011-03-05"},
        {L"D:\\v1.0\\README", L'6', L"D:\\v1.0\\README@bak@2011"},
    };
    for (const auto& c : cases) EXPECT_EQ(OldVersionName(c.target, c.marker, t), c.expected) << c.target << static_cast<int>(c.marker);
}

// The kept version of the same stamp goes to the recycle bin, not for good.
TEST_F(FileCopyTest, MoveOldVersionRecyclesAKeptVersionOfTheSameStamp) {
    const std::wstring a = L"k\\a" + std::to_wstring(GetTickCount64());  // a name new to the recycle bin
    std::wstring target = tree.WriteFile(a + L".txt", "current");
    tree.SetLocalWriteTime(a + L".txt", 2010, 6, 1, 9, 0, 0);
    const std::wstring kept = a + L"@bak@2010-06-01.txt";
    tree.WriteFile(kept, "older of the same day");
    EXPECT_TRUE(MoveOldVersion(app.report, app.options, target, L'4'));
    EXPECT_FALSE(tree.Exists(a + L".txt"));
    EXPECT_EQ(tree.ReadFile(kept), "current");
    EXPECT_EQ(app.report.lines.back(), L"  @move: " + target + L" > " + tree.Path(kept));
    EXPECT_TRUE(InTrash(kept.substr(2))) << "the earlier kept version is in the recycle bin";

    EXPECT_TRUE(MoveOldVersion(app.report, app.options, target, L'4'));  // nothing there any more: nothing to keep
    EXPECT_EQ(app.report.lines.size(), 1u);
}

// When the old version cannot be kept, the caller learns it, so that the
// copy does not overwrite it.
TEST_F(FileCopyTest, MoveOldVersionThatCannotRenameFails) {
    std::wstring target = tree.WriteFile(L"m\\a.txt", "current");
    tree.SetLocalWriteTime(L"m\\a.txt", 2010, 6, 1, 9, 0, 0);
    ImmutableFile stuck(target);
    ASSERT_TRUE(stuck.ok());
    EXPECT_FALSE(MoveOldVersion(app.report, app.options, target, L'4'));
    EXPECT_EQ(app.report.lines.back(), L"ERROR - Unable to keep old version: " + target);
}

// Paths the plain form cannot name: longer than 259 characters, and a
// folder and a file whose names end in a dot or a blank.
TEST_F(FileCopyTest, LongPathsAndTrailingDotsAreCopiedAndDated) {
    std::wstring deep = tree.Root();
    while (deep.size() < 300) deep += L"\\folder-with-a-rather-long-name";
    std::wstring odd = tree.Root() + L"\\dots.\\name ends. ";
    for (const std::wstring& target : {deep + L"\\file.txt", odd}) {
        SCOPED_TRACE(target);
        std::wstring source = tree.WriteFile(L"plain.txt", "payload");
        tree.SetLocalWriteTime(L"plain.txt", 2012, 1, 2, 3, 4, 6);
        std::wstring folder = L"\\\\?\\" + target.substr(0, target.find_last_of(L'\\'));
        std::wstring part = L"\\\\?\\" + tree.Root();
        for (size_t at = part.size() + 1; at <= folder.size(); ++at)
            if (at == folder.size() || folder[at] == L'\\') CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
        ASSERT_EQ(Copy(source, target), CopyStatus::Done);
        CompleteCopy(app.job, app.options, app.flags, app.todo, host, source, target, last);
        LocalFileTimes times;
        ASSERT_TRUE(GetFileTimes(target, times));
        SYSTEMTIME st;
        FileTimeToSystemTime(&times.lastWrite, &st);
        EXPECT_EQ(st.wYear, 2012);
        EXPECT_EQ(st.wSecond, 6);
        EXPECT_TRUE(DeleteToRecycleBin(target));
        EXPECT_FALSE(PathExists(target));
    }
}

// A date the packed form cannot hold (before 1980, after 2107) is never
// wrapped into a wrong year: the copy gets the source's exact time, so that
// both compare equal on the next run (a copy that kept the time it was made
// would be copied again on every run, and back over the original in a
// two-way job); a note says why. SetFileTimes leaves just that time alone.
TEST_F(FileCopyTest, DatesOutsideThePackedRangeAreCopiedExactly) {
    for (int year : {1975, 2110}) {
        SCOPED_TRACE(year);
        app.todo.Clear();
        std::wstring source = tree.WriteFile(L"y\\s.txt", "x");
        tree.SetLocalWriteTime(L"y\\s.txt", year, 6, 1, 12, 0, 0);
        for (bool direct : {false, true}) {
            std::wstring target = tree.Path(direct ? L"y\\direct.txt" : L"y\\copy.txt");
            DeleteFileW(target.c_str());
            if (direct) {
                tree.WriteFile(L"y\\direct.txt", "x");
                CopyDateAndAttributes(app.todo, source, target, false, 0);
            } else {
                ASSERT_EQ(Copy(source, target), CopyStatus::Done);
                CompleteCopy(app.job, app.options, app.flags, app.todo, host, source, target, last);
                EXPECT_EQ(last.status, CopyStatus::Done);
            }
            FILETIME s = tree.WriteTimeUtc(L"y\\s.txt");
            FILETIME t = tree.WriteTimeUtc(direct ? L"y\\direct.txt" : L"y\\copy.txt");
            EXPECT_EQ(CompareFileTime(&s, &t), 0) << "the copy has the source's exact time";
        }
        ASSERT_EQ(app.todo.Count(), 2);
        EXPECT_EQ(app.todo.Get(0), L"#-ERROR - Wrong Source date: " + source);

        std::wstring file = tree.WriteFile(L"y\\set.txt", "x");
        tree.SetLocalWriteTime(L"y\\set.txt", 2001, 2, 3, 4, 5, 6);
        SYSTEMTIME outside{static_cast<WORD>(year), 6, 0, 1, 12, 0, 0, 0}, inside{2005, 7, 0, 8, 9, 10, 12, 0};
        LocalFileTimes wanted;
        SystemTimeToFileTime(&inside, &wanted.creation);
        SystemTimeToFileTime(&inside, &wanted.lastAccess);
        SystemTimeToFileTime(&outside, &wanted.lastWrite);
        EXPECT_TRUE(SetFileTimes(file, wanted));
        LocalFileTimes got;
        ASSERT_TRUE(GetFileTimes(file, got));
        SYSTEMTIME write, access;
        FileTimeToSystemTime(&got.lastWrite, &write);
        FileTimeToSystemTime(&got.lastAccess, &access);
        EXPECT_EQ(write.wYear, 2001);
        EXPECT_EQ(write.wSecond, 6);
        EXPECT_EQ(access.wYear, 2005);
    }
}

}  // namespace
