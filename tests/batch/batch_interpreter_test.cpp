// Batch passes over real folder trees, with the person at the window
// scripted: questions, the drive prompt, "list" against "run", breaks.
#include "batch/batch_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "state/asking_policy.h"
#include "system/network_location.h"
#include "system/paths.h"
#include "system/special_folders.h"

namespace {

class BatchPassTest : public ::testing::Test {
protected:
    // The backup folder is named here but not created, while temp is; the erase test depends on
    // that difference. The file contents matter too: "alpha" and "beta" make the 2 files and 9
    // bytes that the summary test expects, and "gamma" marks whatever came from src2.
    void SetUp() override {
        app.environment.ExeFolder = tree.Path(L"prog");
        app.environment.TempFolder = tree.Path(L"temp");
        app.environment.DefaultBackupDir = tree.Path(L"backup");
        app.environment.DataFolder = tree.Root();
        app.environment.SettingsFile = tree.Path(L"Fendra.ini");
        app.options.DirDateNameFormat = 4;
        tree.WriteFile(L"src\\a.txt", "alpha");
        tree.WriteFile(L"src\\sub\\b.txt", "beta");
        tree.WriteFile(L"src2\\c.txt", "gamma");
        tree.MakeDir(L"temp");
    }

    // A script line over the tree: "{src}" and "{root}" stand for tree paths.
    std::wstring L_(std::wstring text) const {
        // The search starts again from the front after each replacement until no placeholder is
        // left, so the root path itself must not contain "{root}" or the loop would not end. The 6
        // is the length of that placeholder.
        for (size_t at; (at = text.find(L"{root}")) != std::wstring::npos;) text.replace(at, 6, tree.Root());
        return text;
    }
    void Script(std::initializer_list<std::wstring> lines) {
        app.batch.lines.clear();
        for (const auto& line : lines) app.batch.lines.push_back(L_(line));
    }
    // rfind with start position 0 can match at the very beginning and nowhere else, which makes it
    // a prefix test that does not scan the rest of the line.
    bool TodoHas(std::wstring_view prefix) const {
        for (int i = 0; i < app.todo.Count(); ++i)
            if (app.todo.Get(i).rfind(prefix, 0) == 0) return true;
        return false;
    }
    int TodoCount(std::wstring_view prefix) const {
        int n = 0;
        for (int i = 0; i < app.todo.Count(); ++i)
            if (app.todo.Get(i).rfind(prefix, 0) == 0) ++n;
        return n;
    }
    bool ReportHas(std::wstring_view prefix) const {
        return std::any_of(app.report.lines.begin(), app.report.lines.end(),
                           [&](const std::wstring& l) { return l.rfind(prefix, 0) == 0; });
    }

    TestTree tree;
    AppState app;
    // Has to stay below app: members are constructed in the order of declaration, and the host is
    // built from app.
    ScriptedHost host{app};
};

// A script with no lines gives just the "empty" message, whereas one holding a note, a blank line
// and a two-letter line is a pass that starts and finishes normally.
TEST_F(BatchPassTest, EmptyScriptAndCommentsOnly) {
    host.messagesExpected = true;
    RunBatch(app, host, BatchMode::List);
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Info), std::vector<std::wstring>{kBatchEmpty});

    Script({L"# only a note", L"", L"ab"});
    app.options.MakeReport = true;  // "#=" lines are kept only then
    BatchPassResult r = RunBatch(app, host, BatchMode::List);
    EXPECT_TRUE(r.started);
    // The time is matched up to the minutes, so the seconds may vary; a pass of a minute or longer
    // would fail here.
    EXPECT_EQ(host.status[1].rfind(L"# BATCH LIST done!  Time: 0:00:", 0), 0u) << host.status[1];
    ASSERT_FALSE(app.report.lines.empty());
    EXPECT_EQ(app.report.lines.back().rfind(L"#=", 0), 0u);
    // The pass has to release the busy flag when it ends, since a set flag makes RunBatch refuse
    // the next pass.
    EXPECT_FALSE(app.flags.BusyFlag);
}

// The pass's record ends with the summary that its last line's preview (a
// list) or execution (a run) showed.
TEST_F(BatchPassTest, TheReportEndsWithTheSummaryOfTheLastLine) {
    app.options.MakeReport = true;  // "#=" lines are kept only then
    Script({L"{root}\\src\\*.* > {root}\\dst /us"});
    host.answers = {kAnswerNo};  // create the target later
    RunBatch(app, host, BatchMode::List);
    ASSERT_FALSE(app.report.lines.empty());
    const std::wstring listed = app.report.lines.back();
    // The 9 bytes are "alpha" (5) plus "beta" (4), the latter reached in the subfolder through
    // /us. The preview's summary has two blanks before "Bytes" and ends with the offer to execute;
    // the run's summary below has one blank and a time instead, so the two texts cannot be
    // mistaken for each other.
    EXPECT_TRUE(listed.starts_with(L"#=") && listed.find(L"  Lines, Copy: 2,  Bytes: 9") != std::wstring::npos &&
                listed.ends_with(L", Now [Execute]"))
        << std::string(listed.begin(), listed.end());

    // The list created no folder for a No, so the run meets the missing target again and needs an
    // answer of its own.
    host.answers = {kAnswerNo};
    RunBatch(app, host, BatchMode::Run);
    const std::wstring run = app.report.lines.back();
    EXPECT_TRUE(run.starts_with(L"#=") && run.find(L" Lines, Copy: 2, Bytes: 9, Time: ") != std::wstring::npos &&
                run.ends_with(L", Esc=BREAK"))
        << std::string(run.begin(), run.end());
}

