#include "preview/compare.h"

#include "preview/walk.h"
#include "preview_fixture.h"
#include "system/date_time.h"
#include "system/paths.h"

namespace {

// ---- time stamps on packed values ----

std::uint32_t Packed(int h, int m, int s, int day = 1) { return *PackDosDateTime({2020, 6, day, h, m, s}); }

// The result is 1 for a newer source, -1 for a newer target and 0 for equal. Up to 6 s counts as
// equal and 8 s does not; packed times have steps of two seconds, so 7 s cannot occur.
TEST(CompareFileTimes, ToleranceAndDaylightWindow) {
    struct Case {
        const char* what;
        std::uint32_t source, target;
        // When on, a gap of about one hour also counts as equal, in both directions. The margin
        // around the hour is tighter than the normal one: 1 h 4 s is still equal, 1 h 6 s is not.
        // A whole day is never excused.
        bool daylight;
        int expected;
    } cases[] = {
        {"6 s apart in one minute", Packed(10, 0, 16), Packed(10, 0, 10), false, 0},
        {"8 s apart", Packed(10, 0, 18), Packed(10, 0, 10), false, 1},
        {"8 s apart, target newer", Packed(10, 0, 10), Packed(10, 0, 18), false, -1},
        {"10:00:58 against 10:01:00", Packed(10, 0, 58), Packed(10, 1, 0), false, 0},
        {"one hour, daylight off", Packed(11, 0, 0), Packed(10, 0, 0), false, 1},
        {"one hour, daylight on", Packed(11, 0, 0), Packed(10, 0, 0), true, 0},
        {"one hour target newer, daylight on", Packed(10, 0, 0), Packed(11, 0, 0), true, 0},
        {"one hour and 4 s, daylight on", Packed(11, 0, 4), Packed(10, 0, 0), true, 0},
        {"one hour and 6 s, daylight on", Packed(11, 0, 6), Packed(10, 0, 0), true, 1},
        {"one day apart", Packed(10, 0, 0, 2), Packed(10, 0, 0, 1), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CompareFileTimes(c.source, c.target, c.daylight), c.expected);
    }
}

TEST(ComparablePackedTime, ClampsTimesOutsideThePackedYears) {
    // The third member is the day of the week, which SystemTimeToFileTime ignores, so 0 is fine
    // here. The years lie on both sides of the packed range, 1980 to 2107.
    SYSTEMTIME early{1975, 3, 0, 1, 0, 0, 0, 0}, late{2150, 3, 0, 1, 0, 0, 0, 0};
    FILETIME e, l;
    ASSERT_TRUE(SystemTimeToFileTime(&early, &e));
    ASSERT_TRUE(SystemTimeToFileTime(&late, &l));
    EXPECT_EQ(ComparablePackedTime(e), *PackDosDateTime({1980, 1, 1, 0, 0, 0}));
    // The last value ends in 58 seconds, not 59, because the packed form stores seconds in pairs.
    EXPECT_EQ(ComparablePackedTime(l), *PackDosDateTime({2107, 12, 31, 23, 59, 58}));
}

// Times the packed form cannot hold: beyond the same end of its years they
// are compared exactly; against a time within the years they clamp as before.
TEST(CompareWriteTimes, ExactWhereThePackedFormCannotHoldBoth) {
    // Builds a file time from a date, at noon unless told otherwise, so a row can name just the
    // part that matters to it.
    auto at = [](int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
        SYSTEMTIME t{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day),
                     static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second), 0};
        FILETIME f{};
        EXPECT_TRUE(SystemTimeToFileTime(&t, &f));
        return f;
    };
    struct Case {
        const char* what;
        // Two times from 1975 would both be clamped to the start of 1980 and look equal, hiding a
        // gap of ten days; hence the exact comparison. If only one side is out of range it is
        // clamped: 1975 equals a copy stamped 1980-01-01 00:00:00 but is older than 2020.
        FILETIME source, target;
        // The tolerance and the one-hour window hold for exact comparisons as well: in 1975, 6 s
        // is equal, 8 s is newer, and one hour is equal only with this switch on.
        bool daylight;
        int expected;
    } cases[] = {
        {"1975-05-15 against 1975-05-05", at(1975, 5, 15), at(1975, 5, 5), false, 1},
        {"1975-05-05 against 1975-05-15", at(1975, 5, 5), at(1975, 5, 15), false, -1},
        {"1975, 6 s apart", at(1975, 5, 5, 12, 0, 6), at(1975, 5, 5), false, 0},
        {"1975, 8 s apart", at(1975, 5, 5, 12, 0, 8), at(1975, 5, 5), false, 1},
        {"1975, one hour, daylight on", at(1975, 5, 5, 13), at(1975, 5, 5), true, 0},
        {"1975, one hour, daylight off", at(1975, 5, 5, 13), at(1975, 5, 5), false, 1},
        {"2150 against 2151", at(2150, 1, 1), at(2151, 1, 1), false, -1},
        {"1975 against a copy clamped to 1980", at(1975, 5, 5), at(1980, 1, 1, 0, 0, 0), false, 0},
        {"1975 against 2020", at(1975, 5, 5), at(2020, 1, 1), false, -1},
        {"2020, 8 s apart", at(2020, 6, 1, 10, 0, 18), at(2020, 6, 1, 10, 0, 10), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CompareWriteTimes(c.source, c.target, c.daylight), c.expected);
    }
}

