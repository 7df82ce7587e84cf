/*
 * Runs whole previews on real folder trees and checks what they leave behind: the to-do list, the
 * two status texts, the prompts, the totals and the flags. A test usually sets up job, options and
 * flags in the shared app state, queues answers in the scripted host, calls Manual() or Batch(),
 * and reads the result back through the fixture's rendered lines. State carries over from one run
 * to the next inside a test, so a test with several runs has to reset prompts, break flag and
 * settings itself. The list matters most here: a manual preview starts it over, while a batch
 * preview appends to it.
 */
#include "preview/preview_run.h"

#include <algorithm>
#include <deque>

#include "preview/batch_line_builder.h"
#include "preview_fixture.h"
#include "system/date_time.h"
#include "system/special_folders.h"
#include "state/clear_list.h"

namespace {

// Adds a ready-made job to the common fixture. Manual previews are steered through the pane
// folders and batch previews through the folders in the job, so a test has to change the pair that
// belongs to the origin it runs.
class PreviewRunTest : public PreviewFixture {
public:
    // Both folder pairs are filled so that a test can start either origin at once. The date range
    // is only stored here, the filter stays as it was; a test that turns the filter on may rely on
    // these ends and override just one.
    PreviewRunTest() {
        app.display.leftPaneFolder = src.Root();
        app.display.rightPaneFolder = dst.Root();
        app.job.SourceDir = src.Root();
        app.job.TargetDir = dst.Root();
        app.job.DateFrom = L"1/1/2020";
        app.job.DateTo = L"12/31/2020";
    }

    // The run a person starts at the window: old lines, totals and a left-over break are dropped
    // first.
    void Manual() { RunPreview(app, host, Origin::ManualPage); }
    void Batch() { RunPreview(app, host, Origin::Program); }

    // Comparing the whole returned vector checks number, order and wording of the questions in one
    // go; error boxes are kept apart in Errors().
    std::vector<std::wstring> Questions() const { return host.PromptTexts(ScriptedHost::Prompt::Question); }
    std::vector<std::wstring> Errors() const { return host.PromptTexts(ScriptedHost::Prompt::Error); }
};

TEST_F(PreviewRunTest, ManualPreviewListsAndSummarises) {
    src.WriteFileOfSize(L"a.txt", 1500);
    src.WriteFileOfSize(L"Sub\\b.txt", 2000);
    // From here on, remains of an earlier job are planted; each one would show up in the checks
    // below if the manual run did not start afresh.
    app.todo.Add(L"left over from before");
    app.report.lines.push_back(L"old report");
    app.flags.BreakFlag = true;  // a break of the previous job is forgotten
    // Were the totals carried on, the two copies would make 9 instead of the 2 expected below.
    app.pass.previewTotals.CopyCount = 7;

    const ULONGLONG started = GetTickCount64();
    Manual();
    const ULONGLONG took = GetTickCount64() - started;

    std::vector<std::wstring> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with(L"D # == Update - ")) << testing::PrintToString(lines.front());
    // Neither file exists in the target, so the right side after the separator stays blank: the
    // rendered line is "E +-a.txt", a tab and " >> ".
    EXPECT_TRUE(HasLine(L"E " + CopyLine(L"+-", L"a.txt", false)));
    // The line carries the bare name although the file lies in Sub; the folder itself is not part
    // of a copy line.
    EXPECT_TRUE(HasLine(L"E " + CopyLine(L"+-", L"b.txt", false)));
    EXPECT_FALSE(HasLine(L"D left over from before"));
    EXPECT_EQ(app.pass.previewTotals.CopyCount, 2);
    // The bytes are 1500 + 2000, written with a thousands separator. The line count is taken from
    // the list because headers and labels count too.
    EXPECT_EQ(host.status[0], std::to_wstring(app.todo.Count()) + L"  Lines, Copy: 2,  Bytes: 3,500, Now [Execute]");
    // The time the preview took, in whole seconds: at most what the test saw.
    std::vector<std::wstring> possible;
    // The run's own time cannot be more than what was measured around it, but it may be less, so
    // every whole second up to that is accepted: with 2300 ms measured, the texts for 0, 1 and 2
    // seconds.
    for (ULONGLONG ms = 0; ms <= took; ms += 1000) possible.push_back(L"# LIST done!  Time: " + ElapsedClockText(ms));
    EXPECT_NE(std::find(possible.begin(), possible.end(), host.status[1]), possible.end()) << host.status[1];
    EXPECT_EQ(host.LastColour(), PanelColour::Listed);
    EXPECT_FALSE(app.flags.BusyFlag);
    EXPECT_FALSE(app.flags.BreakFlag);
    EXPECT_EQ(app.job.OldVersionStamp, L'@');
}