TEST_F(BatchPassTest, RunCopiesLineByLineAndListOnlyPreviews) {
    Script({L"{root}\\src\\*.* > {root}\\dst /us", L"{root}\\src2\\*.* > {root}\\dst2 /u"});
    host.answers = {kAnswerNo, kAnswerNo};  // create targets later
    RunBatch(app, host, BatchMode::List);
    EXPECT_EQ(TodoCount(L"# == "), 2);
    EXPECT_FALSE(tree.Exists(L"dst\\a.txt"));
    EXPECT_TRUE(TodoHas(L"#-New Target Directory: " + tree.Path(L"dst")));

    host.answers = {kAnswerNo, kAnswerNo};
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);
    EXPECT_EQ(r.skippedLines, 0);
    EXPECT_FALSE(r.broken);
    EXPECT_EQ(tree.ReadFile(L"dst\\sub\\b.txt"), "beta");
    EXPECT_EQ(tree.ReadFile(L"dst2\\c.txt"), "gamma");
    EXPECT_EQ(TodoCount(L"# == "), 2);
    EXPECT_EQ(host.status[1].rfind(L"# BATCH RUN done!", 0), 0u) << host.status[1];
    // Only the last block may still be active after a run; earlier ones were disabled.
    const int lastHeader = [&] {
        // Going forward and overwriting the index leaves the position of the last header, or -1 if
        // there is none. In that case the loop below would check nothing, which is why the header
        // count is expected first.
        int at = -1;
        for (int i = 0; i < app.todo.Count(); ++i)
            if (app.todo.Get(i).rfind(L"# == ", 0) == 0) at = i;
        return at;
    }();
    for (int i = 0; i < lastHeader; ++i) EXPECT_EQ(app.todo.GetState(i), LineState::Disabled) << i;
    // Totals add up over the lines of a pass: 2 files from src and 1 from src2 give 3.
    EXPECT_EQ(app.pass.execTotals.CopiedFiles, 3);
}

TEST_F(BatchPassTest, EndLineStopsThePassWithoutABreak) {
    Script({L"{root}\\src2\\*.* > {root}\\src2copy /u", L"  ## end here", L"{root}\\src\\*.* > {root}\\never /u"});
    host.answers = {kAnswerYes};
    RunBatch(app, host, BatchMode::Run);
    EXPECT_TRUE(tree.Exists(L"src2copy\\c.txt"));
    EXPECT_FALSE(tree.Exists(L"never"));
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 1), L"# BATCH ENDED: ## end here");
    EXPECT_EQ(host.status[1].rfind(L"# BATCH RUN done!", 0), 0u);
    // The line after the end mark has a missing target as well, so a second question would show
    // that the pass had gone on reading.
    EXPECT_EQ(host.prompts.size(), 1u);  // only the create-target question
}

// Not looked for at start-up: the first "?:" line finds the removable drive to propose.
TEST_F(BatchPassTest, DrivePromptLooksForTheRemovableDriveWhenNoneIsKnown) {
    // Needs a writable T: drive on the machine running the test, and an R: drive that the search
    // takes for the removable one.
    TestTree onT(L"T:\\fendra-batch-test");
    onT.WriteFile(L"in\\x.txt", "x");
    // Zero means that no drive is known. The "r" in the expected prompt can therefore only come
    // from a search made during the pass.
    app.environment.RemovableDrive = 0;
    Script({L"?:\\fendra-batch-test\\in\\*.* > ?:\\fendra-batch-test\\out /u"});
    // The typed letter wins over the proposed one: the paths exist on T:, not on the drive the
    // prompt suggests.
    host.inputs = {std::wstring(L"t")};
    host.answers = {kAnswerCancel};  // the missing target is not made
    RunBatch(app, host, BatchMode::List);
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Input), std::vector<std::wstring>{L"Specify drive letter for ?:|r|r"});
}

TEST_F(BatchPassTest, DrivePromptOncePerPassAndDefinedDrive) {
    host.messagesExpected = true;
    // T: is a ready test drive; the prompt proposes the removable drive.
    TestTree onT(L"T:\\fendra-batch-test");
    onT.WriteFile(L"in\\x.txt", "x");
    onT.MakeDir(L"out1");
    onT.MakeDir(L"out2");
    app.environment.RemovableDrive = L'r';
    Script({L"?:\\fendra-batch-test\\in\\*.* > ?:\\fendra-batch-test\\out1 /u",
            L"?:\\fendra-batch-test\\in\\*.* > ?:\\fendra-batch-test\\out2 /u"});
    // One reply for two lines that both use "?:". The second line has to reuse the letter, and the
    // count of input prompts below confirms that it was not asked for again.
    host.inputs = {std::wstring(L"t")};
    RunBatch(app, host, BatchMode::Run);
    ASSERT_EQ(host.PromptTexts(ScriptedHost::Prompt::Input), std::vector<std::wstring>{L"Specify drive letter for ?:|r|r"});
    EXPECT_TRUE(onT.Exists(L"out1\\x.txt"));
    EXPECT_TRUE(onT.Exists(L"out2\\x.txt"));
    // The letter typed by the person is kept in the environment after the pass, replacing the "r"
    // set above.
    EXPECT_EQ(app.environment.RemovableDrive, L't');

    // Prompts pile up over the passes of a test, so the earlier drive question must go before the
    // list can be expected to be empty.
    host.prompts.clear();
    // Defining the drive in the script takes the place of the question: no input is queued, and
    // none may be requested.
    Script({L"?=T", L"?:\\fendra-batch-test\\in\\*.* > ?:\\fendra-batch-test\\out1 /u"});
    RunBatch(app, host, BatchMode::List);
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_TRUE(TodoHas(L"# DEFINED DRIVE ?=T"));

    // A drive without a medium breaks the pass.
    Script({L"?:\\x\\*.* > {root}\\dst /u", L"{root}\\src\\*.* > {root}\\dst /u"});
    // The ?=T of the pass before does not carry over, so this pass asks again and gets a drive
    // that is not ready.
    host.inputs = {std::wstring(L"q")};
    BatchPassResult r = RunBatch(app, host, BatchMode::List);
    EXPECT_TRUE(r.broken);
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Error), std::vector<std::wstring>{L"Breaked - drive not ready or unknown: q:\\"});
    EXPECT_EQ(host.status[1], kBatchBreaked);
    // The second script line is valid, so zero headers show that the break also kept the lines
    // after it from being processed.
    EXPECT_EQ(TodoCount(L"# == "), 0);

    // Cancelling the prompt breaks as well, without a message.
    host.prompts.clear();
    // An empty optional stands for the cancelled input box, as opposed to a text the person typed.
    host.inputs = {std::nullopt};
    EXPECT_TRUE(RunBatch(app, host, BatchMode::List).broken);
    EXPECT_TRUE(host.PromptTexts(ScriptedHost::Prompt::Error).empty());
}