// ---- the decision table over real file pairs ----

enum class Pair { Missing, SourceNewer, TargetNewer, Same, OtherSize, OtherContent };

// The helpers are public because RunTable, a free function, calls them from outside the class.
class CompareTest : public PreviewFixture {
public:
    // Writes the pair f.txt for one case into src\<dir> and dst\<dir>.
    void MakePair(const std::wstring& dir, Pair pair) {
        std::wstring f = dir + L"\\f.txt";
        // The source is the same for all kinds of pair: 100 bytes of 'a', stamped 10:00:20. Only
        // the target varies, and it differs in one property at a time.
        src.WriteFileOfSize(f, 100, 'a');
        src.SetLocalWriteTime(f, 2020, 6, 1, 10, 0, 20);
        // Comes before the early return so that Missing means a missing file in an existing
        // folder. Without the folder, a create-directory line would join the expected ones.
        dst.MakeDir(dir);
        if (pair == Pair::Missing) return;
        int second = 20, size = 100;
        char fill = 'a';
        // Moves the target to 10:00:10. Ten seconds is clearly more than the 6 s tolerance;
        // TargetNewer uses the same distance the other way.
        if (pair == Pair::SourceNewer) second = 10;
        if (pair == Pair::TargetNewer) second = 30;
        if (pair == Pair::OtherSize) size = 101;
        if (pair == Pair::OtherContent) fill = 'b';
        dst.WriteFileOfSize(f, size, fill);
        // The time has to be set after writing, since writing the content stamps the file with the
        // current time.
        dst.SetLocalWriteTime(f, 2020, 6, 1, 10, 0, second);
    }

    // Clears the list first, so the result holds this run only. It passes no exclude mask and
    // leaves out the label lines; tests that need either call CompareDirectoryPair themselves.
    std::vector<std::wstring> Compare(const std::wstring& dir, const std::wstring& mask = L"*.*", int maskIndex = 1) {
        app.todo.Clear();
        CompareDirectoryPair(ctx, src.Path(dir), dst.Path(dir), app.pass.previewTotals, maskIndex, L"", mask);
        return LinesWithoutLabels();
    }
};

// Puts the state letter and a blank in front, the form in which the list lines are read back.
std::wstring Line(wchar_t state, const std::wstring& text) { return std::wstring(1, state) + L" " + text; }

// The warning is a disabled line of its own and stands before the copy line it refers to.
const std::wstring kSizeWarning = L"D #-VVV WARNING: size difference, same date: f.txt";
const std::wstring kContentWarning = L"D #-VVV WARNING: content difference, same date: f.txt";

struct DecisionRow {
    Pair pair;
    const char* what;
    std::vector<std::wstring> expected;
};

// Runs one mode over a set of pairs, each in a new folder case1, case2 and so on. Content
// comparison is on throughout; without it, a pair that differs only in its bytes would look the
// same.
void RunTable(CompareTest& t, CopyMode mode, const std::vector<DecisionRow>& rows) {
    t.app.job.Mode = mode;
    t.app.options.CompareFileContent = true;
    int n = 0;
    for (const DecisionRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::wstring dir = L"case" + std::to_wstring(++n);
        t.MakePair(dir, row.pair);
        EXPECT_EQ(t.Compare(dir), row.expected);
    }
}

// The second character of the code gives the reason for the copy: - for missing, blank for a newer
// source, ^ for size, a quote mark for content. A newer target is left alone. With equal dates but
// different data the copy is only offered, as a disabled line behind a warning.
TEST_F(CompareTest, UpdateDecisions) {
    RunTable(*this, CopyMode::Update,
             {{Pair::Missing, "missing", {Line('E', CopyLine(L"+-", L"f.txt", false))}},
              {Pair::SourceNewer, "source newer", {Line('E', CopyLine(L"+ ", L"f.txt"))}},
              {Pair::TargetNewer, "target newer", {}},
              {Pair::Same, "same", {}},
              {Pair::OtherSize, "other size", {kSizeWarning, Line('D', CopyLine(L"+^", L"f.txt"))}},
              {Pair::OtherContent, "other content", {kContentWarning, Line('D', CopyLine(L"+\"", L"f.txt"))}}});
}