TEST_F(PreviewRunTest, ABusyProgramAsksAndRefusesASecondManualPreview) {
    struct Case {
        int answer;
        bool breaks;  // No breaks the running job off
    } cases[] = {{kAnswerYes, false}, {kAnswerNo, true}};
    // Yes leaves the running job alone, No breaks it off and clears the busy flag. In both cases
    // the new preview is refused, so the answer decides only about the job already running.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        src.WriteFile(L"a.txt", "x");
        app.todo.Clear();
        // No job really runs; the flag alone makes the program count as busy. It is set again in
        // each round because the answer No clears it.
        app.flags.BusyFlag = true;
        app.flags.BreakFlag = false;
        app.todo.Add(L"list of the running job");
        host.prompts.clear();
        host.answers = {c.answer};
        Manual();
        // The list belongs to the running job and must come through untouched, even though a.txt
        // would give a new preview something to list.
        EXPECT_EQ(Lines(), std::vector<std::wstring>{L"D list of the running job"});
        ASSERT_EQ(host.prompts.size(), 1u);
        EXPECT_EQ(host.prompts[0].style, kStyleYesNoExclamation);
        EXPECT_TRUE(host.prompts[0].text.starts_with(L"Fendra is busy !"));
        EXPECT_EQ(app.flags.BreakFlag, c.breaks);
        EXPECT_EQ(app.flags.BusyFlag, !c.breaks);
    }
}

TEST_F(PreviewRunTest, BatchPreviewAppendsAndKeepsTheRunningTotals) {
    src.WriteFileOfSize(L"a.txt", 10);
    app.todo.Add(L"# earlier line of the pass");
    // Start values that differ from zero show the adding up: 3 + 1 copies and 300 + 10 bytes.
    app.pass.previewTotals = {3, 300};
    // The second status text with the elapsed time belongs to the manual preview; a batch run must
    // leave it as it is.
    host.status[1] = L"untouched";
    Batch();
    EXPECT_EQ(app.todo.Get(0), L"# earlier line of the pass");
    EXPECT_TRUE(app.todo.Get(1).starts_with(L"# == Update - "));
    EXPECT_EQ(app.pass.previewTotals.CopyCount, 4);
    EXPECT_EQ(app.pass.previewTotals.ByteTotal, 310);
    EXPECT_EQ(host.status[1], L"untouched");
    EXPECT_EQ(host.status[0], std::to_wstring(app.todo.Count()) + L"  Lines, Copy: 4,  Bytes: 310, Now [Execute]");
}

TEST_F(PreviewRunTest, ExcludingAllFilesIsCanceled) {
    src.WriteFile(L"a.bak", "x");
    src.WriteFile(L"b.txt", "x");
    app.job.ExcludeFileMasks = L"*.BAK,*.*";
    Batch();
    EXPECT_EQ(app.job.ExcludeFileMasks, L"");
    ASSERT_GE(app.todo.Count(), 2);
    EXPECT_EQ(Render(app.todo, 1), L"D #-WARNING: Canceled Exclude all files *.*");
    // a.bak is listed although *.BAK stood in the field as well: the whole mask list is given up,
    // not just the *.* in it.
    EXPECT_TRUE(HasLine(L"E " + CopyLine(L"+-", L"a.bak", false)));
}