TEST_F(BatchPassTest, UnattendedCreatesSourcesAndLeavesTargetsToTheExecution) {
    app.flags.QuietLevel = 2;
    // A source on the missing drive also in the long form: the same drive,
    // the same skip, no source folder made for it.
    Script({L"{root}\\newsrc\\*.* > {root}\\out /u", L"{root}\\src\\*.* > {root}\\out2 /us",
            L"q:\\data\\*.* > {root}\\out3 /u", L"{root}\\src\\*.* > q:\\x /u",
            L"\\\\?\\q:\\data\\*.* > {root}\\out4 /u"});
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_TRUE(IsDirectory(tree.Path(L"newsrc")));
    EXPECT_TRUE(TodoHas(L"#-New Target Directory: " + tree.Path(L"out2")));
    EXPECT_EQ(tree.ReadFile(L"out2\\sub\\b.txt"), "beta");
    // Lines three and five name the same missing source drive in short and long form. Both must
    // come out as "q:\", hence the same text twice.
    EXPECT_EQ(std::count(app.report.lines.begin(), app.report.lines.end(), L"#-SKIPPED: Source drive not ready :  q:\\"), 2)
        << testing::PrintToString(app.report.lines);
    EXPECT_TRUE(ReportHas(L"#-SKIPPED: Target drive not ready :  q:\\"));
    EXPECT_TRUE(ReportHas(L"#-New Target Directory: "));
    EXPECT_FALSE(IsDirectory(tree.Path(L"out4")));
    // Three lines are skipped: the two with a source on q: and the one with its target there. The
    // line with the missing newsrc folder is not among them, because its source was created.
    EXPECT_EQ(r.skippedLines, 3);
    EXPECT_FALSE(r.broken);
}

// Quiet level 1 sits between the two others: missing targets are noted without a question, but a
// missing source is still put to the person. The single "No to all" covers gone and gone2, so
// there is one prompt, yet two warnings and two skipped lines.
TEST_F(BatchPassTest, QuietOptionStillAsksForSourcesButNotForTargets) {
    app.flags.QuietLevel = 1;
    Script({L"{root}\\gone\\*.* > {root}\\out /u", L"{root}\\gone2\\*.* > {root}\\out /u",
            L"{root}\\src2\\*.* > {root}\\out /u"});
    host.answers = {kAnswerNoToAll};
    BatchPassResult r = RunBatch(app, host, BatchMode::List);
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0].text, L"Source Directory not found: \r\n\r\n" + tree.Path(L"gone") +
                                        L"\r\n\r\n(No=Skip line)\r\n\r\nCreate directory ?");
    EXPECT_EQ(TodoCount(L"#-# WARNING: Source Directory not found: "), 2);
    EXPECT_TRUE(TodoHas(L"#-New Target Directory: "));
    EXPECT_EQ(r.skippedLines, 2);
    EXPECT_FALSE(IsDirectory(tree.Path(L"gone")));
}

TEST_F(BatchPassTest, SourceAndTargetAnswersAbortCancelAndYes) {
    tree.MakeDir(L"out");
    Script({L"{root}\\gone\\*.* > {root}\\out /u", L"{root}\\src2\\*.* > {root}\\made\\deep /u",
            L"{root}\\src2\\*.* > {root}\\skipped /u", L"{root}\\src2\\*.* > {root}\\aborted /u",
            L"{root}\\src\\*.* > {root}\\never /u"});
    // In script order: Yes creates the source gone (out exists, so nothing is asked about it), Yes
    // creates made\deep, Cancel skips its line, and Abort ends the pass. The fifth line is never
    // reached, which leaves four prompts.
    host.answers = {kAnswerYes, kAnswerYes, kAnswerCancel, kAnswerAbort};
    BatchPassResult r = RunBatch(app, host, BatchMode::List);
    // A Yes takes effect at once even in a list pass; only the copying is left to a run.
    EXPECT_TRUE(IsDirectory(tree.Path(L"gone")));
    EXPECT_TRUE(IsDirectory(tree.Path(L"made\\deep")));
    EXPECT_TRUE(TodoHas(L"#-# WARNING Skip create Target Directory: " + tree.Path(L"skipped")));
    // Abort leaves the same skip note as Cancel does; the difference is that the pass then counts
    // as broken.
    EXPECT_TRUE(TodoHas(L"#-# WARNING Skip create Target Directory: " + tree.Path(L"aborted")));
    EXPECT_TRUE(r.broken);
    EXPECT_EQ(host.prompts.size(), 4u);
    EXPECT_EQ(host.prompts[1].text,
              L"Create Target directory now: \r\n\r\n(No=Create later, Cancel=Skip)\r\n\r\n" + tree.Path(L"made\\deep"));
}