// The target has to follow the source here, so a newer target is overwritten too, with the code
// +*. Differences at the same date give enabled lines without the warning that Update writes.
TEST_F(CompareTest, MirrorDecisions) {
    RunTable(*this, CopyMode::Mirror,
             {{Pair::Missing, "missing", {Line('E', CopyLine(L"+-", L"f.txt", false))}},
              {Pair::SourceNewer, "source newer", {Line('E', CopyLine(L"+ ", L"f.txt"))}},
              {Pair::TargetNewer, "target newer", {Line('E', CopyLine(L"+*", L"f.txt"))}},
              {Pair::Same, "same", {}},
              {Pair::OtherSize, "other size", {Line('E', CopyLine(L"+^", L"f.txt"))}},
              {Pair::OtherContent, "other content", {Line('E', CopyLine(L"+\"", L"f.txt"))}}});
}

// Every pair yields an enabled copy line. At equal times the code is += whatever the size or
// bytes, so those differences are not told apart in this mode.
TEST_F(CompareTest, CopyAllDecisions) {
    RunTable(*this, CopyMode::CopyAll,
             {{Pair::Missing, "missing", {Line('E', CopyLine(L"+-", L"f.txt", false))}},
              {Pair::SourceNewer, "source newer", {Line('E', CopyLine(L"+ ", L"f.txt"))}},
              {Pair::TargetNewer, "target newer", {Line('E', CopyLine(L"+*", L"f.txt"))}},
              {Pair::Same, "same", {Line('E', CopyLine(L"+=", L"f.txt"))}},
              {Pair::OtherSize, "other size", {Line('E', CopyLine(L"+=", L"f.txt"))}},
              {Pair::OtherContent, "other content", {Line('E', CopyLine(L"+=", L"f.txt"))}}});
}

// The decisions match those of Mirror for these pairs; Restore differs in skipping kept versions,
// which has its own test below.
TEST_F(CompareTest, RestoreDecisions) {
    RunTable(*this, CopyMode::Restore,
             {{Pair::Missing, "missing", {Line('E', CopyLine(L"+-", L"f.txt", false))}},
              {Pair::SourceNewer, "source newer", {Line('E', CopyLine(L"+ ", L"f.txt"))}},
              {Pair::TargetNewer, "target newer", {Line('E', CopyLine(L"+*", L"f.txt"))}},
              {Pair::Same, "same", {}},
              {Pair::OtherSize, "other size", {Line('E', CopyLine(L"+^", L"f.txt"))}},
              {Pair::OtherContent, "other content", {Line('E', CopyLine(L"+\"", L"f.txt"))}}});
}

// The line depends on the source alone, so even a target that is newer or identical changes
// nothing. It carries the full path, not just the name as copy lines do.
TEST_F(CompareTest, EraseSourceListsEveryFileOnceAndIgnoresTheTarget) {
    app.job.Mode = CopyMode::EraseSource;
    int n = 0;
    for (Pair pair : {Pair::Missing, Pair::SourceNewer, Pair::TargetNewer, Pair::Same, Pair::OtherSize}) {
        std::wstring dir = L"case" + std::to_wstring(++n);
        SCOPED_TRACE(n);
        MakePair(dir, pair);
        std::wstring path = src.Path(dir + L"\\f.txt");
        EXPECT_EQ(Compare(dir), std::vector<std::wstring>{L"E *!##-erase SOURCE file\t >> " + path});
    }
    // The target folder is not looked at: no create-directory line either.
    src.WriteFile(L"only\\g.txt", "x");
    EXPECT_EQ(Compare(L"only"), std::vector<std::wstring>{L"E *!##-erase SOURCE file\t >> " + src.Path(L"only\\g.txt")});
}