TEST_F(PreviewRunTest, BadDatesAndSizesStopWithTheirMessage) {
    // Set in the tests that provoke error boxes.
    host.messagesExpected = true;
    struct Case {
        const char* what;
        bool dateFilter;
        const wchar_t *dateFrom, *dateTo;
        bool sizeFilter;
        const wchar_t *sizeFrom, *sizeTo;
        const wchar_t* message;
    } cases[] = {
        {"not a date", true, L"someday", L"12/31/2020", false, L"0", L"0", L"Bad date given"},
        {"bad to-date", true, L"1/1/2020", L"13/45/2020", false, L"0", L"0", L"Bad date given"},
        {"day-first date", true, L"31.12.2020", L"12/31/2020", false, L"0", L"0", L"Bad date given"},
        {"empty size to-field", false, L"", L"", true, L"10", L"", L"Bad number given"},
        {"size with a unit", false, L"", L"", true, L"10kb", L"20", L"Bad number given"},
    };
    // A file that would be listed if the walk still ran; the count of 1 below therefore proves
    // that the run stopped after the header.
    src.WriteFile(L"a.txt", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.prompts.clear();
        app.todo.Clear();
        // The failing run before this one left the break flag set and its filter switched off, so
        // flag and filters are set anew for each case; otherwise the checks below could pass on
        // old values.
        app.flags.BreakFlag = false;
        app.job.DateFilter = c.dateFilter;
        app.job.DateFrom = c.dateFrom;
        app.job.DateTo = c.dateTo;
        app.job.SizeFilter = c.sizeFilter;
        app.job.SizeFromKB = c.sizeFrom;
        app.job.SizeToKB = c.sizeTo;
        Manual();
        // Exactly one message: the run stops at the first bad field and does not go on to complain
        // about others.
        EXPECT_EQ(Errors(), std::vector<std::wstring>{c.message});
        EXPECT_EQ(app.todo.Count(), 1);  // the header only
        EXPECT_TRUE(app.flags.BreakFlag);
        EXPECT_FALSE(app.flags.BusyFlag);
        EXPECT_FALSE(app.job.DateFilter);
        EXPECT_FALSE(app.job.SizeFilter);
    }
}

TEST_F(PreviewRunTest, DateAndSizeFiltersSelectFiles) {
    src.WriteFileOfSize(L"in.txt", 15 * 1024);
    // The last day counts in full: 23:59 on the end date is still in, midnight of the next day is
    // out. The end date itself comes from the fixture's constructor.
    src.SetLocalWriteTime(L"in.txt", 2020, 12, 31, 23, 59, 0);
    src.WriteFileOfSize(L"late.txt", 15 * 1024);
    src.SetLocalWriteTime(L"late.txt", 2021, 1, 1, 0, 0, 0);
    // Its date fits, so the size alone keeps it out: 20 * 1024 bytes is exactly the upper limit of
    // 20 KB, and that limit is not included.
    src.WriteFileOfSize(L"big.txt", 20 * 1024);
    src.SetLocalWriteTime(L"big.txt", 2020, 6, 1, 12, 0, 0);
    app.job.DateFilter = true;
    // Blanks around the date are accepted.
    app.job.DateFrom = L" 1/1/2020 ";
    app.job.SizeFilter = true;
    app.job.SizeFromKB = L"10";
    app.job.SizeToKB = L"20";
    Manual();
    EXPECT_TRUE(HasLine(L"E " + CopyLine(L"+-", L"in.txt", false)));
    EXPECT_FALSE(HasLine(L"E " + CopyLine(L"+-", L"late.txt", false)));
    EXPECT_FALSE(HasLine(L"E " + CopyLine(L"+-", L"big.txt", false)));
}

TEST_F(PreviewRunTest, MirrorWarnsWhenTheLastFoldersDiffer) {
    // The names compared are the last folders only: Work against Backup differs, Work against WORK
    // counts as equal because case is ignored.
    TestTree work(src.Path(L"Work")), backup(dst.Path(L"Backup")), sameName(dst.Path(L"WORK"));
    app.job.Mode = CopyMode::Mirror;
    const std::wstring warning = L"D #-WARNING: MIRRORING WILL DELETE SURPLUS TARGET DIRS AND FILES!";
    app.display.leftPaneFolder = work.Root();
    app.display.rightPaneFolder = backup.Root();
    Manual();
    EXPECT_TRUE(HasLine(warning));
    app.display.rightPaneFolder = sameName.Root();
    // No clearing of the list is needed in between; the manual run starts it over, so a warning
    // found now could not stem from the first run.
    Manual();
    EXPECT_FALSE(HasLine(warning));
    EXPECT_TRUE(Questions().empty());
}

