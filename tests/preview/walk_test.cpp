#include "preview/walk.h"

#include <functional>
#include <string_view>

#include "preview/walk_filters.h"
#include "preview_fixture.h"
#include "support/test_places.h"
#include "system/date_time.h"
#include "system/paths.h"

namespace {

// ---- file predicates ----

TEST(WalkFilters, FileExcluded) {
    // The rows fix two ways to match: the whole name, found anywhere in the list, or "*" plus the
    // last extension as a complete item. So "a.tmpx" is not caught by "*.TMP", and "a.b.doc" is
    // looked up by its ".doc" alone. Case is ignored throughout.
    struct Case {
        const wchar_t* name;
        const wchar_t* list;
        bool excluded;
    } cases[] = {
        {L"a.tmp", L"*.TMP", true},
        {L"a.TMP", L"*.BAK,*.TMP", true},
        {L"a.tmpx", L"*.TMP", false},
        {L"README", L"README", false},  // no extension: never excluded
        {L"notes.txt", L"NOTES.TXT", true},
        {L"notes.txt", L"OLD-NOTES.TXT,X", true},  // the name occurs anywhere in the list
        {L"a.b.doc", L"*.B", false},                // the extension is the last one
        {L"über.BAK", L"*.BAK", true},
        {L"a.bak", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.excluded) << " " << c.name);
        EXPECT_EQ(FileExcluded(c.name, c.list), c.excluded);
    }
}

TEST(WalkFilters, SizeFilterKeepsTheLowerAndDropsTheUpperBound) {
    FilterRanges r;
    r.sizeFilter = true;
    r.fromKB = 10;
    r.toKB = 20;
    // The range is half open and counted in units of 1024 bytes: 10 KB is 10240, which passes
    // while 10239 does not, and 20 KB is 20480, which fails while 20479 still passes.
    struct Case {
        std::uint64_t bytes;
        bool passes;
    } cases[] = {{10239, false}, {10240, true}, {20479, true}, {20480, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SizeFilterPasses(r, c.bytes), c.passes);
    }
    // With the switch off the stored range must be ignored: 1u << 30 bytes is 1048576 KB, far
    // above toKB, and still passes.
    r.sizeFilter = false;
    EXPECT_TRUE(SizeFilterPasses(r, 1u << 30));
}

TEST(WalkFilters, DateFilterTakesWholeLocalDaysBothEndsIncluded) {
    FilterRanges r;
    r.dateFilter = true;
    r.fromDay = DaysFromCivil({2020, 5, 1});
    r.toDay = DaysFromCivil({2020, 5, 31});
    // Builds the UTC file time for a local wall clock time, as file systems such as NTFS store
    // times in UTC. LocalFileTimeToFileTime applies the offset in force now, not the one of the
    // given date, so in a zone with daylight saving the edge checks below hold only if the filter
    // converts back in the same way.
    auto at = [](int y, int mo, int d, int h, int mi) {
        // The third member is the day of the week, which SystemTimeToFileTime ignores, so 0 will
        // do for any date.
        SYSTEMTIME st{static_cast<WORD>(y), static_cast<WORD>(mo), 0, static_cast<WORD>(d),
                      static_cast<WORD>(h), static_cast<WORD>(mi), 0, 0};
        FILETIME local, utc;
        SystemTimeToFileTime(&st, &local);
        LocalFileTimeToFileTime(&local, &utc);
        return utc;
    };
    // The four times lie one minute apart in pairs, at the two ends of the range. toDay covers its
    // whole 24 hours: 31 May 23:59 is in, and midnight of 1 June is the first moment out.
    EXPECT_FALSE(DateFilterPasses(r, at(2020, 4, 30, 23, 59)));
    EXPECT_TRUE(DateFilterPasses(r, at(2020, 5, 1, 0, 0)));
    EXPECT_TRUE(DateFilterPasses(r, at(2020, 5, 31, 23, 59)));
    EXPECT_FALSE(DateFilterPasses(r, at(2020, 6, 1, 0, 0)));
}