TEST_F(CompareTest, UpdateSwitchesAndMoveLines) {
    struct Switches {
        const char* what;
        // Rows fill these members by position, so their order matters. Size comparison is the one
        // switch that starts as on.
        bool keepOld = false, compareSize = true, newOnly = false, existOnly = false;
        DeleteSourceState del = DeleteSourceState::Off;
    };
    struct Row {
        Switches sw;
        Pair pair;
        std::vector<std::wstring> expected;  // "MOVE" / "SHRED" stand for the move line
    };
    // Placeholders, because the real line contains the path of the case folder, which is known
    // only once the loop has numbered it.
    const std::wstring move = L"MOVE", shred = L"SHRED";
    // An overwrite gets the code +@ instead. That includes a size difference at the same date,
    // which is then enabled and has no warning. A missing file has no old version to keep and
    // stays +-.
    const Switches keepOld{"keep old", true};
    // 100 against 101 bytes at the same time then gives no line, even with content comparison on.
    // Bytes that differ at equal length are still reported.
    const Switches noSize{"no size compare", false, false};
    // The delete line follows an enabled copy, and also stands alone when the target is already
    // newer. It is left out when the files are the same and when the copy is merely offered as
    // disabled, so the source is kept there.
    const Switches moveDel{"move", false, true, false, false, DeleteSourceState::Delete};
    const Switches moveShred{"shred", false, true, false, false, DeleteSourceState::Shred};
    // A file that already exists in the target is passed over completely: no copy, and no deletion
    // of its source. The opposite switch below does the same for missing files.
    const Switches newOnlyMove{"new files only, move", false, true, true, false, DeleteSourceState::Delete};
    const Switches existOnlyMove{"exist files only, move", false, true, false, true, DeleteSourceState::Delete};
    std::vector<Row> rows = {
        {keepOld, Pair::SourceNewer, {Line('E', CopyLine(L"+@", L"f.txt"))}},
        {keepOld, Pair::Missing, {Line('E', CopyLine(L"+-", L"f.txt", false))}},
        {keepOld, Pair::OtherSize, {Line('E', CopyLine(L"+@", L"f.txt"))}},
        {noSize, Pair::OtherSize, {}},
        {noSize, Pair::OtherContent, {kContentWarning, Line('D', CopyLine(L"+\"", L"f.txt"))}},
        {moveDel, Pair::Missing, {Line('E', CopyLine(L"+-", L"f.txt", false)), move}},
        {moveDel, Pair::SourceNewer, {Line('E', CopyLine(L"+ ", L"f.txt")), move}},
        {moveDel, Pair::TargetNewer, {move}},
        {moveDel, Pair::Same, {}},
        {moveDel, Pair::OtherSize, {kSizeWarning, Line('D', CopyLine(L"+^", L"f.txt"))}},
        {moveShred, Pair::SourceNewer, {Line('E', CopyLine(L"+ ", L"f.txt")), shred}},
        {newOnlyMove, Pair::Missing, {Line('E', CopyLine(L"+-", L"f.txt", false)), move}},
        {newOnlyMove, Pair::SourceNewer, {}},
        {newOnlyMove, Pair::OtherSize, {}},
        {existOnlyMove, Pair::Missing, {}},
        {existOnlyMove, Pair::SourceNewer, {Line('E', CopyLine(L"+ ", L"f.txt")), move}},
    };
    app.options.CompareFileContent = true;
    int n = 0;
    for (Row& row : rows) {
        // Uses n + 1 because n is raised only further down; the trace then names the same number
        // as the case folder.
        SCOPED_TRACE(std::string(row.sw.what) + " / case " + std::to_string(n + 1));
        app.job.KeepOldVersion = row.sw.keepOld;
        app.job.CompareFileSize = row.sw.compareSize;
        app.job.NewFilesOnly = row.sw.newOnly;
        app.job.ExistFilesOnly = row.sw.existOnly;
        app.job.DeleteSource = row.sw.del;
        std::wstring dir = L"case" + std::to_wstring(++n);
        MakePair(dir, row.pair);
        std::wstring path = src.Path(dir + L"\\f.txt");
        for (std::wstring& e : row.expected) {
            // Overwrites the placeholder in the row itself, which is why the loop takes rows by
            // non-const reference.
            if (e == move) e = L"E *!## delete SRC (move)\t >> " + path;
            if (e == shred) e = L"E *!## SHREAD SRC (move)\t >> " + path;
        }
        EXPECT_EQ(Compare(dir), row.expected);
    }
}