// What Execute will remove is counted with the copies, so that it is seen
// before Execute: surplus files and folders of a mirror, erased sources.
TEST_F(PreviewRunTest, TheSummaryCountsDeletionsToo) {
    // The mirror finds old1.txt, old2.txt and the folder gone with old3.txt in it surplus and
    // counts 3, not 4: the folder and its one file make a single deletion. With nothing to delete,
    // as in Update, the Delete part is left out of the text altogether.
    struct Case {
        CopyMode mode;
        const wchar_t* summary;  // after the line count
    } cases[] = {
        {CopyMode::Mirror, L"  Lines, Copy: 1,  Delete: 3,  Bytes: 10, Now [Execute]"},
        {CopyMode::Update, L"  Lines, Copy: 1,  Bytes: 10, Now [Execute]"},
        {CopyMode::EraseSource, L"  Lines, Copy: 0,  Delete: 1,  Bytes: 0, Now [Execute]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Both trees are emptied and rebuilt so that each mode meets the same files and the counts
        // can be compared.
        RemoveTreeForTesting(src.Root());
        RemoveTreeForTesting(dst.Root());
        src.WriteFileOfSize(L"new.txt", 10);
        dst.WriteFile(L"old1.txt", "x");
        dst.WriteFile(L"old2.txt", "x");
        dst.WriteFile(L"gone\\old3.txt", "x");
        app.job.Mode = c.mode;
        host.answers = {kAnswerOk};  // the source data loss question of an erase
        Manual();
        EXPECT_EQ(host.status[0], std::to_wstring(app.todo.Count()) + c.summary) << testing::PrintToString(Lines());
    }
}

TEST_F(PreviewRunTest, MirrorOntoADriveRootAsksUnlessQuiet) {
    src.WriteFile(L"a.txt", "x");
    app.job.Mode = CopyMode::Mirror;
    app.display.rightPaneFolder = L"T:\\";
    host.answers = {kAnswerCancel};
    Manual();
    EXPECT_EQ(Questions(), std::vector<std::wstring>{L"MIRRORING WILL DELETE SURPLUS TARGET DIRS AND FILES IN: \r\n\r\nT:\\"});
    EXPECT_EQ(host.prompts.back().style, kStyleOkCancelQuestion);
    EXPECT_FALSE(HasLine(L"E " + CopyLine(L"+-", L"a.txt", false)));  // cancelled: no walk

    host.prompts.clear();
    // Quiet level 1 is enough to drop this question, and the mirror then goes ahead as if it had
    // been confirmed. The question about lost source data is different and comes even at level 2.
    app.flags.QuietLevel = 1;
    Manual();
    EXPECT_TRUE(Questions().empty());
    EXPECT_TRUE(HasLine(L"E " + CopyLine(L"+-", L"a.txt", false)));
}

TEST_F(PreviewRunTest, SourceDataLossIsAskedWhateverTheQuietLevel) {
    src.WriteFile(L"a.txt", "x");
    app.flags.QuietLevel = 2;
    app.job.DeleteSource = DeleteSourceState::Delete;
    host.answers = {kAnswerCancel};
    Batch();
    EXPECT_EQ(Questions(), std::vector<std::wstring>{L"WARNING: Source data will be lost ?\r\n\r\n" + src.Root()});
    EXPECT_EQ(host.prompts.back().style, kStyleOkCancelExclamation);
    // Cancel also switches the deletion off in the job, which is why the second run below has to
    // set it again.
    EXPECT_EQ(app.job.DeleteSource, DeleteSourceState::Off);
    EXPECT_EQ(app.todo.Count(), 1);

    // OK: the move is listed.
    host.prompts.clear();
    app.todo.Clear();
    app.job.DeleteSource = DeleteSourceState::Delete;
    host.answers = {kAnswerOk};
    Batch();
    // The deletion is a line of its own with the full source path on the right, separate from the
    // copy line of the file.
    EXPECT_TRUE(HasLine(L"E *!## delete SRC (move)\t >> " + src.Path(L"a.txt")));

    // An empty source: nothing to lose, nothing to do, no question.
    TestTree empty(src.Path(L"Empty"));
    // With no files in the source the deletion is switched off without asking, and only the header
    // is listed.
    app.job.SourceDir = empty.Root();
    app.job.DeleteSource = DeleteSourceState::Delete;
    host.prompts.clear();
    app.todo.Clear();
    Batch();
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(app.job.DeleteSource, DeleteSourceState::Off);
    EXPECT_EQ(app.todo.Count(), 1);
}

TEST_F(PreviewRunTest, ErasingADriveRootAsksTwice) {
    TestTree onDrive(L"T:\\erase-root-test");
    // The drive needs at least one file, since an empty source raises no question about lost data.
    // The test relies on a writable T: drive.
    onDrive.WriteFile(L"x.txt", "x");
    app.job.Mode = CopyMode::EraseSource;
    app.job.SourceDir = L"T:\\";
    // Answers are used up in the order of the questions: OK passes the one about lost data, Cancel
    // stops at the one about the root.
    host.answers = {kAnswerOk, kAnswerCancel};
    Batch();
    EXPECT_EQ(Questions(), (std::vector<std::wstring>{L"WARNING: Source data will be lost ?\r\n\r\nT:\\",
                                                      L"WARNING: ERASE SOURCE <ROOT> FILES ?\r\n\r\nT:\\"}));
    EXPECT_EQ(app.todo.Count(), 1);
}

// A danger question goes ahead only on OK: not on the 0 of a box that could
// not be shown, nor on any other answer.
TEST_F(PreviewRunTest, DangerQuestionsGoAheadOnlyOnOk) {
    TestTree onDrive(L"T:\\danger-question-test");
    onDrive.WriteFile(L"x.txt", "x");
    src.WriteFile(L"a.txt", "x");
    struct Case {
        const char* question;
        CopyMode mode;
        std::wstring source, target;
        DeleteSourceState deleteSource;
        // Erasing a root asks about the lost data first, so its cases need one OK here to reach
        // the question under test.
        std::deque<int> answersBefore;  // questions answered OK before the one tested
    };
    const Case cases[] = {
        {"Windows folder", CopyMode::Update, WindowsFolder() + L"\\Fonts", dst.Root(), DeleteSourceState::Off, {}},
        {"source data lost", CopyMode::Update, src.Root(), dst.Root(), DeleteSourceState::Delete, {}},
        {"erase a drive root", CopyMode::EraseSource, L"T:\\", dst.Root(), DeleteSourceState::Off, {kAnswerOk}},
        {"mirror onto a drive root", CopyMode::Mirror, src.Root(), L"T:\\", DeleteSourceState::Off, {}},
        // A root in the long form is as much a root.
        {"erase a long-form drive root", CopyMode::EraseSource, L"\\\\?\\T:\\", dst.Root(), DeleteSourceState::Off,
         {kAnswerOk}},
        {"mirror onto a long-form drive root", CopyMode::Mirror, src.Root(), L"\\\\?\\T:\\", DeleteSourceState::Off, {}},
    };
    for (const Case& c : cases) {
        // The casts give the braces one common type, so that the loop can deduce it.
        for (int answer : {static_cast<int>(kAnswerNone), static_cast<int>(kAnswerAbort), static_cast<int>(kAnswerNo)}) {
            SCOPED_TRACE(testing::Message() << c.question << ", answer " << answer);
            app.todo.Clear();
            app.flags.BreakFlag = false;
            app.job.Mode = c.mode;
            app.job.SourceDir = c.source;
            app.job.TargetDir = c.target;
            // Set again in every round, because a refused run may have switched it off, and then
            // the question would not come at all.
            app.job.DeleteSource = c.deleteSource;
            host.prompts.clear();
            host.answers = c.answersBefore;
            host.answers.push_back(answer);
            Batch();
            // The run must end at the question under test: 0 + 1 questions for most cases, 1 + 1
            // for erasing a root. A further question would mean that the answer had been taken for
            // an OK.
            EXPECT_EQ(Questions().size(), c.answersBefore.size() + 1);
            // Header and notes may be listed, they are disabled; an enabled line is one that
            // Execute would carry out.
            for (const std::wstring& line : Lines()) EXPECT_FALSE(line.starts_with(L"E ")) << testing::PrintToString(line);
        }
    }
}

TEST_F(PreviewRunTest, WindowsFolderIsDangerousUnlessQuiet) {
    app.job.SourceDir = WindowsFolder() + L"\\Fonts";
    host.answers = {kAnswerCancel};
    Batch();
    EXPECT_EQ(Questions(), std::vector<std::wstring>{L"DANGER -Process Windows directory ?"});
    EXPECT_EQ(host.prompts.back().style, kStyleOkCancelStop);
    EXPECT_EQ(app.todo.Count(), 1);

    host.prompts.clear();
    app.flags.QuietLevel = 1;
    app.job.SourceDir = src.Root();
    // This time the Windows folder is on the target side, and quiet level 1 suppresses the
    // question there.
    app.job.TargetDir = WindowsFolder() + L"\\fendra-never-written";
    app.job.Mode = CopyMode::Update;
    host.answers = {kAnswerCancel};
    Batch();
    EXPECT_TRUE(Questions().empty());
}

TEST_F(PreviewRunTest, MissingSourceIsNotedAndListsNothing) {
    app.job.SourceDir = src.Path(L"nowhere");
    Batch();
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Render(app.todo, 1), L"D #-INFO: Directory not exists  " + src.Path(L"nowhere"));
}