// A folder the person agreed to make that cannot be made (a file of that
// name stands in the way) skips its line with the line's note; the next
// line runs.
TEST_F(BatchPassTest, AFolderThatCannotBeMadeSkipsItsLine) {
    tree.WriteFile(L"blocked", "a file where a folder should go");
    tree.MakeDir(L"out");
    Script({L"{root}\\blocked\\src\\*.* > {root}\\out /u", L"{root}\\src2\\*.* > {root}\\blocked\\deep /u",
            L"{root}\\src2\\*.* > {root}\\out /u"});
    // The first Yes is for the source below "blocked", the second for the target below it. The
    // third line needs no reply, as both of its folders exist.
    host.answers = {kAnswerYes, kAnswerYes};
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);
    EXPECT_EQ(host.prompts.size(), 2u);
    EXPECT_TRUE(TodoHas(L"#-# WARNING: Source Directory not found: " + tree.Path(L"blocked\\src")));
    EXPECT_TRUE(TodoHas(L"#-# ERROR: Unable to create Target Dir: " + tree.Path(L"blocked\\deep")));
    EXPECT_EQ(tree.ReadFile(L"blocked"), "a file where a folder should go");
    EXPECT_EQ(tree.ReadFile(L"out\\c.txt"), "gamma");
    EXPECT_EQ(r.skippedLines, 2);
    EXPECT_FALSE(r.broken);
}

TEST_F(BatchPassTest, AskLetterNoSkipsTheLineAndCancelBreaks) {
    // Both targets are made beforehand so that the question raised by the letter y is the only one
    // and takes the queued answer.
    tree.MakeDir(L"o1");
    tree.MakeDir(L"o2");
    Script({L"{root}\\src\\*.* > {root}\\o1 /uy", L"{root}\\src2\\*.* > {root}\\o2 /u"});
    host.answers = {kAnswerNo};
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);
    EXPECT_FALSE(tree.Exists(L"o1\\a.txt"));
    EXPECT_TRUE(tree.Exists(L"o2\\c.txt"));
    EXPECT_EQ(host.prompts[0].style, kStyleYesNoCancelQuestion);
    // The question sets the switches off with three blanks, while the report line further down has
    // one.
    EXPECT_EQ(host.prompts[0].text, L"Process line: \r\n\r\n" + tree.Path(L"src\\*.* > ") + tree.Path(L"o1") + L"   /uy");
    EXPECT_EQ(r.skippedLines, 1);

    // Cancel breaks the run off; an unattended run's report says so, and
    // where, whoever answered.
    host.answers = {kAnswerCancel};
    app.flags.QuietLevel = 2;
    // Emptied because the whole report is compared below, so a line from the first run, or any
    // extra line, would fail the test.
    app.report.Clear();
    EXPECT_TRUE(RunBatch(app, host, BatchMode::Run).broken);
    EXPECT_FALSE(tree.Exists(L"o1\\a.txt"));
    EXPECT_EQ(app.report.lines, std::vector<std::wstring>{L"#-WARNING: BATCH BREAKED, no later line was run, at: " +
                                                          tree.Path(L"src\\*.* > ") + tree.Path(L"o1") + L" /uy"});
}