TEST_F(CompareTest, SkippedLongCopyKeepsItsSource) {
    app.job.Mode = CopyMode::Update;
    app.job.DeleteSource = DeleteSourceState::Delete;
    app.options.SkipLongPaths = true;
    // The name has 254 characters, which a single file name may have, but together with its
    // folders the path goes beyond the usual 260-character limit.
    const std::wstring name = std::wstring(250, L'k') + L".txt";
    src.MakeDir(L"lp");
    dst.MakeDir(L"lp");
    // The extended form is needed to create such a file at all; an ordinary path of this length is
    // normally refused.
    std::wstring path = ExtendedPath(src.Path(L"lp\\" + name));
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    std::vector<std::wstring> lines = Compare(L"lp");
    ASSERT_EQ(lines.size(), 3u);
    // Only the beginning is checked, because the path that follows depends on where the test tree
    // lies.
    EXPECT_TRUE(lines[0].starts_with(L"D #-VVV WARNING: Path too long: "));
    EXPECT_EQ(lines[1], Line('D', CopyLine(L"+-", name, false)));
    // The deletion must be disabled together with the copy. If it stayed enabled, the source would
    // be removed although nothing had been copied.
    EXPECT_EQ(lines[2], L"D *!## delete SRC (move)\t >> " + src.Path(L"lp\\" + name));
}

TEST_F(CompareTest, TimeToleranceOnRealFiles) {
    struct Case {
        const char* what;
        int srcH, srcM, srcS, dstH, dstM, dstS;
        bool daylight;
        const wchar_t* kind;  // CopyAll line kind: "+=" same, "+ " source newer, "+*" target newer
    } cases[] = {
        {"6 s", 10, 0, 16, 10, 0, 10, false, L"+="},
        {"8 s", 10, 0, 18, 10, 0, 10, false, L"+ "},
        {"8 s target newer", 10, 0, 10, 10, 0, 18, false, L"+*"},
        {"10:00:58 against 10:01:00", 10, 0, 58, 10, 1, 0, false, L"+="},
        {"one hour, daylight off", 11, 0, 0, 10, 0, 0, false, L"+ "},
        {"one hour, daylight on", 11, 0, 0, 10, 0, 0, true, L"+="},
        {"one hour 6 s, daylight on", 11, 0, 6, 10, 0, 0, true, L"+ "},
    };
    // This mode writes a line even for equal files, so all three outcomes of the time comparison
    // can be read from the code in the line.
    app.job.Mode = CopyMode::CopyAll;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.options.IgnoreNTFSDaylight = c.daylight;
        std::wstring dir = L"t" + std::to_wstring(++n);
        // Both files hold the same bytes, leaving the time stamps as the only difference.
        src.WriteFile(dir + L"\\f.txt", "same");
        dst.WriteFile(dir + L"\\f.txt", "same");
        src.SetLocalWriteTime(dir + L"\\f.txt", 2021, 3, 4, c.srcH, c.srcM, c.srcS);
        dst.SetLocalWriteTime(dir + L"\\f.txt", 2021, 3, 4, c.dstH, c.dstM, c.dstS);
        EXPECT_EQ(Compare(dir), std::vector<std::wstring>{Line('E', CopyLine(c.kind, L"f.txt"))});
    }
}

TEST_F(CompareTest, ProtectedTargetGetsAWarningOnlyWhenOverwritten) {
    app.job.Mode = CopyMode::Update;
    MakePair(L"a", Pair::SourceNewer);
    dst.SetAttributes(L"a\\f.txt", FILE_ATTRIBUTE_READONLY);
    // The warning goes before the copy line and names the full target path; the copy itself
    // remains enabled.
    EXPECT_EQ(Compare(L"a"), (std::vector<std::wstring>{
                                 L"D #-VVV WARNING: Overwrite R.ONLY/SYS/HIDDEN: " + dst.Path(L"a\\f.txt"),
                                 Line('E', CopyLine(L"+ ", L"f.txt"))}));
    // A newer target is not overwritten in this mode, so its read-only attribute is of no interest
    // and the list stays empty.
    MakePair(L"b", Pair::TargetNewer);
    dst.SetAttributes(L"b\\f.txt", FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Compare(L"b"), std::vector<std::wstring>{});
    // An excluded file is left alone and draws no warning.
    MakePair(L"c", Pair::SourceNewer);
    dst.SetAttributes(L"c\\f.txt", FILE_ATTRIBUTE_READONLY);
    app.todo.Clear();
    // Called directly because the helper passes no exclude mask. The upper-case mask matches
    // f.txt, so it works regardless of letter case, and the count shows that not even a label line
    // is left.
    CompareDirectoryPair(ctx, src.Path(L"c"), dst.Path(L"c"), app.pass.previewTotals, 1, L"*.TXT", L"*.*");
    EXPECT_EQ(app.todo.Count(), 0);
}

