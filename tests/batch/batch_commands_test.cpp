// The Batch page's commands on the state: current file, New, Load, Save,
// the runs with the usage log, the sleep countdown and the command line.
#include "batch/batch_commands.h"

#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "batch/usage_log.h"
#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "system/ini_file.h"

namespace {

// Runs the batch commands against a folder tree and an AppState of the test's own, with a scripted
// host standing in for the window. Tests put lines into app.batch.lines, queue answers in
// host.answers, call a command, then compare the files on disk, the fields of app and what the
// host recorded. Commands leave flags, report lines and logged values behind in app and the tree,
// so tests that run several cases in a loop reset what the next case depends on. The callback
// onProcessMessages lets a test set the break flag in the middle of a run.
class BatchCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.environment.ExeFolder = tree.Path(L"prog");
        app.environment.TempFolder = tree.Path(L"temp");
        app.environment.DataFolder = tree.Path(L"data");
        app.environment.SettingsFile = tree.Path(L"data\\Fendra.ini");
        app.environment.DefaultBatchFile = tree.Path(L"data\\Fendra.bal");
        tree.MakeDir(L"data");
        tree.MakeDir(L"temp");
        // The size is 1500 * 1024 bytes, so a run that copies this one file logs 1536000 / 1024 =
        // 1500, written as "1,500" kB.
        tree.WriteFile(L"src\\a.txt", std::string(1536000, 'a'));
    }
    // Builds one job line from src to dst with the given switches. SetUp makes no dst, so a run
    // has to create it, and an attended run asks first: such a test queues a Yes or makes the
    // folder itself.
    std::wstring Job(const std::wstring& options) const {
        return tree.Path(L"src\\*.* > ") + tree.Path(L"dst") + L" " + options;
    }

    TestTree tree;
    AppState app;
    // Members are initialised in the order they are declared, so the host must stay below the app
    // it is built from.
    ScriptedHost host{app};
};

TEST_F(BatchCommandsTest, NewLoadSaveAndTheCurrentFile) {
    host.messagesExpected = true;
    app.batch.lines = {L"old text"};
    EXPECT_TRUE(StartNewBatch(app, host, Origin::BatchPage));
    EXPECT_EQ(app.batch.lines, std::vector<std::wstring>{kNewBatchLine});
    EXPECT_EQ(app.environment.DefaultBatchFile, tree.Path(L"data\\New.bal"));
    EXPECT_EQ(host.caption, L" Fendra - " + tree.Path(L"data\\New.bal"));
    // New only sets the name and the caption; no file appears on disk until something is saved.
    EXPECT_FALSE(tree.Exists(L"data\\New.bal"));

    // A UTF-8 file comes back as UTF-8 and makes its folder the DataFolder.
    tree.WriteFile(L"jobs\\u.bal", "\xEF\xBB\xBF# \xC3\xA4\r\nline2");
    ASSERT_TRUE(LoadBatchFiles(app, host, {tree.Path(L"jobs\\u.bal")}, app.environment.DataFolder));
    EXPECT_EQ(app.batch.lines, (std::vector<std::wstring>{L"# \u00e4", L"line2"}));
    EXPECT_EQ(app.environment.DataFolder, tree.Path(L"jobs"));
    ASSERT_TRUE(SaveBatchFile(app, host, tree.Path(L"jobs\\v.bal"), BatchFileType::Remembered));
    // The loaded file had no line end after line2, but saving ends each line with CR LF, so the
    // bytes grow by that one pair.
    EXPECT_EQ(tree.ReadFile(L"jobs\\v.bal"), "\xEF\xBB\xBF# \xC3\xA4\r\nline2\r\n");
    EXPECT_EQ(app.environment.DefaultBatchFile, tree.Path(L"jobs\\v.bal"));

    // A file that cannot be read changes nothing.
    host.prompts.clear();
    EXPECT_FALSE(LoadBatchFiles(app, host, {tree.Path(L"jobs\\gone.bal")}, app.environment.DataFolder));
    EXPECT_EQ(app.batch.lines.size(), 2u);
    EXPECT_EQ(app.environment.DefaultBatchFile, tree.Path(L"jobs\\v.bal"));
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Error).size(), 1u);

    // Several files merge into multi.bal, which is not written.
    tree.WriteFile(L"jobs\\b.bal", "b1\r\n##\r\nb2");
    ASSERT_TRUE(LoadBatchFiles(app, host, {tree.Path(L"jobs\\u.bal"), tree.Path(L"jobs\\b.bal")}, tree.Path(L"jobs")));
    // Each file is preceded by an empty line and a header with its path. The "##" of b.bal is
    // dropped while b2 after it stays, so an end line in one file does not cut off what follows in
    // the merged list.
    EXPECT_EQ(app.batch.lines, (std::vector<std::wstring>{L"", L"# **** FILE: " + tree.Path(L"jobs\\u.bal"), L"# \u00e4",
                                                         L"line2", L"", L"# **** FILE: " + tree.Path(L"jobs\\b.bal"), L"b1",
                                                         L"b2"}));
    EXPECT_EQ(app.environment.DefaultBatchFile, tree.Path(L"jobs\\multi.bal"));
    EXPECT_FALSE(tree.Exists(L"jobs\\multi.bal"));

    // Opening from the list tells the encoding.
    ASSERT_TRUE(OpenListedBatchFile(app, host, tree.Path(L"jobs\\b.bal")));
    // Opened alone, the same file keeps its "##" line; only the merge removes it.
    EXPECT_EQ(app.batch.lines, (std::vector<std::wstring>{L"b1", L"##", L"b2"}));
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the text
    // starts with "ANSI".
    EXPECT_EQ(host.status[1].rfind(L"ANSI", 0), 0u);
}