TEST_F(BatchPassTest, DatedBackupsOfOnePassShareOneStampAndTheUserFormatComesBack) {
    tree.MakeDir(L"dated");
    Script({L"{root}\\src\\*.* > {root}\\dated /d1", L"{root}\\src2\\*.* > {root}\\dated /d1s"});
    // Let the clock move on by more than a second between the two lines.
    bool slept = false;
    host.onProcessMessages = [&](int) {
        if (!slept && app.todo.Count() > 0 && app.todo.Get(0).rfind(L"# == ", 0) == 0) {
            slept = true;
            Sleep(1100);
        }
    };
    RunBatch(app, host, BatchMode::Run);
    std::vector<std::wstring> stamps;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(tree.Path(L"dated\\[*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // FindFirstFileW has already delivered the first match, so the name is stored before asking
    // for the next one.
    do stamps.emplace_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    ASSERT_EQ(stamps.size(), 1u);
    // Two brackets, ten characters of date, one underscore and eight of time: 2 + 10 + 1 + 8 = 21.
    EXPECT_EQ(stamps[0].size(), 21u);  // "[yyyy-mm-dd_hh-nn-ss]"
    EXPECT_TRUE(tree.Exists(L"dated\\" + stamps[0] + L"\\a.txt"));
    EXPECT_TRUE(tree.Exists(L"dated\\" + stamps[0] + L"\\c.txt"));
    // The value 4 comes from SetUp; a pass may format its stamps differently but has to leave the
    // person's own setting in place.
    EXPECT_EQ(app.options.DirDateNameFormat, 4);
}

TEST_F(BatchPassTest, FiltersAreNeutralAfterThePass) {
    tree.MakeDir(L"f");
    Script({L"{root}\\src\\*.* > {root}\\f /unrpqv2 k=[*.tmp] f=[sub] g=[x] z=[0-10]"});
    RunBatch(app, host, BatchMode::List);
    // Shows which filter becomes which: k= excludes files, f= includes folders, g= excludes
    // folders and z= limits the size. They have to show up here, or the neutral state checked
    // below would prove nothing.
    EXPECT_TRUE(TodoHas(L"# FILTERS: #f.size=0 - 10 #excl.files=*.tmp #incl.dirs=sub #excl.dirs=x"));
    EXPECT_FALSE(app.job.SizeFilter);
    EXPECT_TRUE(app.job.ExcludeFileMasks.empty() && app.job.IncludeDirs.empty() && app.job.ExcludeDirs.empty());
    EXPECT_FALSE(app.job.NewFilesOnly || app.job.ExistFilesOnly || app.job.ExistDirsOnly || app.job.NewDirsOnly ||
                 app.job.KeepOldVersion);
    EXPECT_EQ(app.job.OldVersionStamp, L'@');
    // Filters are reset, but the job's folders stay as the last line set them.
    EXPECT_EQ(app.job.SourceDir, tree.Path(L"src"));
}

TEST_F(BatchPassTest, BadLinesAreReportedAndTouchNothing) {
    host.messagesExpected = true;
    tree.MakeDir(L"out");
    Script({L"|NOSUCHNAME|\\x\\*.* > {root}\\out /ux", L"{root}\\src\\*.* > {root}\\out /u t=[_1/1/2020] x",
            L"{root}\\src\\*.* > {root}\\out /u z=[5] x", L"{root}\\src\\*.* > out /ux",
            L"{root}\\src\\*.* > {root}\\restoregone /o", L"garbage line", L"{root}\\src\\*.* > (nul) /ux",
            L"{root}\\src2\\*.* > {root}\\out /u"});
    // One reply is enough, since the garbage line is the one that asks a question; the error boxes
    // are recorded without using up an answer.
    host.answers = {kAnswerOk};
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);
    // Seven of the eight lines fail: four with an error box, one with the question, and two
    // without any prompt, namely the unknown volume name and the "(nul)" target. The eighth is
    // valid and shows that the pass went on.
    EXPECT_EQ(r.skippedLines, 7);
    EXPECT_TRUE(TodoHas(L"#-# WARNING Skip create Target Directory: (nul)"));
    EXPECT_FALSE(r.broken);
    EXPECT_TRUE(tree.Exists(L"src\\a.txt"));
    EXPECT_FALSE(tree.Exists(L"out\\a.txt"));
    EXPECT_TRUE(tree.Exists(L"out\\c.txt"));
    const auto errors = host.PromptTexts(ScriptedHost::Prompt::Error);
    ASSERT_EQ(errors.size(), 4u);
    // The date and size messages quote the line from its switches onwards, without the paths,
    // whereas the two path messages below name the folders.
    EXPECT_EQ(errors[0], L"Skipped - No date given:  u t=[_1/1/2020] x");
    EXPECT_EQ(errors[1], L"Skipped - Invalid size on:  u z=[5] x");
    EXPECT_EQ(errors[2], L"Invalid batch line paths  " + tree.Path(L"src\\*.* > out"));
    EXPECT_EQ(errors[3], L"Restore location not exists (skipped) " + tree.Path(L"restoregone"));
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Question),
              std::vector<std::wstring>{L"Invalid batch line: \r\n\r\ngarbage line\r\n\r\nSkip and continue ?"});
    EXPECT_TRUE(ReportHas(L"#-SKIPPED: DRIVE NOT FOUND |NOSUCHNAME|"));
    EXPECT_TRUE(TodoHas(L"#-SKIPPED: Invalid batch line paths  "));
    EXPECT_TRUE(TodoHas(L"#-SKIPPED: Restore location not exists (skipped) "));
}

TEST_F(BatchPassTest, ListWithWarningsEndsWithTheWarningNote) {
    Script({L"|NOSUCHNAME|\\x\\*.* > {root}\\out /u", L"{root}\\src2\\*.* > {root}\\src /u"});
    RunBatch(app, host, BatchMode::List);
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 1), kThereAreWarnings);
    EXPECT_TRUE(app.display.reportTabShown);
}

TEST_F(BatchPassTest, ReverseAndReplacementDirectivesApplyToLaterLines) {
    tree.WriteFile(L"back\\r.txt", "restored");
    // The replacement turns SRCX into the src folder, and "<=>" then swaps the two sides. The last
    // line, written as src to back, therefore copies back to src, and r.txt arrives there.
    Script({L"$SRCX=>{root}\\src", L"<=>", L"SRCX\\*.* > {root}\\back /u"});
    host.answers = {};
    RunBatch(app, host, BatchMode::Run);
    EXPECT_EQ(tree.ReadFile(L"src\\r.txt"), "restored");
    EXPECT_TRUE(TodoHas(L"# REVERSE: <=>"));
    EXPECT_TRUE(TodoHas(L"# REPLACE: SRCX => " + tree.Path(L"src")));
}

TEST_F(BatchPassTest, BusyPassIsRefused) {
    app.flags.BusyFlag = true;
    Script({L"{root}\\src\\*.* > {root}\\o /u"});
    // Were the pass to start in spite of the flag, this Yes would let it create the missing target
    // o, and the check on disk would notice.
    host.answers = {kAnswerYes};
    EXPECT_FALSE(RunBatch(app, host, BatchMode::Run).started);
    // A refused call must not clear the flag, because it belongs to the pass that is still
    // running.
    EXPECT_TRUE(app.flags.BusyFlag);
    EXPECT_FALSE(tree.Exists(L"o"));
}

}  // namespace