TEST_F(CompareTest, TargetLookupIgnoresLetterCase) {
    app.job.Mode = CopyMode::Update;
    // Size, content and time agree, so the only thing that could produce a line is a failed
    // lookup, which would report the file as missing. The umlauts extend the check beyond ASCII
    // letters.
    src.WriteFile(L"d\\Report ÄÖ.TXT", "1234");
    dst.WriteFile(L"d\\report äö.txt", "1234");
    src.SetLocalWriteTime(L"d\\Report ÄÖ.TXT", 2020, 1, 1, 8, 0, 0);
    dst.SetLocalWriteTime(L"d\\report äö.txt", 2020, 1, 1, 8, 0, 0);
    EXPECT_EQ(Compare(L"d"), std::vector<std::wstring>{});
}

TEST_F(CompareTest, ContentComparisonErrorsAndWaitWindow) {
    app.job.Mode = CopyMode::Mirror;
    app.options.CompareFileContent = true;
    // Large equal-time pair with other contents: wait window, then the line.
    src.WriteFileOfSize(L"big\\f.bin", 4000001, 'a');
    // One byte above the limit for showing the wait window. Equal times and sizes make sure the
    // decision falls to the content.
    dst.WriteFileOfSize(L"big\\f.bin", 4000001, 'b');
    src.SetLocalWriteTime(L"big\\f.bin", 2020, 1, 1, 8, 0, 0);
    dst.SetLocalWriteTime(L"big\\f.bin", 2020, 1, 1, 8, 0, 0);
    EXPECT_EQ(Compare(L"big"), std::vector<std::wstring>{Line('E', CopyLine(L"+\"", L"f.bin"))});
    EXPECT_EQ(host.waitTexts, std::vector<std::wstring>{L"Compare: f.bin"});
    // The window must be closed again once the comparison is over.
    EXPECT_EQ(host.waitOpen, 0);
    // Exactly 4,000,000 bytes: no wait window.
    src.WriteFileOfSize(L"edge\\f.bin", 4000000, 'a');
    dst.WriteFileOfSize(L"edge\\f.bin", 4000000, 'a');
    src.SetLocalWriteTime(L"edge\\f.bin", 2020, 1, 1, 8, 0, 0);
    dst.SetLocalWriteTime(L"edge\\f.bin", 2020, 1, 1, 8, 0, 0);
    EXPECT_EQ(Compare(L"edge"), std::vector<std::wstring>{});
    // The count is still 1 from the larger pair, so no second window was opened at exactly the
    // limit.
    EXPECT_EQ(host.waitTexts.size(), 1u);

    // A target that cannot be read: an error line, no copy line.
    MakePair(L"locked", Pair::Same);
    // A share mode of 0 makes further attempts to open the file fail while this handle is held.
    // The two files are identical, so the error line can come only from the failed read.
    HANDLE h = CreateFileW(dst.Path(L"locked\\f.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Compare(L"locked"), std::vector<std::wstring>{L"D #-VVV ERROR compare content: " +
                                                            dst.Path(L"locked\\f.txt")});
    CloseHandle(h);

    // Empty files and the reverse pass are never read.
    src.WriteFile(L"empty\\e.txt", "");
    dst.WriteFile(L"empty\\e.txt", "");
    src.SetLocalWriteTime(L"empty\\e.txt", 2020, 1, 1, 8, 0, 0);
    dst.SetLocalWriteTime(L"empty\\e.txt", 2020, 1, 1, 8, 0, 0);
    EXPECT_EQ(Compare(L"empty"), std::vector<std::wstring>{});
    MakePair(L"rev", Pair::OtherContent);
    // The same kind of pair gives an enabled copy line in a normal Mirror run; with this flag set
    // the differing bytes go unreported.
    app.pass.ReverseFlag = true;
    EXPECT_EQ(Compare(L"rev"), std::vector<std::wstring>{});
    app.pass.ReverseFlag = false;
}

TEST_F(CompareTest, RestoreSkipsKeptVersions) {
    app.job.Mode = CopyMode::Restore;
    // A name with the marker behind some other text counts as a kept version and is skipped. In
    // the next file the marker opens the name, and that one is treated as an ordinary file.
    src.WriteFile(L"r\\report@bak@2020.doc", "x");
    src.WriteFile(L"r\\@bak@.txt", "x");
    dst.MakeDir(L"r");
    EXPECT_EQ(Compare(L"r"), std::vector<std::wstring>{Line('E', CopyLine(L"+-", L"@bak@.txt", false))});
}

TEST_F(CompareTest, ReversePassUsesItsSeparatorAndLabel) {
    app.job.Mode = CopyMode::Update;
    // In this pass the label starts with =| instead of =[, and the create-directory and copy lines
    // use >>> as separator. The label keeps the normal one.
    app.pass.ReverseFlag = true;
    src.WriteFile(L"x\\n.txt", "x");
    app.todo.Clear();
    CompareDirectoryPair(ctx, src.Path(L"x"), dst.Path(L"x"), app.pass.previewTotals, 1, L"", L"*.*");
    // Reads the list with its labels, unlike most tests here, because the label is part of what is
    // checked. The target folder does not exist, hence the create-directory line.
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{
                           L"E =|" + src.Path(L"x") + L"\t >> " + dst.Path(L"x"),
                           L"E [-" + src.Path(L"x") + L"\t >>>" + dst.Path(L"x"),
                           L"E +-n.txt\t >>>",
                       }));
}