// At the window a switch that does not fit the mode goes off with a warning
// and the person decides; a batch line would do more than it says (a restore
// of "new files only" overwriting newer originals), so its job is refused
// with an error that names the switch and the mode, and nothing is listed.
TEST_F(PreviewRunTest, SwitchesThatDoNotFitTheModeAreOffAtTheWindowAndRefuseABatchLine) {
    struct Case {
        CopyMode mode;
        // A pointer to member lets the table say which switch is meant; the loop sets and reads it
        // through app.job.*c.field.
        bool JobSettings::*field;
        const wchar_t* name;  // nullptr: the switch fits the mode
    } cases[] = {
        {CopyMode::DatedBackup, &JobSettings::ExistDirsOnly, L"Exist dirs Only"},
        {CopyMode::Update, &JobSettings::ExistDirsOnly, nullptr},
        {CopyMode::Mirror, &JobSettings::NewDirsOnly, L"New dirs Only"},
        {CopyMode::Restore, &JobSettings::NewFilesOnly, L"New Files Only"},
        {CopyMode::Mirror, &JobSettings::NewFilesOnly, nullptr},
        {CopyMode::Restore, &JobSettings::ExistFilesOnly, L"Exist. Files Only"},
        {CopyMode::Synchronize, &JobSettings::KeepOldVersion, L"Keep old version"},
        {CopyMode::Mirror, &JobSettings::KeepOldVersion, L"Keep old version"},
        {CopyMode::Update, &JobSettings::KeepOldVersion, nullptr},
    };
    src.WriteFile(L"a.txt", "x");
    dst.MakeDir(L"");
    int n = 0;
    for (const Case& c : cases) {
        for (bool manual : {true, false}) {
            // The counter tells the rounds apart in a failure message. Each case runs twice, so
            // case k has the numbers 2k - 1 for the window and 2k for the batch line.
            SCOPED_TRACE(testing::Message() << ++n << (manual ? " manual" : " batch"));
            // The window run turns an unfitting switch off, so the batch run must start from a
            // fresh job; this also wipes the folders, which are set again below.
            app.job = JobSettings{};
            app.job.SourceDir = src.Root();
            app.job.TargetDir = dst.Root();
            app.job.Mode = c.mode;
            // Synchronize is run both ways here, while Mirror with this flag on would stop with an
            // error of its own.
            app.job.Bidirectional = c.mode == CopyMode::Synchronize;
            app.job.*c.field = true;
            app.todo.Clear();
            app.report.Clear();
            // A batch run adds to the totals and does not reset them, so without this the error
            // count of 1 would grow from case to case.
            app.pass.previewTotals = {};
            app.display.leftPaneFolder = src.Root();
            app.display.rightPaneFolder = dst.Root();
            manual ? Manual() : Batch();
            const std::wstring warning =
                c.name ? std::wstring(L"#-WARNING: ") + c.name + L" - not usable in this mode!" : L"";
            // The error names the folders in the direction the job copies. A restore goes from the
            // target back to the source, so there the two are swapped.
            const std::wstring error = c.name ? std::wstring(L"#-ERROR - Job not run, ") + c.name +
                                                    L" is not usable in mode " + std::wstring(ModeCaption(c.mode)) +
                                                    L": " + (c.mode == CopyMode::Restore ? dst.Root() + L" > " + src.Root()
                                                                                         : src.Root() + L" > " + dst.Root())
                                              : L"";
            if (!c.name) {
                EXPECT_TRUE(app.job.*c.field);
                EXPECT_EQ(app.pass.previewTotals.Errors, 0);
            } else if (manual) {
                EXPECT_FALSE(app.job.*c.field);
                EXPECT_TRUE(HasLine(L"D " + warning));
                EXPECT_EQ(app.pass.previewTotals.Errors, 0);
            } else {
                EXPECT_TRUE(HasLine(L"D " + error)) << testing::PrintToString(Lines());
                // The batch line gets the error in place of the warning, not both.
                EXPECT_FALSE(HasLine(L"D " + warning));
                EXPECT_EQ(app.pass.previewTotals.Errors, 1);
                EXPECT_EQ(app.report.lines, std::vector<std::wstring>{error});
                for (int i = 0; i < app.todo.Count(); ++i)
                    EXPECT_EQ(app.todo.GetState(i), LineState::Disabled) << "nothing of the job may run";
                EXPECT_EQ(host.LastColour(), PanelColour::Alert);
            }
        }
    }
}