namespace {

TEST_F(BatchPassTest, EraseSourceLineTakesTheBackupOrTempFolderAsTarget) {
    Script({L"{root}\\src2\\*.txt > (nul) /e"});
    host.answers = {kAnswerCancel};  // the preview's "source data will be lost" question
    RunBatch(app, host, BatchMode::List);
    // The backup folder does not exist yet, so the temp folder takes its place; once the backup
    // folder is made, the same script picks that one.
    EXPECT_EQ(app.job.TargetDir, tree.Path(L"temp"));
    EXPECT_EQ(app.job.Mode, CopyMode::EraseSource);

    tree.MakeDir(L"backup");
    host.answers = {kAnswerCancel};
    RunBatch(app, host, BatchMode::List);
    EXPECT_EQ(app.job.TargetDir, tree.Path(L"backup"));
    EXPECT_TRUE(tree.Exists(L"src2\\c.txt"));
}

}  // namespace

namespace {

TEST_F(BatchPassTest, NulTargetLineNeitherAsksForNorCreatesItsSource) {
    Script({L"{root}\\ghost\\*.* > (nul) /u"});
    // Level 0 would show itself by asking for the missing source and level 2 by creating it
    // without asking. Neither may happen, because a "(nul)" target without /e skips the line in
    // any case.
    for (int quiet : {0, 2}) {
        SCOPED_TRACE(quiet);
        app.flags.QuietLevel = quiet;
        host.prompts.clear();
        BatchPassResult r = RunBatch(app, host, BatchMode::Run);
        EXPECT_TRUE(host.prompts.empty());
        EXPECT_FALSE(IsDirectory(tree.Path(L"ghost")));
        EXPECT_EQ(r.skippedLines, 1);
        EXPECT_TRUE(TodoHas(L"#-# WARNING Skip create Target Directory: (nul)"));
    }
}

TEST_F(BatchPassTest, UnattendedMirrorWithAMissingSourceKeepsItsTarget) {
    app.flags.QuietLevel = 2;
    tree.WriteFile(L"mirror\\keep.txt", "precious");
    // Both sources are missing, but the first line is a mirror. Creating an empty source for it
    // would make everything in the target surplus and have it deleted, so that line is skipped,
    // while the /us line gets its source made.
    Script({L"{root}\\gone\\*.* > {root}\\mirror /ms", L"{root}\\made\\*.* > {root}\\out /us"});
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_EQ(tree.ReadFile(L"mirror\\keep.txt"), "precious");
    EXPECT_FALSE(IsDirectory(tree.Path(L"gone")));
    EXPECT_TRUE(ReportHas(L"#-# WARNING: Source Directory not found: " + tree.Path(L"gone")));
    EXPECT_EQ(r.skippedLines, 1);
    // Other modes still get their source made, and the run is not clean.
    EXPECT_TRUE(IsDirectory(tree.Path(L"made")));
    EXPECT_TRUE(ReportHas(L"#-# WARNING: Source Directory not found, created: " + tree.Path(L"made")));
    EXPECT_EQ(r.createdSources, 1);
    EXPECT_FALSE(r.broken);
}

// A warning about what a line will do (a surplus folder that is not empty,
// a path too long for some programs) counts against a clean unattended run
// only when that line was then not carried out.
TEST_F(BatchPassTest, UnattendedWarningsCountOnlyWhatWasLeftUndone) {
    app.flags.QuietLevel = 2;
    // Below the tree root the target file takes 4 + 100 + 1 + 150 + 4 = 259 characters, so with
    // the root in front it passes the classic Windows limit of 260. The source needs 159 there,
    // which keeps the long path a matter of the target.
    const std::wstring longName(150, L'n');
    const std::wstring deepTarget = L"out\\" + std::wstring(100, L'd');
    tree.WriteFile(L"long\\" + longName + L".txt", "long");
    struct Case {
        const char* name;
        bool deleteNonEmpty, skipLongPaths;
        // done is the path, relative to the tree, that must exist after the run; an empty text
        // means there is no such file to look for.
        std::wstring line, done;
        int warnings;
    } cases[] = {
        {"surplus folder deleted", true, false, L"{root}\\src\\*.* > {root}\\mirror /ms", L"", 0},
        {"surplus folder kept", false, false, L"{root}\\src\\*.* > {root}\\mirror /ms", L"", 1},
        {"long path copied", false, false, L"{root}\\long\\*.* > {root}\\" + deepTarget + L" /u",
         deepTarget + L"\\" + longName + L".txt", 0},
        {"long path skipped", false, true, L"{root}\\long\\*.* > {root}\\" + deepTarget + L" /u", L"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the file copied in the third case would still be there in the fourth, with
        // nothing left to copy or skip. The surplus folder is written anew for a similar reason:
        // the first case deletes it.
        RemoveTreeForTesting(tree.Path(L"out"));
        tree.WriteFile(L"mirror\\surplus\\s.txt", "surplus");
        app.options.DelNonEmptyDirsMirror = c.deleteNonEmpty;
        app.options.SkipLongPaths = c.skipLongPaths;
        // The count is not part of the pass result but of app.outcome, so it is set back for each
        // case before being compared.
        app.outcome.UnattendedWarnings = 0;
        app.report.Clear();
        Script({c.line});
        BatchPassResult r = RunBatch(app, host, BatchMode::Run);
        EXPECT_EQ(r.errors, 0) << testing::PrintToString(app.report.lines);
        EXPECT_EQ(app.outcome.UnattendedWarnings, c.warnings) << testing::PrintToString(app.report.lines);
        EXPECT_TRUE(ReportHas(L"#-VVV WARNING: ")) << "the report still shows the warning";
        if (c.line.find(L"/ms") != std::wstring::npos) {
            // The folder must be gone exactly when deleting non-empty folders is allowed, hence
            // the negated option as the expected value.
            EXPECT_EQ(IsDirectory(tree.Path(L"mirror\\surplus")), !c.deleteNonEmpty);
        }
        if (!c.done.empty()) EXPECT_TRUE(FileExists(tree.Path(c.done)));
    }
}

}  // namespace

namespace {

// Nobody at the screen of an unattended run: every prompt takes its safe
// answer at the deadline, leaves a note naming itself in the report, and the
// lines before and after still run.
TEST_F(BatchPassTest, UnattendedPromptsNobodyAnswersTakeTheSafeAnswerAndAreReported) {
    app.flags.QuietLevel = 2;
    app.options.UnattendedWait = 2;
    host.nobodyAnswers = true;
    tree.WriteFile(L"erase\\e.txt", "keep me");
    Script({L"{root}\\src\\*.* > {root}\\o1 /u", L"garbage line", L"{root}\\src2\\*.* > {root}\\o2 /uy",
            L"{root}\\src\\*.* > {root}\\o3 /u t=[_1/1/2020] x", L"{root}\\src\\*.* > {root}\\restoregone /o",
            L"{root}\\erase\\*.* > (nul) /e", L"{root}\\src2\\*.* > {root}\\o4 /u"});
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);