TEST_F(BatchCommandsTest, NewWhileBusyKeepsTheEditor) {
    app.flags.BusyFlag = true;
    app.batch.lines = {L"keep"};
    // Yes is queued, yet New must still return false and leave the lines as they are, after
    // exactly one prompt.
    host.answers = {kAnswerYes};
    EXPECT_FALSE(StartNewBatch(app, host, Origin::BatchPage));
    EXPECT_EQ(app.batch.lines, std::vector<std::wstring>{L"keep"});
    EXPECT_EQ(host.prompts.size(), 1u);
}

TEST_F(BatchCommandsTest, BatchRunLogsTheUseUnlessBroken) {
    app.options.SaveLastExecDate = UsageLogging::On;
    app.batch.lines = {Job(L"/u")};
    host.answers = {kAnswerYes};  // create the target now
    BatchPassResult r = RunBatchScript(app, host, Origin::BatchPage, false);
    EXPECT_FALSE(r.broken);
    EXPECT_TRUE(tree.Exists(L"dst\\a.txt"));
    IniFile settings(app.environment.SettingsFile);
    const std::wstring section = UsageSection(app.environment.DefaultBatchFile);
    EXPECT_EQ(settings.ReadString(section, kKeyTotCopykByte, L""), L"1,500");
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 1), kRunDoneNote);
    EXPECT_NE(host.caption.find(L" days ago)/int.0  kB: 1,500"), std::wstring::npos) << host.caption;

    // Esc during the next run: the log keeps the old values.
    ASSERT_TRUE(settings.WriteString(section, kKeyTotCopykByte, L"7").ok());
    // a.txt is already in dst from the first run, so a new file gives the second run something
    // left to copy.
    tree.WriteFile(L"src\\b.txt", "b");
    host.onProcessMessages = [this](int) { app.flags.BreakFlag = true; };
    r = RunBatchScript(app, host, Origin::BatchPage, false);
    EXPECT_TRUE(r.broken);
    EXPECT_EQ(settings.ReadString(section, kKeyTotCopykByte, L""), L"7");
    EXPECT_NE(host.caption.find(L"kB: 7"), std::wstring::npos);
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 1), kRunDoneNote);
}