TEST_F(PreviewRunTest, SynchronizeRunsBothWaysAndDropsAnUnusedSeparator) {
    app.job.Mode = CopyMode::Synchronize;
    app.job.Bidirectional = true;
    src.WriteFile(L"a.txt", "x");
    dst.MakeDir(L"");
    Batch();
    const std::wstring separator = L"D # == <<<<<<<<<<< - " + dst.Root() + L" > " + src.Root();
    EXPECT_FALSE(HasLine(separator));
    // The way back is run with the sides swapped; the flag must be down again afterwards, or the
    // next job would start reversed.
    EXPECT_FALSE(app.pass.ReverseFlag);

    // Now the way back has a file to copy, so its separator stays in the list.
    dst.WriteFile(L"b.txt", "y");
    app.todo.Clear();
    Batch();
    std::vector<std::wstring> lines = Lines();
    auto sep = std::find(lines.begin(), lines.end(), separator);
    ASSERT_NE(sep, lines.end());
    // Taking everything behind the separator shows that the way back lists only its folder label
    // and b.txt, and that a.txt is not copied back.
    std::vector<std::wstring> after(sep + 1, lines.end());
    EXPECT_EQ(after, (std::vector<std::wstring>{L"E =|" + dst.Root() + L"\t >> " + src.Root(),
                                                L"E +-b.txt\t >>>"}));
    // The search ends at the separator and returns it when nothing is found, so this also proves
    // that a.txt is listed before it.
    EXPECT_TRUE(std::find(lines.begin(), sep, L"E " + CopyLine(L"+-", L"a.txt", false)) != sep);
}