    EXPECT_FALSE(r.broken);
    EXPECT_EQ(tree.ReadFile(L"o1\\a.txt"), "alpha");
    EXPECT_EQ(tree.ReadFile(L"o4\\c.txt"), "gamma");
    EXPECT_FALSE(tree.Exists(L"o2\\c.txt"));
    EXPECT_FALSE(tree.Exists(L"o3"));
    EXPECT_EQ(tree.ReadFile(L"erase\\e.txt"), "keep me");
    // The garbage line, the refused /uy line, the bad date and the missing restore folder make
    // four. The erase line is not among them: its Cancel spares the files and adds a fifth
    // warning, but it does not count as a skipped line.
    EXPECT_EQ(r.skippedLines, 4);
    EXPECT_EQ(app.outcome.UnattendedWarnings, 5);
    for (const ScriptedHost::Prompt& p : host.prompts) EXPECT_EQ(p.deadline.seconds, 2);

    // The notes are the prompt texts on a single line: line breaks and runs of blanks shrink to
    // one blank, so the three blanks before /uy in the question become one here.
    const std::wstring notes[] = {
        L"#-WARNING: no answer within 2 s, took OK: Invalid batch line: garbage line Skip and continue ?",
        L"#-WARNING: no answer within 2 s, took No: Process line: " + tree.Path(L"src2\\*.* > ") + tree.Path(L"o2") +
            L" /uy",
        L"#-WARNING: no answer within 2 s, took OK: Skipped - No date given: u t=[_1/1/2020] x",
        L"#-WARNING: no answer within 2 s, took OK: Restore location not exists (skipped) " + tree.Path(L"restoregone"),
        L"#-WARNING: no answer within 2 s, took Cancel: WARNING: Source data will be lost ? " + tree.Path(L"erase"),
    };
    for (const std::wstring& note : notes) {
        EXPECT_TRUE(ReportHas(note)) << std::string(note.begin(), note.end());
        EXPECT_TRUE(TodoHas(note));
    }
    EXPECT_FALSE(ReportHas(L"#-SKIPPED: garbage line")) << "the note of the box names the line already";
}

// A person at the screen of an unattended run who answers in time: every
// line skipped on such an answer makes the exit code 1, so the saved report
// names each one (once; a box that closed itself names its line already).
TEST_F(BatchPassTest, UnattendedLinesSkippedOnAPersonsAnswerAreInTheReport) {
    host.messagesExpected = true;
    app.flags.QuietLevel = 2;
    app.options.UnattendedWait = 60;
    Script({L"garbage line", L"{root}\\src2\\*.* > {root}\\o1 /uy", L"{root}\\src\\*.* > {root}\\o2 /u t=[_1/1/2020] x",
            L"{root}\\src\\*.* > {root}\\restoregone /o", L"{root}\\src2\\*.* > {root}\\o3 /u"});
    // OK goes to the garbage line and No to the /uy line. The date and restore errors are plain
    // messages and take nothing from this queue.
    host.answers = {kAnswerOk, kAnswerNo};
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);

    EXPECT_EQ(r.skippedLines, 4);
    EXPECT_EQ(app.outcome.UnattendedWarnings, 0) << "nobody failed to answer";
    EXPECT_EQ(tree.ReadFile(L"o3\\c.txt"), "gamma");
    EXPECT_FALSE(tree.Exists(L"o1"));
    // The first entry is spelled out as std::wstring because the elements of a braced list in a
    // range-for must all have one type, and a bare literal would not match the concatenated
    // strings.
    for (const std::wstring& note :
         {std::wstring(L"#-SKIPPED: garbage line"),
          L"#-SKIPPED: " + tree.Path(L"src2\\*.* > ") + tree.Path(L"o1") + L" /uy",
          L"#-SKIPPED: " + tree.Path(L"src\\*.* > ") + tree.Path(L"o2") + L" /u t=[_1/1/2020] x",
          L"#-SKIPPED: Restore location not exists (skipped) " + tree.Path(L"restoregone")}) {
        // Compares whole lines and expects exactly one, so a note that is missing fails the test
        // just as one written twice does.
        EXPECT_EQ(std::count(app.report.lines.begin(), app.report.lines.end(), note), 1)
            << std::string(note.begin(), note.end()) << "\n" << testing::PrintToString(app.report.lines);
    }
}