TEST(WalkFilters, IncludeMasksAndDirectoryLists) {
    // Blanks around a mask are trimmed and empty pieces dropped, so a doubled comma adds no mask
    // and " , " gives an empty result rather than two blank masks.
    EXPECT_EQ(SplitIncludeMasks(L"*.doc, *.txt"), (std::vector<std::wstring>{L"*.doc", L"*.txt"}));
    EXPECT_EQ(SplitIncludeMasks(L"*.doc,,*.txt"), (std::vector<std::wstring>{L"*.doc", L"*.txt"}));
    EXPECT_EQ(SplitIncludeMasks(L" , "), std::vector<std::wstring>{});
    // Folder names must equal a complete item of the list, ignoring case. This is stricter than
    // the file list above, where a name also matches inside a longer item.
    EXPECT_TRUE(NameInDirList(L"Docs", L"Work,Docs"));
    EXPECT_FALSE(NameInDirList(L"Docs", L"Work, Docs"));  // the blank belongs to the name
    EXPECT_FALSE(NameInDirList(L"Work", L"Workshop"));
    EXPECT_TRUE(NameInDirList(L"temp", L"TEMP"));
}

// Adds nothing to the fixture; it gives these tests their own suite name while they use its trees,
// settings, host and walk context.
class WalkTest : public PreviewFixture {};