TEST_F(BatchCommandsTest, PreviewThenExecuteLogsTheUse) {
    host.messagesExpected = true;
    app.options.SaveLastExecDate = UsageLogging::On;
    // With the target already there the run has no reason to ask about creating it, and no answer
    // is queued in this test.
    tree.MakeDir(L"dst");
    app.batch.lines = {Job(L"/u")};
    IniFile settings(app.environment.SettingsFile);
    // Execute B on an empty list does nothing, so no use is recorded.
    ExecuteBatchList(app, host, false);
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Info).size(), 1u);  // "Nothing to do"
    // MaybeReadString gives an empty result for a key that is not there, which tells "never
    // logged" apart from a logged empty text.
    EXPECT_FALSE(settings.MaybeReadString(UsageSection(app.environment.DefaultBatchFile), kKeyLastExecDate));
    EXPECT_EQ(host.caption.rfind(kCaptionPrefix, 0), 0u);

    // Preview fills the list and changes the panel colour, but copies nothing and logs nothing.
    // Both happen only when ExecuteBatchList works through that list below.
    BatchPassResult r = PreviewBatchScript(app, host);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(app.display.Colour, PanelColour::Listed);
    EXPECT_FALSE(tree.Exists(L"dst\\a.txt"));
    EXPECT_FALSE(settings.MaybeReadString(UsageSection(app.environment.DefaultBatchFile), kKeyLastExecDate));

    ExecuteBatchList(app, host, false);
    EXPECT_TRUE(tree.Exists(L"dst\\a.txt"));
    EXPECT_EQ(settings.ReadString(UsageSection(app.environment.DefaultBatchFile), kKeyTotCopykByte, L""), L"1,500");
}

// A line whose switch its mode cannot carry out would do more than it says:
// a restore of "new files only" would bring old backup copies over newer
// originals, a mirror that keeps old versions would let them go. Neither
// Batch Run nor Preview B with Execute B runs it; each pass counts the error.
TEST_F(BatchCommandsTest, NoBatchPassRunsALineWhoseSwitchItsModeCannotCarryOut) {
    enum class Pass { BatchRun, PreviewThenExecute };
    for (Pass pass : {Pass::BatchRun, Pass::PreviewThenExecute}) {
        SCOPED_TRACE(pass == Pass::BatchRun ? "Batch Run" : "Preview B, Execute B");
        // The three files are written again for each pass, so the second pass starts from the same
        // contents and dates. The original (2022) is newer than the backup (2020), and the mirror
        // copy (2000) differs from the original, so a job run by mistake would show in the
        // contents.
        tree.WriteDatedFile(L"orig\\doc.txt", "newer original", 2022, 1, 1);
        tree.WriteDatedFile(L"backup\\doc.txt", "old backup copy", 2020, 1, 1);
        tree.WriteDatedFile(L"mirror\\doc.txt", "kept only by the version switch", 2000, 1, 1);
        app.batch.lines = {tree.Path(L"orig\\*.* > ") + tree.Path(L"backup") + L" /on",
                           tree.Path(L"orig\\*.* > ") + tree.Path(L"mirror") + L" /mv"};
        // Without clearing, the error lines of the first pass would satisfy the search in the
        // second.
        app.report.Clear();
        BatchPassResult r;
        if (pass == Pass::BatchRun) {
            r = RunBatchScript(app, host, Origin::BatchPage, false);
        } else {
            r = PreviewBatchScript(app, host);
            ExecuteBatchList(app, host, false);
        }
        // In the second pass r comes from the preview, so both errors are counted before Execute B
        // starts. The file checks below then cover what Execute B did with the list.
        EXPECT_EQ(r.errors, 2);
        EXPECT_EQ(tree.ReadFile(L"orig\\doc.txt"), "newer original");
        EXPECT_EQ(tree.ReadFile(L"mirror\\doc.txt"), "kept only by the version switch");
        for (const std::wstring& error :
             {L"#-ERROR - Job not run, New Files Only is not usable in mode Restore <<: " + tree.Path(L"backup"),
              L"#-ERROR - Job not run, Keep old version is not usable in mode Mirror: " + tree.Path(L"orig")}) {
            EXPECT_TRUE(std::any_of(app.report.lines.begin(), app.report.lines.end(),
                                    [&](const std::wstring& l) { return l.starts_with(error); }))
                << std::string(error.begin(), error.end());
        }
    }
}