// Where Cancel breaks the pass off, nobody answering breaks it off too: the
// drive prompt, the drive that is not ready, a job onto itself, a network
// location on this computer. A target folder that cannot be made is only an
// error of its own line.
TEST_F(BatchPassTest, UnattendedPromptsThatBreakThePassOff) {
    app.flags.QuietLevel = 2;
    app.options.UnattendedWait = 2;
    host.nobodyAnswers = true;
    tree.WriteFile(L"afile", "a file where a folder should be");
    const std::vector<std::wstring> breakers[] = {
        {L"?:\\x\\*.* > {root}\\never /u"},
        {L"?=Q", L"?:\\x\\*.* > {root}\\never /u"},
        {L"{root}\\src\\*.* > {root}\\src /u"},
        {L"\\\\" + ComputerName() + L"\\share\\dir\\*.* > {root}\\never /u"},
    };
    for (const auto& lines : breakers) {
        SCOPED_TRACE(std::string(lines.back().begin(), lines.back().end()));
        // Filled by hand because Script takes a braced list and cannot accept a vector. The src2
        // line added at the end is a probe: its target "after" appears only if the pass carries on
        // past the breaking line.
        app.batch.lines.clear();
        for (const auto& line : lines) app.batch.lines.push_back(L_(line));
        app.batch.lines.push_back(L_(L"{root}\\src2\\*.* > {root}\\after /u"));
        // Otherwise the note looked for below could be left over from the previous round.
        app.report.Clear();
        app.flags.BreakFlag = false;
        BatchPassResult r = RunBatch(app, host, BatchMode::Run);
        EXPECT_TRUE(r.broken);
        EXPECT_FALSE(tree.Exists(L"after"));
        EXPECT_TRUE(ReportHas(L"#-WARNING: no answer within 2 s, took "));
    }

    // Level 2 leaves creating the target to the execution, so the file in the way shows up as a
    // failed operation: one error, no prompt and no break, and the second line still copies.
    app.batch.lines = {L_(L"{root}\\src\\*.* > {root}\\afile\\out /u"), L_(L"{root}\\src2\\*.* > {root}\\after /u")};
    app.report.Clear();
    host.prompts.clear();
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);
    EXPECT_FALSE(r.broken);
    EXPECT_EQ(r.errors, 1);
    EXPECT_TRUE(tree.Exists(L"after"));
    EXPECT_TRUE(ReportHas(L"ERROR create dir: " + tree.Path(L"afile\\out")));
    EXPECT_TRUE(host.prompts.empty());
}

TEST_F(BatchPassTest, UnattendedReportHoldsPreviewWarningsAndTheFallbackBackupFolder) {
    app.flags.QuietLevel = 2;
    // A size difference on the same date leaves the file uncopied.
    tree.WriteFile(L"same\\a.txt", "alpha, longer");
    // Both files get the same time, since the warning is about sizes that differ ("alpha" has 5
    // bytes, the other text 13) while the dates agree.
    tree.SetLocalWriteTime(L"src\\a.txt", 2020, 5, 4, 10, 0, 0);
    tree.SetLocalWriteTime(L"same\\a.txt", 2020, 5, 4, 10, 0, 0);
    tree.MakeDir(L"backup");
    app.environment.MissingBackupDir = L"R:\\Backups";
    // Three situations in one script: a same-date size difference, a target below %backup% while
    // the fallback folder is in use, and a target inside its own source, which the preview refuses
    // to run.
    Script({L"{root}\\src\\*.txt > {root}\\same /u", L"{root}\\src2\\*.* > %backup%\\job /u",
            L"{root}\\src2\\*.* > {root}\\src2\\inner /us"});
    BatchPassResult r = RunBatch(app, host, BatchMode::Run);
    EXPECT_FALSE(r.broken);
    // A job refused by its preview is reported as an error line but does not count as a skipped
    // line.
    EXPECT_EQ(r.skippedLines, 0);
    EXPECT_TRUE(ReportHas(L"#-VVV WARNING: size difference, same date: a.txt"));
    // A line the preview reported itself is there once.
    EXPECT_EQ(std::count_if(app.report.lines.begin(), app.report.lines.end(),
                            [](const std::wstring& l) { return l.starts_with(L"#-ERROR - Job not run"); }),
              1);
    EXPECT_TRUE(ReportHas(L"#-WARNING: backup folder missing: R:\\Backups, %backup% is: " + tree.Path(L"backup")));
    EXPECT_EQ(tree.ReadFile(L"backup\\job\\c.txt"), "gamma");
    EXPECT_EQ(app.outcome.UnattendedWarnings, 2);

    // In a run with somebody at the screen the report stays as it was.
    app.flags.QuietLevel = 0;
    app.outcome.UnattendedWarnings = 0;
    app.report.Clear();
    host.answers = {kAnswerCancel};  // the person skips the line whose target is missing
    RunBatch(app, host, BatchMode::Run);
    EXPECT_FALSE(ReportHas(L"#-VVV WARNING: size difference"));
    EXPECT_FALSE(ReportHas(L"#-WARNING: backup folder missing"));
    EXPECT_EQ(app.outcome.UnattendedWarnings, 0);
}

}  // namespace