TEST_F(PreviewRunTest, OnlyUpdateAndSynchronizeGoBothWays) {
    host.messagesExpected = true;
    src.WriteFile(L"a.txt", "x");
    app.job.Mode = CopyMode::Mirror;
    app.job.Bidirectional = true;
    Manual();
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"This Mode is not <> Bidirectional !"});
    EXPECT_FALSE(app.flags.BusyFlag);
    EXPECT_FALSE(HasLine(L"E " + CopyLine(L"+-", L"a.txt", false)));
}

TEST_F(PreviewRunTest, DatedBackupWritesBelowTheDatedFolder) {
    // Format 0 stands for no choice: the call uses format 1 and writes the 1 back into the
    // options.
    app.options.DirDateNameFormat = 0;
    EXPECT_EQ(DatedDirName(app.options, {2010, 5, 4, 13, 22, 10}), L"2010-05-04_13-22-10");
    EXPECT_EQ(app.options.DirDateNameFormat, 1);
    // The loop starts at 1, so the first entry is only there to make the index equal the format
    // number. Each further format drops one unit from the end, down to the year alone.
    const wchar_t* expected[] = {L"", L"2010-05-04_13-22-10", L"2010-05-04_13-22", L"2010-05-04_13", L"2010-05-04",
                                 L"2010-05", L"2010"};
    for (int item = 1; item <= 6; ++item) {
        app.options.DirDateNameFormat = item;
        EXPECT_EQ(DatedDirName(app.options, {2010, 5, 4, 13, 22, 10}), expected[item]);
    }

    src.WriteFile(L"a.txt", "x");
    app.job.Mode = CopyMode::DatedBackup;
    app.pass.DatedDirName = L"2010-05-04_13-22-10";
    Batch();
    // The name in the pass comes without brackets; the run adds them when it builds the folder.
    std::wstring dated = dst.Root() + L"\\[2010-05-04_13-22-10]";
    EXPECT_TRUE(HasLine(L"E =[" + src.Root() + L"\t >> " + dated));
    EXPECT_TRUE(HasLine(L"E [-" + src.Root() + L"\t >> " + dated));

    // Without a name from the batch pass the run names the folder itself.
    app.pass.DatedDirName.clear();
    // The loop above left format 6, whose name has only 4 characters; the length check below needs
    // the full form.
    app.options.DirDateNameFormat = 1;
    app.todo.Clear();
    Batch();
    // The name depends on the clock, so only its length is checked: 10 for the date, 1 for the
    // underscore and 8 for the time.
    EXPECT_EQ(app.pass.DatedDirName.size(), 19u);
    EXPECT_TRUE(HasLine(L"E [-" + src.Root() + L"\t >> " + dst.Root() + L"\\[" + app.pass.DatedDirName + L"]"));
}