TEST_F(WalkTest, FileExistsAnyAndIsDirectoryEmpty) {
    src.WriteFile(L"h.txt", "x");
    src.SetAttributes(L"h.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
    src.MakeDir(L"dir");
    src.MakeDir(L"empty");
    EXPECT_TRUE(FileExistsAny(src.Path(L"h.txt")));
    EXPECT_FALSE(FileExistsAny(src.Path(L"dir")));
    EXPECT_FALSE(FileExistsAny(src.Path(L"none.txt")));
    EXPECT_TRUE(IsDirectoryEmpty(src.Path(L"empty")));
    // The empty relative path names the tree's root, which by now holds a file and two folders.
    EXPECT_FALSE(IsDirectoryEmpty(src.Path(L"")));
    EXPECT_FALSE(IsDirectoryEmpty(src.Path(L"missing")));  // cannot be listed
    // DeleteFileW refuses a file that is read-only, so the attribute is taken off before the tree
    // is cleared away.
    src.SetAttributes(L"h.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WalkTest, ListingAnswersAsTheSystemsOwnSearchDoes) {
    for (const wchar_t* f : {L"Ärger.TXT", L"mixed Case.doc", L"ß-straße.txt", L"Ωmega.txt"}) src.WriteFile(f, "x");
    src.MakeDir(L"Folder");
    DirectoryListing listing;
    ASSERT_TRUE(listing.Read(src.Root()));
    // The expected answer is asked of the system for each spelling, so the file system's own case
    // rules decide. Case pairs map one character to one: "ß" is not the same as "SS", so
    // "ß-STRASSE.txt" is a different name from "ß-straße.txt". "mixed" shows that the start of a
    // name is not enough.
    for (const wchar_t* q : {L"ärger.txt", L"ÄRGER.TXT", L"MIXED CASE.DOC", L"ß-STRASSE.txt", L"ß-STRAßE.TXT",
                             L"ωMEGA.TXT", L"folder", L"nothing.txt", L"mixed"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(q).size()));
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW(src.Path(q).c_str(), &d);
        const bool systemFinds = h != INVALID_HANDLE_VALUE;
        if (systemFinds) FindClose(h);
        EXPECT_EQ(listing.Find(q) != nullptr, systemFinds);
        // Find answers for folders too, HasFile only for files: for "folder" the first gives an
        // entry and the second false.
        EXPECT_EQ(listing.HasFile(q), FileExistsAny(src.Path(q)));
    }
}

// The listing reads a folder through its own handle: it must hold exactly
// what the system's search reports, for a folder in every form a walk
// passes (a drive root with and without its backslash included), and give
// the folder's file number.
TEST_F(WalkTest, ListingHoldsWhatTheSystemsSearchReports) {
    src.WriteFile(L"plain.txt", "some text");
    src.WriteFile(L"empty.dat", "");
    src.WriteFileOfSize(L"big.bin", 200000);
    src.WriteFile(L"hidden.txt", "h");
    src.SetAttributes(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    src.WriteFile(L"readonly.txt", "r");
    src.SetAttributes(L"readonly.txt", FILE_ATTRIBUTE_READONLY);
    src.SetLocalWriteTime(L"plain.txt", 2003, 4, 5, 6, 7, 8);
    src.MakeDir(L"Sub Folder");
    // The 600 names alone take 34,580 bytes in UTF-16, so a folder handed over in blocks smaller
    // than that has to be put together from several reads.
    for (int i = 0; i < 600; ++i) src.WriteFile(L"many\\file-with-a-long-name-" + std::to_wstring(i) + L".txt", "m");
    TestTree onDrive(L"S:\\fendra-listing-root");
    onDrive.WriteFile(L"inner.txt", "i");
    // "S:" alone names the drive's current folder: make that another one, as
    // a program that changed folders there would.
    SetEnvironmentVariableW(L"=S:", onDrive.Root().c_str());

    // Other tests may use the drive's root meanwhile: there, only this
    // test's folder is looked for.
    struct Case {
        // The first path is the form given to the listing, the second the form given to the system
        // for comparison. They differ where the listing must accept a spelling that the system
        // would read otherwise, as with "S:".
        std::wstring folder, searchedAs;
        bool whole;
    };
    // The "S:" row tells the root from the drive's current folder: only the root contains
    // "fendra-listing-root", while the current folder set above is that folder itself and contains
    // "inner.txt".
    const std::vector<Case> cases = {
        {src.Root(), src.Root(), true},
        {src.Root() + L"\\", src.Root(), true},
        {src.Path(L"many"), src.Path(L"many"), true},
        {L"S:", L"S:\\", false},
        {L"S:\\", L"S:\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        std::vector<FoundEntry> expected;
        // The "." and ".." entries are left out because the listing does not hold them; with them
        // the counts below would differ. The size comes in two 32-bit halves, and the high one
        // must be widened before the shift or its bits would be lost.
        ASSERT_TRUE(SearchPattern(c.searchedAs, L"*", [&](const WIN32_FIND_DATAW& d) {
            FoundEntry e{d.cFileName, d.dwFileAttributes, d.ftLastWriteTime,
                         (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow};
            if (!e.IsDotEntry() && (c.whole || e.name == L"fendra-listing-root")) expected.push_back(std::move(e));
        }));
        DirectoryListing listing;
        ASSERT_TRUE(listing.Read(c.folder));
        // Equal counts, together with finding each expected name below, rule out extra entries as
        // well as missing ones.
        if (c.whole) ASSERT_EQ(listing.Entries().size(), expected.size());
        // Without this an empty expectation would let the loop below pass without comparing
        // anything.
        ASSERT_FALSE(expected.empty());
        for (const FoundEntry& want : expected) {
            SCOPED_TRACE(testing::PrintToString(want.name));
            const FoundEntry* got = listing.Find(want.name);
            ASSERT_NE(got, nullptr);
            // Find ignores case, so the stored spelling has to be compared separately.
            EXPECT_EQ(got->name, want.name);
            EXPECT_EQ(got->attributes, want.attributes);
            EXPECT_EQ(got->size, want.size);
            EXPECT_EQ(CompareFileTime(&got->lastWrite, &want.lastWrite), 0);
        }
        // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Asking for attributes
        // alone and sharing everything keeps this handle from getting in the way of other users of
        // the drive.
        UniqueFileHandle opened(CreateFileW((c.searchedAs).c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(opened);
        EXPECT_EQ(listing.FolderNumber(), FileNumberOf(opened.get()));
    }

    // The variable belongs to the whole process, so it is removed before later code can resolve
    // "S:" through it.
    SetEnvironmentVariableW(L"=S:", nullptr);

    // Two different folders must give different numbers, which a constant or left-over value would
    // not.
    DirectoryListing first, second;
    ASSERT_TRUE(first.Read(src.Root()) && second.Read(src.Path(L"Sub Folder")));
    EXPECT_NE(first.FolderNumber(), second.FolderNumber());

    // A missing folder or a file is not listed, and says why.
    DirectoryListing missing, file;
    EXPECT_FALSE(missing.Read(src.Path(L"gone")));
    // This is the code a search for "gone\*" gives. Opening the missing folder itself with
    // CreateFileW would give ERROR_FILE_NOT_FOUND instead, so the listing has to report the
    // search's code.
    EXPECT_EQ(missing.Error(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(missing.FolderNumber().has_value());
    EXPECT_FALSE(file.Read(src.Path(L"plain.txt")));
    EXPECT_NE(file.Error(), 0u);
    EXPECT_TRUE(file.Entries().empty());
}

// ---- the walk over real trees ----

TEST_F(WalkTest, IncludeDirectoriesUseTheListAndThePlainPrefix) {
    // "top.txt" and "Other" lie outside the included folder and must give no block, while
    // "Work\Sub" counts through its parent although its own name is not in the list.
    for (const wchar_t* f : {L"top.txt", L"Work\\w.txt", L"Work\\Sub\\s.txt", L"Workshop\\ws.txt", L"Other\\o.txt"}) {
        src.WriteFile(f, "x");
    }
    app.job.IncludeDirs = L"WORK";
    Walk();
    // Workshop begins with ...\Work, so it counts while Work is the included
    // root: that holds when the file system lists Work first.
    DirectoryListing listing;
    listing.Read(src.Root());
    bool workFirst = false;
    // Whichever of the two names turns up first decides; stopping at Workshop leaves workFirst
    // false.
    for (const FoundEntry& e : listing.Entries()) {
        if (e.name == L"Work") { workFirst = true; break; }
        if (e.name == L"Workshop") break;
    }
    std::vector<std::wstring> expected = {src.Path(L"Work"), src.Path(L"Work\\Sub")};
    if (workFirst) expected.push_back(src.Path(L"Workshop"));
    // The comparison below depends on order. A backslash (0x5C) sorts before "s" (0x73), so
    // "Work\Sub" comes before "Workshop".
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LabelledFolders(), expected);
}

TEST_F(WalkTest, IncludeDirectoriesTestTheTopFolderToo) {
    TestTree work(src.Path(L"Work"));
    work.WriteFile(L"a.txt", "x");
    work.WriteFile(L"Deep\\b.txt", "x");
    app.job.IncludeDirs = L"Docs,WORK";
    // The walk starts at Work itself, so no parent has matched its name against the list; the
    // start folder must be tested too, and Deep then counts as lying below it.
    WalkDirectory(ctx, work.Root(), dst.Path(L"Work"));
    EXPECT_EQ(LabelledFolders(), (std::vector<std::wstring>{work.Root(), work.Path(L"Deep")}));
}

TEST_F(WalkTest, ExcludeDirectoriesSkipWithOneLineEach) {
    // The exclusion goes by the folder's own name at any depth, here at the top and below B, and
    // by the complete name, so Temp2 stays in.
    for (const wchar_t* f : {L"Temp\\a.txt", L"B\\temp\\b.txt", L"Temp2\\c.txt", L"B\\d.txt"}) src.WriteFile(f, "x");
    app.job.ExcludeDirs = L"TEMP";
    Walk();
    EXPECT_TRUE(HasLine(L"D # SKIPPED subtree - Excl.Dir: " + src.Path(L"Temp")));
    EXPECT_TRUE(HasLine(L"D # SKIPPED subtree - Excl.Dir: " + src.Path(L"B\\temp")));
    EXPECT_EQ(LabelledFolders(), (std::vector<std::wstring>{src.Path(L"B"), src.Path(L"Temp2")}));
}

TEST_F(WalkTest, ExistingDirectoriesOnly) {
    src.WriteFile(L"Old\\a.txt", "x");
    src.WriteFile(L"New\\b.txt", "x");
    dst.MakeDir(L"Old");
    app.job.ExistDirsOnly = true;
    Walk();
    // The line names the missing target folder, whereas the line for an excluded folder names the
    // source.
    EXPECT_TRUE(HasLine(L"D # SKIPPED subtree - Target dir. not exists: " + dst.Path(L"New")));
    EXPECT_EQ(LabelledFolders(), std::vector<std::wstring>{src.Path(L"Old")});

    // Existing files only skips the same subtree without a line.
    app.todo.Clear();
    app.job.ExistDirsOnly = false;
    app.job.ExistFilesOnly = true;
    Walk();
    // Old is still walked, but its "a.txt" has no counterpart in the target, so it gives nothing
    // either.
    EXPECT_EQ(app.todo.Count(), 0);
}

// The source side is read ahead on a second thread. The walk's result must
// be exactly what a walk that reads every folder itself gives, and the
// read-ahead must keep step with the walk past every folder the walk leaves
// out (or the walk would fall back to reading each folder itself).
TEST_F(WalkTest, ReadingAheadChangesNothingButTheSpeed) {
    DWORD_PTR processors = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processors, &system));
    // Clearing the lowest set bit leaves zero only when at most one processor is allowed: 0110 &
    // 0101 is 0100, but 0100 & 0011 is 0.
    if ((processors & (processors - 1)) == 0) GTEST_SKIP() << "one processor: the walk reads every folder itself";
    for (const wchar_t* f : {L"a.txt", L"Keep\\k.txt", L"Keep\\Deep\\d.txt", L"Temp\\t.txt", L"Hid\\h.txt",
                             L"New\\n.txt", L"New\\Below\\b.txt", L"Zed\\z.txt", L"Zed\\Inner\\i.txt"})
        src.WriteFile(f, "x");
    src.SetAttributes(L"Hid", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    for (const wchar_t* d : {L"Keep\\Deep", L"Temp", L"Hid", L"New\\Below", L"Zed\\Inner"}) dst.MakeDir(d);
    // This older copy gives the "existing files only" case a file to update; the check further
    // down expects that case to have lines.
    dst.WriteFile(L"Keep\\Deep\\d.txt", "older");
    dst.SetLocalWriteTime(L"Keep\\Deep\\d.txt", 2001, 1, 1, 0, 0, 0);
    dst.WriteFile(L"Zed\\z.txt", "x");
    const JobSettings baseJob = app.job;
    const ProgramOptions baseOptions = app.options;

    // The source has nine folders with its root. The plain walk leaves out Hid, which makes 8;
    // with hidden entries on and Temp excluded it is again 8. An include list does not lower the
    // number, because the other folders must still be searched for included ones. Where both
    // bounds are equal the count is exact; a wider range allows for how far the second thread has
    // got when the settings or the target change.
    struct Case {
        const char* name;
        std::function<void(AppState&)> setup;
        std::size_t takenFrom, takenTo;  // listings taken from the read-ahead
        std::function<void(AppState&, int)> atCall;  // at the walk's n-th message pump
    } cases[] = {
        {"plain", {}, 8, 8, {}},  // every folder but the hidden one
        {"excluded and hidden", [](AppState& a) { a.job.ExcludeDirs = L"TEMP"; a.options.CopySysHidden = true; }, 8, 8,
         {}},
        {"included folders", [](AppState& a) { a.job.IncludeDirs = L"KEEP"; }, 8, 8, {}},
        {"new folders only", [](AppState& a) { a.job.NewDirsOnly = true; }, 8, 8, {}},
        {"existing folders only", [](AppState& a) { a.job.ExistDirsOnly = true; }, 0, 0, {}},
        {"existing files only", [](AppState& a) { a.job.ExistFilesOnly = true; }, 0, 0, {}},
        // The read-ahead follows the settings of the walk's start; the walk
        // follows the live ones, and the read-ahead gives way.
        {"exclusion changed during the walk", {}, 0, 8,
         [](AppState& a, int call) {
             // Both names are folders that come up during the walk, so the live setting leaves out
             // folders the read-ahead may already have read.
             if (call == 3) a.job.ExcludeDirs = L"ZED,BELOW";
         }},
        // Below a folder the target lacks, the walk reads alone.
        {"a folder the target lacks", {}, 1, 7,
         [&](AppState&, int call) {
             // Nothing in this loop makes the folder again, so this case has to stay the last one:
             // the others rely on the target having every folder.
             if (call == 1) RemoveTreeForTesting(dst.Path(L"New"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t taken = 0;
        // Runs one walk under the given processor mask and returns its lines. Settings go back to
        // the base first, because a case may change them in the middle of a walk, and the pump
        // counter starts at 0 so that atCall meets the same call numbers each time. A new context
        // per walk keeps the count of taken listings apart.
        auto walk = [&](DWORD_PTR mask) {
            app.job = baseJob;
            app.options = baseOptions;
            if (c.setup) c.setup(app);
            app.todo.Clear();
            host.processMessagesCalls = 0;
            host.onProcessMessages = [&](int call) {
                if (c.atCall) c.atCall(app, call);
            };
            EXPECT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), mask));
            WalkContext walkContext(app.job, app.options, app.flags, app.pass, app.todo, app.report, app.phases, app.display, host);
            WalkDirectory(walkContext, src.Root(), dst.Root());
            // The mask holds for the whole process, so it is put back before anything else runs.
            EXPECT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), processors));
            // The count is copied out here because the context ends with this call.
            taken = walkContext.sourceAhead.Taken();
            return Lines();
        };
        // Isolates the lowest set bit, which is one processor the process may use: for 0110, ~x +
        // 1 ends in 1010, and the AND gives 0010.
        const std::vector<std::wstring> alone = walk(processors & (~processors + 1));
        // Shows that the reference walk really read each folder itself; otherwise the comparison
        // below would set the read-ahead against itself.
        EXPECT_EQ(taken, 0u);
        const std::vector<std::wstring> ahead = walk(processors);
        // Every folder is in the target: only "new folders only" has nothing to do.
        EXPECT_EQ(alone.empty(), std::string_view(c.name) == "new folders only");
        EXPECT_EQ(ahead, alone);
        EXPECT_GE(taken, c.takenFrom);
        EXPECT_LE(taken, c.takenTo);
    }
    // The callback holds references to the loop's case and must not outlive it.
    host.onProcessMessages = nullptr;
    src.SetAttributes(L"Hid", FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(WalkTest, NewDirectoriesOnlyStillWalksBelowExistingOnes) {
    src.WriteFile(L"a.txt", "x");
    src.WriteFile(L"Sub\\b.txt", "x");
    app.job.NewDirsOnly = true;
    Walk();
    // "a.txt" lies in the start folder, whose target counts as existing, so it gives no block; Sub
    // has no target and does.
    EXPECT_EQ(LabelledFolders(), std::vector<std::wstring>{src.Path(L"Sub")});
}

// A target that is a drive's root in the long form, "\\?\T:\": its files are
// found and compared, and no folder is made for the root itself.
TEST_F(WalkTest, LongFormDriveRootAsTargetIsListedAndCompared) {
    // The drive's root is shared, so the process id keeps runs side by side from meeting each
    // other's files, and the mask built from it below hides everything else there.
    const std::wstring prefix = L"fendra-walk-root-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring kept = prefix + L"-kept.txt", fresh = prefix + L"-fresh.txt";
    src.WriteFile(kept, "older on the source");
    src.SetLocalWriteTime(kept, 2020, 1, 1, 0, 0, 0);
    src.WriteFile(fresh, "new");
    ASSERT_TEST_DRIVE(L'T');
    // Deletes the file when the test ends, also when a failed ASSERT returns early.
    struct FileOnRoot {
        std::wstring path;
        ~FileOnRoot() { DeleteFileW(path.c_str()); }
    } onRoot{L"T:\\" + kept};
    {
        // Share mode 0 keeps others from opening the file, so the inner block closes the handle
        // before the walk starts.
        UniqueFileHandle h(CreateFileW(onRoot.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(h);
        // The 5 is the weekday, a Friday; the date is 1 January 2021, a year later than the source
        // file.
        const SYSTEMTIME later{2021, 1, 5, 1, 0, 0, 0, 0};
        FILETIME t;
        ASSERT_TRUE(SystemTimeToFileTime(&later, &t) && SetFileTime(h.get(), nullptr, nullptr, &t));
    }
    app.job.IncludeFileMasks = prefix + L"-*.txt";
    app.job.Subdirs = false;
    WalkDirectory(ctx, src.Root(), L"\\\\?\\T:\\");
    // The kept file has no line because its target is newer. If the root could not be listed, it
    // would show up as a new file like the fresh one.
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"E =[" + src.Root() + L"\t >> \\\\?\\T:",
                                                  L"E " + CopyLine(L"+-", fresh, false)}));
}

TEST_F(WalkTest, MasksAreNumberedAndEachComparedOnce) {
    src.WriteFile(L"a.doc", "x");
    src.WriteFile(L"b.txt", "x");
    src.WriteFile(L"c.bin", "x");
    dst.MakeDir(L"");
    // Each mask gives its own pass over the folder with its own label. The empty piece in the
    // second list must not add a third pass, and "c.bin" fits neither mask.
    for (const wchar_t* masks : {L"*.doc, *.txt", L"*.doc,,*.txt"}) {
        SCOPED_TRACE(testing::Message() << masks);
        app.todo.Clear();
        app.job.IncludeFileMasks = masks;
        Walk();
        std::wstring label = L"E =[" + src.Root() + L"\t >> " + dst.Root();
        EXPECT_EQ(Lines(), (std::vector<std::wstring>{label, L"E " + CopyLine(L"+-", L"a.doc", false), label,
                                                      L"E " + CopyLine(L"+-", L"b.txt", false)}));
    }
}

TEST_F(WalkTest, SourceEqualToTargetIsRefusedExceptWhenErasing) {
    host.messagesExpected = true;
    src.WriteFile(L"a.txt", "x");
    std::wstring other = src.Root();
    // Upper case and a trailing backslash make a different string for the same folder, so a plain
    // comparison of the two paths would miss that they are equal.
    for (wchar_t& c : other) c = static_cast<wchar_t>(towupper(c));
    WalkDirectory(ctx, src.Root(), other + L"\\");
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Error),
              std::vector<std::wstring>{L"File(s) cannot be copied to themselves!"});
    EXPECT_TRUE(app.flags.BreakFlag);
    EXPECT_EQ(app.todo.Count(), 0);

    // The refusal left BreakFlag set, which would end the next walk at once; the depth is reset
    // too, so that the second call counts as a start.
    app.flags.BreakFlag = false;
    app.job.Mode = CopyMode::EraseSource;
    ctx.WalkDepth = 0;
    WalkDirectory(ctx, src.Root(), other);
    EXPECT_FALSE(app.flags.BreakFlag);
    // Erasing writes nothing to the target, so equal paths are no obstacle, and the line names the
    // source file.
    EXPECT_TRUE(HasLine(L"E *!##-erase SOURCE file\t >> " + src.Path(L"a.txt")));
}

TEST_F(WalkTest, TrailingBackslashOfTheTargetIsDropped) {
    src.WriteFile(L"a.txt", "x");
    dst.MakeDir(L"");
    WalkDirectory(ctx, src.Root() + L"\\", dst.Root() + L"\\");
    EXPECT_EQ(Lines().front(), L"E =[" + src.Root() + L"\t >> " + dst.Root());
    // The depth is back to 0 only if each entry into a folder was matched by a return.
    EXPECT_EQ(ctx.WalkDepth, 0);
}

TEST_F(WalkTest, BreakUnwindsButKeepsWrittenBlocks) {
    src.WriteFile(L"a.txt", "x");
    for (const wchar_t* f : {L"S1\\b.txt", L"S2\\c.txt", L"S3\\d.txt"}) src.WriteFile(f, "x");
    // Esc while the walk enters its second directory.
    host.onProcessMessages = [&](int call) {
        // The first call belongs to the root, whose block for "a.txt" is written before its
        // subfolders are entered. The break therefore comes too late to take it away and early
        // enough to stop all three subfolders.
        if (call == 2) app.flags.BreakFlag = true;
    };
    Walk();
    EXPECT_EQ(LabelledFolders(), std::vector<std::wstring>{src.Root()});
    EXPECT_EQ(host.processMessagesCalls, 4);  // each nested call still enters, then returns
}

TEST_F(WalkTest, HiddenAndSystemEntriesOnlyWithTheOption) {
    src.WriteFile(L"plain.txt", "x");
    src.WriteFile(L"hidden.txt", "x");
    src.SetAttributes(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    src.WriteFile(L"Sys\\s.txt", "x");
    src.SetAttributes(L"Sys", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
    dst.MakeDir(L"");
    for (bool option : {false, true}) {
        SCOPED_TRACE(option);
        app.options.CopySysHidden = option;
        app.todo.Clear();
        Walk();
        EXPECT_TRUE(HasLine(L"E " + CopyLine(L"+-", L"plain.txt", false)));
        EXPECT_EQ(HasLine(L"E " + CopyLine(L"+-", L"hidden.txt", false)), option);
        // "s.txt" has no special attributes itself; it is missing without the option because its
        // folder is not entered.
        EXPECT_EQ(HasLine(L"E " + CopyLine(L"+-", L"s.txt", false)), option);
    }
    src.SetAttributes(L"hidden.txt", FILE_ATTRIBUTE_NORMAL);
    src.SetAttributes(L"Sys", FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(WalkTest, VanishedFoldersGiveNoLines) {
    // With empty folders listed, a source that cannot be read could pass for an empty one and get
    // a line.
    app.options.MakeEmptyDirs = EmptyDirs::ListedEnabled;
    for (CopyMode mode : {CopyMode::Update, CopyMode::Mirror}) {
        app.job.Mode = mode;
        // In mirror mode this file would look surplus, since the source shows no counterpart. A
        // vanished source must not turn into a deletion in the target. The second pair,
        // "missing2", exists on neither side.
        dst.WriteFile(L"missing\\t.txt", "x");
        WalkDirectory(ctx, src.Path(L"missing"), dst.Path(L"missing"));
        WalkDirectory(ctx, src.Path(L"missing2"), dst.Path(L"missing2"));
    }
    EXPECT_EQ(app.todo.Count(), 0);
    EXPECT_TRUE(host.prompts.empty());
}

TEST_F(WalkTest, OddNamesSurviveAndOverlongTargetsAreFlagged) {
    // The last name has 251 + 4 = 255 characters, the longest a single name may be on NTFS. Its
    // index 6 is used below, so further names belong before it only if that index moves along.
    const std::wstring names[] = {L"Ünïcödé 漢字 😀.txt", L"  lead and trail blank.txt", L"a..b...c.txt",
                                  L".dotfirst", L"ends in dot.", L"ends in blank ",
                                  std::wstring(251, L'n') + L".txt"};
    // The last name in a folder deep enough that its target path passes 259.
    std::wstring deep = L"d" + std::wstring(30, L'x');
    for (const std::wstring& n : names) {
        // Ordinary Win32 paths lose dots and blanks at the end of a name and stop at 259
        // characters. The extended form passes the name on unchanged, so "ends in dot." is really
        // created with its dot.
        std::wstring full = ExtendedPath(src.Path(deep + L"\\" + n));
        src.MakeDir(deep);
        HANDLE h = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << testing::PrintToString(n.size());
        CloseHandle(h);
    }
    app.options.CopySysHidden = true;  // names beginning with a dot count as hidden
    Walk();
    for (const std::wstring& n : names) {
        SCOPED_TRACE(testing::PrintToString(n.size()));
        EXPECT_TRUE(HasLine(L"E " + CopyLine(L"+-", n, false)));
    }
    std::wstring longLine = CopyLine(L"+-", names[6], false);
    // The overlong file keeps its copy line, checked in the loop, and gets this warning in
    // addition. The warning repeats the copy line only up to its tab.
    EXPECT_TRUE(HasLine(L"D #-VVV WARNING: Path too long: " + longLine.substr(0, longLine.find(L'\t')) + L" >> "));
}

}  // namespace