TEST_F(BatchCommandsTest, SleepCountdownEndsOnEsc) {
    host.onProcessMessages = [this](int call) {
        if (call == 3) app.flags.BreakFlag = true;
    };
    SleepWhenDone(app.flags, host);
    // Esc at the third look ends the countdown there: one second shown, no
    // further look at the messages (an ignored Esc would count down all 30).
    EXPECT_EQ(host.waitTexts, std::vector<std::wstring>{L"Going to Sleep (Esc to abort) ... 30"});
    EXPECT_EQ(host.processMessagesCalls, 3);
    EXPECT_EQ(host.waitOpen, 0);
    // The countdown leaves the flag set, so the caller can still see that it was broken off.
    EXPECT_TRUE(app.flags.BreakFlag);
}

TEST_F(BatchCommandsTest, UnattendedRunSavesTheReportAndSetsTheExitCode) {
    app.options.MakeReport = true;
    // The second line needs a machine on which drive q: is not ready. It is skipped while the
    // first line still copies, which gives exit code 1 rather than 2.
    app.batch.lines = {Job(L"/u"), L"c:\\*.* > q:\\nowhere /u"};
    ASSERT_TRUE(RunSecondArgument(app, host, L"/Rs"));
    EXPECT_TRUE(app.display.minimiseRequested);
    EXPECT_TRUE(app.display.closeRequested);
    // No answers are queued and dst does not exist, yet nothing may be asked: the unattended run
    // creates the target without a question.
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_EQ(app.flags.QuietLevel, 2);
    EXPECT_TRUE(tree.Exists(L"dst\\a.txt"));
    EXPECT_EQ(app.outcome.ExitCode, 1);  // the second line was skipped
    std::string report = tree.ReadFile(L"data\\Fendra.txt");
    EXPECT_NE(report.find("#-SKIPPED: Target drive not ready :  q:\\\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("#="), std::string::npos);

    struct Case {
        const wchar_t* argument;
        bool runs;
    };
    // The letter after the slash is case-sensitive: "/R" starts the run and "/rs" does not. An
    // unknown letter after it, as in "/Rx", does not stop the run, but the report is not saved.
    for (const Case c : {Case{L"/L", false}, Case{L"/rs", false}, Case{L"/Rx", true}, Case{L"", false}}) {
        SCOPED_TRACE(c.argument);
        app.display.closeRequested = false;
        tree.WriteFile(L"data\\Fendra.txt", "old");
        EXPECT_EQ(RunSecondArgument(app, host, c.argument), c.runs);
        EXPECT_EQ(app.display.closeRequested, c.runs);
        EXPECT_EQ(tree.ReadFile(L"data\\Fendra.txt"), "old");  // only "s" saves
    }
    // With no lines to run, even a valid "/R" is turned down.
    app.batch.lines.clear();
    EXPECT_FALSE(RunSecondArgument(app, host, L"/R"));
}

TEST_F(BatchCommandsTest, ExitCodes) {
    // The first two values are started and broken. A run that was broken or never started gives 2,
    // and this outranks errors and warnings, as the last case shows; otherwise a single error or
    // warning is enough for 1.
    EXPECT_EQ(UnattendedExitCode({true, false, 0, 0}), 0);
    EXPECT_EQ(UnattendedExitCode({true, false, 1, 0}), 1);
    EXPECT_EQ(UnattendedExitCode({true, false, 0, 3}), 1);
    EXPECT_EQ(UnattendedExitCode({true, true, 0, 0}), 2);
    EXPECT_EQ(UnattendedExitCode({false, false, 0, 0}), 2);
    EXPECT_EQ(UnattendedExitCode({true, false, 0, 0, 1}), 1);  // a source folder had to be made
    EXPECT_EQ(UnattendedExitCode({true, false, 0, 0}, 1), 1);     // a warning of the run
    EXPECT_EQ(UnattendedExitCode({true, true, 0, 0}, 1), 2);
}

TEST_F(BatchCommandsTest, UnattendedExitCodeOfEachWayARunEnds) {
    struct Case {
        const char* what;
        std::wstring line;
        // 0 means that no answer is queued, and the case then also expects that no prompt appears.
        int answer;       // for a question the run still asks
        bool lockSource;  // the source file is held open by another program
        bool esc;
        int exitCode;
    };
    const Case cases[] = {
        {"clean", Job(L"/u"), 0, false, false, 0},
        {"copy error", Job(L"/u"), 0, true, false, 1},
        {"line declined", Job(L"/uy"), kAnswerNo, false, false, 1},
        {"missing source made", tree.Path(L"nosrc\\*.* > ") + tree.Path(L"dst") + L" /u", 0, false, false, 1},
        {"drive not ready", L"q:\\data\\*.* > " + tree.Path(L"dst") + L" /u", 0, false, false, 1},
        {"Esc", Job(L"/u"), 0, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders go before each case. A nosrc left from an earlier run would no longer be
        // missing, and a.txt left in dst could leave nothing to copy, so the locked source would
        // cause no error.
        RemoveTreeForTesting(tree.Path(L"dst"));
        RemoveTreeForTesting(tree.Path(L"nosrc"));
        // An unattended run raises QuietLevel and leaves it raised, so it is put back for the next
        // case.
        app.flags.QuietLevel = 0;
        app.outcome.ExitCode = 0;
        app.batch.lines = {c.line};
        host.prompts.clear();
        host.answers.clear();
        if (c.answer) host.answers = {c.answer};
        host.onProcessMessages = [&](int n) {
            if (c.esc && n >= 2) {
                app.flags.BreakFlag = true;
                app.flags.CopyCancel = -1;
            }
        };
        // Share mode 0 refuses other opens of the file, even from this same process, so the copy
        // fails. The handle must be closed after the run, or later cases would fail too.
        HANDLE lock = c.lockSource ? CreateFileW(tree.Path(L"src\\a.txt").c_str(), GENERIC_READ, 0, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                   : INVALID_HANDLE_VALUE;
        ASSERT_TRUE(RunSecondArgument(app, host, L"/R"));
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        EXPECT_EQ(app.outcome.ExitCode, c.exitCode);
        EXPECT_EQ(host.prompts.size(), c.answer ? 1u : 0u);
    }
    // The callback holds a reference to the loop's case, which is gone after the loop, so it must
    // not stay installed.
    host.onProcessMessages = nullptr;
}

// What the report of an unattended run must not lose: the start-up warnings
// written before the run cleared it, and a usage log that could not be
// written; either makes the exit code 1.
TEST_F(BatchCommandsTest, UnattendedRunKeepsStartUpWarningsAndCountsAnUnwrittenUsageLog) {
    app.options.SaveLastExecDate = UsageLogging::On;  // usage logging on
    struct Case {
        const char* what;
        bool startupWarning;
        bool settingsWritable;
        int exitCode;
    };
    const Case cases[] = {
        {"clean", false, true, 0},
        {"start-up warning", true, true, 1},
        {"usage log not written", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTreeForTesting(tree.Path(L"dst"));
        app.outcome.UnattendedWarnings = 0;
        app.flags.QuietLevel = 0;
        app.report.Clear();
        // Imitates what start-up leaves behind: the warning as a report line and the counter
        // raised with it. The run has to keep the line and let the counter reach the exit code.
        if (c.startupWarning) {
            app.report.lines.push_back(L"#-WARNING: Unable to read the settings file x");
            ++app.outcome.UnattendedWarnings;
        }
        // The folder "gone" is never made, so the settings file in it cannot be written. The copy
        // itself must still succeed.
        app.environment.SettingsFile = c.settingsWritable ? tree.Path(L"data\\Fendra.ini") : tree.Path(L"gone\\Fendra.ini");
        app.batch.lines = {Job(L"/u")};
        ASSERT_TRUE(RunSecondArgument(app, host, L"/Rs"));
        EXPECT_EQ(app.outcome.ExitCode, c.exitCode);
        EXPECT_TRUE(tree.Exists(L"dst\\a.txt"));
        ASSERT_FALSE(app.report.lines.empty());
        // When there was a start-up warning it must be the first line of the report, ahead of what
        // the run writes; in the other cases it must not be there.
        EXPECT_EQ(app.report.lines.front() == L"#-WARNING: Unable to read the settings file x", c.startupWarning);
        const bool noted = std::find(app.report.lines.begin(), app.report.lines.end(),
                                     L"#-WARNING: usage not logged in " + tree.Path(L"gone\\Fendra.ini")) !=
                           app.report.lines.end();
        EXPECT_EQ(noted, !c.settingsWritable);
    }
}

TEST_F(BatchCommandsTest, ReportKeepsNamesOutsideTheCodePage) {
    // The accented letter fits the ANSI code page, so the file is written in it as the single byte
    // E9 without a mark. The CR LF inside the second text comes out as an empty line. The expected
    // bytes assume a code page such as Windows-1252.
    ASSERT_TRUE(SaveReportText(tree.Path(L"r1.txt"), {L"# caf\u00e9", L"\r\n# **** FILE: x"}).ok());
    EXPECT_EQ(tree.ReadFile(L"r1.txt"), "# caf\xE9\r\n\r\n# **** FILE: x\r\n");
    // The Cyrillic letter has no place in that code page, so the whole file becomes UTF-8 with a
    // mark and the letter is written as D0 96.
    ASSERT_TRUE(SaveReportText(tree.Path(L"r2.txt"), {L"# \u0416"}).ok());
    EXPECT_EQ(tree.ReadFile(L"r2.txt"), "\xEF\xBB\xBF# \xD0\x96\r\n");
}

TEST_F(BatchCommandsTest, OverdueJobsRunAfterTheQuestion) {
    app.options.SaveLastExecDate = UsageLogging::RunOverdue;
    app.environment.DataFolder = tree.Path(L"data");
    auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };  // ASCII paths
    tree.WriteFile(L"data\\due.bal", narrow(tree.Path(L"src\\*.* > ") + tree.Path(L"due") + L" /u"));
    tree.WriteFile(L"data\\fresh.bal", narrow(tree.Path(L"src\\*.* > ") + tree.Path(L"fresh") + L" /u"));
    IniFile settings(app.environment.SettingsFile);
    // due.bal was last run on 2000-01-01 with a limit of 7 days, so it is overdue. fresh.bal gets
    // the same limit but no last date, and a job without one does not count as overdue.
    ASSERT_TRUE(settings.WriteString(UsageSection(tree.Path(L"data\\due.bal")), kKeyLastExecDate, L"2000-01-01").ok());
    ASSERT_TRUE(settings.WriteString(UsageSection(tree.Path(L"data\\due.bal")), kKeyWarnDaysAgo, L"7").ok());
    ASSERT_TRUE(settings.WriteString(UsageSection(tree.Path(L"data\\fresh.bal")), kKeyWarnDaysAgo, L"7").ok());

    host.answers = {kAnswerNo};
    RunOverdueBatchJobs(app, host);
    EXPECT_FALSE(tree.Exists(L"due"));

    host.answers = {kAnswerYes, kAnswerYes};  // run them; create the target
    RunOverdueBatchJobs(app, host);
    EXPECT_TRUE(tree.Exists(L"due\\a.txt"));
    EXPECT_FALSE(tree.Exists(L"fresh"));
    EXPECT_EQ(app.todo.Get(0), kUsageListHeader);
    // The run has logged its own date, so the same file, looked up again with today's date, is no
    // longer overdue.
    EXPECT_FALSE(IsOverdueUsageText(UsageText(settings, tree.Path(L"data\\due.bal"), TodayLocal(), Look::Normal)));
}

}  // namespace