// ---- mirror deletions ----

TEST_F(CompareTest, MirrorDeletesSurplusFilesPerMaskAndDirectoriesOnceOnly) {
    app.job.Mode = CopyMode::Mirror;
    app.options.DelNonEmptyDirsMirror = true;
    // Present on both sides with the same time, so it must appear neither as a copy nor as a
    // deletion.
    src.WriteFile(L"m\\keep.doc", "x");
    dst.WriteFile(L"m\\keep.doc", "x");
    src.SetLocalWriteTime(L"m\\keep.doc", 2020, 1, 1, 8, 0, 0);
    dst.SetLocalWriteTime(L"m\\keep.doc", 2020, 1, 1, 8, 0, 0);
    dst.WriteFile(L"m\\old.doc", "x");
    dst.WriteFile(L"m\\old.txt", "x");
    dst.WriteFile(L"m\\old.tmp", "x");
    dst.MakeDir(L"m\\EmptyDir");
    dst.WriteFile(L"m\\Full\\inner.txt", "x");

    // Excluded files are protected from deletion too: old.tmp is surplus in the target but must
    // not be listed under any of the masks below.
    std::wstring excl = L"*.TMP";
    app.todo.Clear();
    // Under this mask just old.doc is surplus, while directories are listed whatever the mask.
    // Full holds a file the mask does not cover, so its line is disabled in spite of the option;
    // the empty directory's line is enabled.
    CompareDirectoryPair(ctx, src.Path(L"m"), dst.Path(L"m"), app.pass.previewTotals, 1, excl, L"*.doc");
    std::vector<std::wstring> first = LinesWithoutLabels();
    // Sorted so that the check does not depend on the order in which files and directories are
    // listed.
    std::sort(first.begin(), first.end());
    std::wstring full = dst.Path(L"m\\Full"), empty = dst.Path(L"m\\EmptyDir");
    EXPECT_EQ(first, (std::vector<std::wstring>{
                         L"D #-VVV WARNING: surplus DIR not empty: " + full,
                         L"D $ ## delete DIRECTORY\t >> " + full,  // mask *.doc: stays disabled
                         L"E $ ## delete DIRECTORY\t >> " + empty,
                         L"E * ## delete file\t >> old.doc",
                     }));

    app.todo.Clear();
    // With mask index 2 the surplus directories are not listed again; they were handled with the
    // first mask, and repeating them would put the same deletion in the list twice.
    CompareDirectoryPair(ctx, src.Path(L"m"), dst.Path(L"m"), app.pass.previewTotals, 2, excl, L"*.txt");
    EXPECT_EQ(LinesWithoutLabels(), std::vector<std::wstring>{L"E * ## delete file\t >> old.txt"});

    // Mask *.* with the option on: the non-empty directory's line is enabled;
    // with the option off it is not.
    for (bool option : {true, false}) {
        SCOPED_TRACE(option);
        app.options.DelNonEmptyDirsMirror = option;
        app.todo.Clear();
        CompareDirectoryPair(ctx, src.Path(L"m"), dst.Path(L"m"), app.pass.previewTotals, 1, excl, L"*.*");
        EXPECT_TRUE(HasLine(std::wstring(option ? L"E" : L"D") + L" $ ## delete DIRECTORY\t >> " + full));
        EXPECT_FALSE(HasLine(L"E * ## delete file\t >> old.tmp"));
    }
}