TEST_F(PreviewRunTest, IncludeSourcePathPutsTheSourceBelowTheTarget) {
    src.WriteFile(L"a.txt", "x");
    app.job.IncludeSourcePath = true;
    Manual();
    // From C:\Work this takes "C" and, from position 3 on, "Work", and gives C(#)\Work below the
    // target. It relies on the source root starting with a drive letter.
    std::wstring below = dst.Root() + L"\\" + src.Root().substr(0, 1) + L"(#)\\" + src.Root().substr(3);
    EXPECT_TRUE(HasLine(L"E =[" + src.Root() + L"\t >> " + below));

    // A restore reads from there back into the source folder.
    app.job.Mode = CopyMode::Restore;
    // The first preview only listed this folder and copied nothing, so the backup to restore from
    // is made by hand.
    TestTree backup(below);
    backup.WriteFile(L"r.txt", "x");
    Manual();
    EXPECT_TRUE(HasLine(L"E =[" + below + L"\t >> " + src.Root()));
    EXPECT_TRUE(HasLine(L"E " + CopyLine(L"+-", L"r.txt", false)));
}

// Works on path text alone and needs no fixture. A colon cannot stand in a folder name, so "C:"
// turns into "C(#)"; a network path has no drive letter and gets "(#)" alone. A base that already
// ends in a backslash must not get a second one.
TEST(WithSourcePath, KeepsTheWholeSourcePathBelowTheOtherSide) {
    struct Case {
        const wchar_t* base;
        const wchar_t* path;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"D:\\Backup", L"C:\\Work\\Docs", L"D:\\Backup\\C(#)\\Work\\Docs"},
        {L"D:\\", L"C:\\Work", L"D:\\C(#)\\Work"},
        {L"D:\\Backup\\", L"C:\\", L"D:\\Backup\\C(#)\\"},
        // A network source keeps its server name whole.
        {L"D:\\Backup", L"\\\\server\\share\\Docs", L"D:\\Backup\\(#)\\server\\share\\Docs"},
        // The long forms go where their plain forms go.
        {L"D:\\Backup", L"\\\\?\\C:\\Work\\Docs", L"D:\\Backup\\C(#)\\Work\\Docs"},
        {L"D:\\Backup", L"\\\\?\\UNC\\server\\share\\Docs", L"D:\\Backup\\(#)\\server\\share\\Docs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WithSourcePath(c.base, c.path), c.expected);
    }
}

TEST_F(PreviewRunTest, SelfCopyBreaksAndShowsTheAlert) {
    host.messagesExpected = true;
    // Both panes now show the same folder.
    app.display.rightPaneFolder = src.Root();
    Manual();
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"File(s) cannot be copied to themselves!"});
    EXPECT_EQ(host.LastColour(), PanelColour::Alert);
    // The break text takes the place of the elapsed time that a finished manual preview shows
    // here.
    EXPECT_EQ(host.status[1], L" # Breaked #");
    EXPECT_FALSE(app.flags.BusyFlag);
}

}  // namespace