TEST_F(CompareTest, MirrorWarnsBeforeDeletingAProtectedDirectory) {
    app.job.Mode = CopyMode::Mirror;
    app.options.CopySysHidden = true;
    src.MakeDir(L"p");
    dst.MakeDir(L"p\\Locked");
    dst.SetAttributes(L"p\\Locked", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    std::wstring locked = dst.Path(L"p\\Locked");
    // The warning comes first and is disabled, while the deletion stays enabled. The directory is
    // empty, so the warning about surplus content does not appear.
    EXPECT_EQ(Compare(L"p"), (std::vector<std::wstring>{
                                 L"D #-VVV WARNING: Delete R.ONLY/SYS/HIDDEN DIR: " + locked,
                                 L"E $ ## delete DIRECTORY\t >> " + locked,
                             }));
    dst.SetAttributes(L"p\\Locked", FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(CompareTest, MirrorKeepsTargetFilesThatTheSourceHoldsHiddenOrInOtherCase) {
    app.job.Mode = CopyMode::Mirror;
    src.WriteFile(L"h\\Secret.txt", "x");
    // The hidden source file gets no copy line here, yet it still counts as present. The target
    // file, whose name differs only in case, is therefore not surplus and is not deleted.
    src.SetAttributes(L"h\\Secret.txt", FILE_ATTRIBUTE_HIDDEN);
    dst.WriteFile(L"h\\SECRET.TXT", "x");
    EXPECT_EQ(Compare(L"h"), std::vector<std::wstring>{});
}

// The source folder is never created. A missing source must not be treated like an empty one,
// since everything in the target would then look surplus and be listed for deletion.
TEST_F(CompareTest, MirrorWithoutASourceFolderDeletesNothing) {
    app.job.Mode = CopyMode::Mirror;
    dst.WriteFile(L"gone\\precious.txt", "x");
    dst.MakeDir(L"gone\\Sub");
    EXPECT_EQ(Compare(L"gone"), std::vector<std::wstring>{});
}

// ---- the pending create-directory line ----

TEST_F(CompareTest, EmptyMissingDirectoryFollowsTheOption) {
    struct Case {
        CopyMode mode;
        // In Update the option decides whether the line is disabled, enabled or absent, and if it
        // is absent the label goes as well. Mirror enables the line even where the option asks for
        // a disabled one.
        EmptyDirs makeEmptyDirs;
        // The directory line belongs to the first mask. With index 2 only the label is left, even
        // though the option would enable the line.
        int maskIndex;
        std::vector<std::wstring> expected;  // "LABEL" / "DIR" stand for the two lines
    } cases[] = {
        {CopyMode::Update, EmptyDirs::ListedDisabled, 1, {L"LABEL", L"D DIR"}},
        {CopyMode::Update, EmptyDirs::ListedEnabled, 1, {L"LABEL", L"E DIR"}},
        {CopyMode::Update, EmptyDirs::NotListed, 1, {}},
        {CopyMode::Mirror, EmptyDirs::ListedDisabled, 1, {L"LABEL", L"E DIR"}},
        {CopyMode::Update, EmptyDirs::ListedEnabled, 2, {L"LABEL"}},
    };
    src.MakeDir(L"e");
    std::wstring label = L"E =[" + src.Path(L"e") + L"\t >> " + dst.Path(L"e");
    std::wstring dir = L"[-" + src.Path(L"e") + L"\t >> " + dst.Path(L"e");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++n);
        app.job.Mode = c.mode;
        app.options.MakeEmptyDirs = c.makeEmptyDirs;
        app.todo.Clear();
        CompareDirectoryPair(ctx, src.Path(L"e"), dst.Path(L"e"), app.pass.previewTotals, c.maskIndex, L"", L"*.*");
        std::vector<std::wstring> expected;
        for (const std::wstring& e : c.expected) {
            // Swaps the short names for the real lines. For DIR the first two characters, state
            // letter and blank, are kept and the directory text is added.
            if (e == L"LABEL") expected.push_back(label);
            else expected.push_back(e.substr(0, 2) + dir);
        }
        EXPECT_EQ(Lines(), expected);
    }
    // A copy line keeps the directory line whatever the option says.
    src.WriteFile(L"e\\f.txt", "x");
    app.job.Mode = CopyMode::Update;
    // The file needs its folder to exist, so the directory line stays and is enabled although this
    // setting drops it for an empty folder.
    app.options.MakeEmptyDirs = EmptyDirs::NotListed;
    app.todo.Clear();
    CompareDirectoryPair(ctx, src.Path(L"e"), dst.Path(L"e"), app.pass.previewTotals, 1, L"", L"*.*");
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{label, L"E " + dir, L"E " + CopyLine(L"+-", L"f.txt", false)}));
}

TEST_F(CompareTest, BreakStopsBeforeTheNextSourceFile) {
    app.job.Mode = CopyMode::Update;
    src.WriteFile(L"b\\1.txt", "x");
    src.WriteFile(L"b\\2.txt", "x");
    // With the target folder in place no create-directory line is due, so an empty list can only
    // mean that neither file was reached.
    dst.MakeDir(L"b");
    // Set before the run starts. Without it Update would list both files as missing; the flag is
    // seen before the first of them is handled.
    app.flags.BreakFlag = true;
    EXPECT_EQ(Compare(L"b"), std::vector<std::wstring>{});
}

}  // namespace
