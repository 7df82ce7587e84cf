/*
 * Checks how the program starts, from choosing its data folder to the first page and the folders
 * it proposes. The ApplyStartSettings tests first let PrepareStartState fill the environment, job
 * and display from a program folder, then change arguments, flags or paths, and only then apply
 * the settings, so that order matters. AppState and ShellState carry the results between the
 * calls, while ScriptedHost records the pages and prompts. Smaller tests cover single decisions
 * such as the window state, the backup folder and the panel colour. The results depend on the
 * session's drives: T: fixed, R: removable and Q: not ready.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/settings_file.h"
#include "app_fixture.h"
#include "support/test_places.h"
#include "system/date_time.h"
#include "system/paths.h"
#include "system/special_folders.h"

using namespace app_test;

TEST(DataFolder, InstalledMaintainedOrPortable) {
    const std::wstring documentsData = MyDocumentsFolder() + L"\\Fendra";
    ASSERT_IN_TEST_HOME(MyDocumentsFolder());
    // The documents folder is outside the test tree and may already hold this data. Remembering
    // that lets the cleanup at the end remove only a folder that the test itself brought about.
    const bool documentsDataExisted = IsDirectory(documentsData);
    struct Case {
        const char* name;
        bool installMarker;
        std::vector<std::wstring> files;  // relative to the program folder; "\" at the end: a folder
        enum { Program, Maintain, Documents } expected;
    };
    // A batch file in Maintain is what makes that folder count. An empty folder, other files, or a
    // folder that is merely named x.bal leave the program folder in charge. The install marker
    // outranks even a real batch file.
    const Case cases[] = {
        {"portable", false, {}, Case::Program},
        {"maintain with a batch file", false, {L"Maintain\\daily.bal"}, Case::Maintain},
        {"upper-case extension", false, {L"Maintain\\DAILY.BAL"}, Case::Maintain},
        {"empty maintain", false, {L"Maintain\\"}, Case::Program},
        {"maintain without batch files", false, {L"Maintain\\notes.txt", L"Maintain\\x.bal\\"}, Case::Program},
        {"installed wins over maintain", true, {L"Maintain\\daily.bal"}, Case::Documents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps the files of one case from deciding the next.
        TestTree exe;
        // The marker is written empty, so its presence alone must be enough.
        if (c.installMarker) exe.WriteFile(L"install.ini", "");
        for (const std::wstring& f : c.files) {
            if (f.back() == L'\\') exe.MakeDir(f.substr(0, f.size() - 1));
            else exe.WriteFile(f, "x");
        }
        DataFolderChoice choice = ChooseDataFolder(exe.Root());
        EXPECT_FALSE(choice.creationFailed);
        switch (c.expected) {
            case Case::Program: EXPECT_EQ(choice.folder, exe.Root()); break;
            case Case::Maintain: EXPECT_EQ(choice.folder, exe.Root() + L"\\Maintain"); break;
            case Case::Documents:
                EXPECT_EQ(choice.folder, documentsData);
                EXPECT_TRUE(IsDirectory(documentsData));
                break;
        }
    }
    if (!documentsDataExisted) RemoveTreeForTesting(documentsData);
}

TEST(PrepareStartState, DerivesThePathsFromTheDataFolder) {
    TestTree exe;
    exe.WriteFile(L"Maintain\\daily.bal", "x");
    AppState app;
    ShellState shell;
    // The program folder is passed with a trailing backslash, while the paths below are expected
    // without a doubled one.
    PrepareStartState(app.environment, app.job, app.display, exe.Root() + L"\\");

    EXPECT_EQ(app.environment.ExeFolder, exe.Root());
    EXPECT_EQ(app.environment.DataFolder, exe.Root() + L"\\Maintain");
    EXPECT_EQ(app.environment.SettingsFile, exe.Root() + L"\\Maintain\\Fendra.ini");
    EXPECT_EQ(app.environment.DefaultBatchFile, exe.Root() + L"\\Maintain\\Fendra.bal");
    EXPECT_FALSE(app.environment.TempFolder.empty());
    EXPECT_NE(app.environment.TempFolder.back(), L'\\');
    EXPECT_TRUE(IsDirectory(app.environment.TempFolder));

    // The date filter spans the last 365 days in the locale's short form.
    auto to = ParseDateInPattern(app.job.DateTo, L"M/d/yyyy");
    auto from = ParseDateInPattern(app.job.DateFrom, L"M/d/yyyy");
    // Both dates are dereferenced next, so a text that does not parse must end the test here.
    ASSERT_TRUE(to && from) << app.job.DateTo << L" " << app.job.DateFrom;
    // The difference is counted in days, not as the same date a year earlier. Counting back from 3
    // March 2024 gives 4 March 2023, because 29 February lies between them.
    EXPECT_EQ(DaysFromCivil(*to) - DaysFromCivil(*from), 365);

    // A program at a drive root: the root's backslash goes too.
    AppState atRoot;
    PrepareStartState(atRoot.environment, atRoot.job, atRoot.display, L"T:\\");
    // Dropping the backslash even at a root lets file names be joined with one backslash
    // throughout: "T:" plus "\" and the name gives a valid path.
    EXPECT_EQ(atRoot.environment.ExeFolder, L"T:");
    EXPECT_EQ(atRoot.environment.SettingsFile, L"T:\\Fendra.ini");
}

TEST(ApplyStartSettings, ResetsTheRunAndChoosesTheStartPage) {
    struct Case {
        const char* name;
        bool settingsFile;
        bool batchFile;
        std::vector<std::wstring> arguments;
        Page expected;
    };
    // The page depends on what is found: nothing leads to the simple backup page, settings alone
    // to the manual page, and batch lines to the batch page, whether they come from the file or
    // straight from an argument.
    const Case cases[] = {
        {"first run", false, false, {}, Page::SimpleBack},
        {"settings only", true, false, {}, Page::Manual},
        {"batch file", true, true, {}, Page::Batch},
        {"batch line argument", false, false, {L"C:\\a > D:\\b /u"}, Page::Batch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tree is on T: so that the program drive is known, which fixes the expected backup
        // folder as T:\backup.
        TestTree exe(L"T:\\fendra-show-test");
        if (c.settingsFile) exe.WriteFile(L"Fendra.ini", "[Fendra]\r\nQuietMode=1\r\n");
        if (c.batchFile) exe.WriteFile(L"Fendra.bal", "C:\\a > D:\\b /u\r\n");
        AppState app;
        ShellState shell;
        ScriptedHost host{app};
        PrepareStartState(app.environment, app.job, app.display, exe.Root());
        shell.arguments = c.arguments;
        // These values are set between the two calls and all differ from what is expected
        // afterwards, so a reset that was left out would show.
        app.flags.BusyFlag = true;
        app.flags.BreakFlag = true;
        app.flags.CopyCancel = -1;
        app.flags.ChecksumAbort = 1;
        app.job.DeleteSource = DeleteSourceState::Shred;
        app.job.CompareFileSize = false;
        app.job.OldVersionStamp = L'3';
        ApplyStartSettings(app, shell, host, kMetrics);

        EXPECT_EQ(shell.shownPage, c.expected);
        ASSERT_FALSE(host.pages.empty());
        EXPECT_EQ(host.pages.back(), c.expected);
        EXPECT_FALSE(app.flags.BusyFlag);
        EXPECT_FALSE(app.flags.BreakFlag);
        EXPECT_EQ(app.flags.CopyCancel, 0);
        EXPECT_EQ(app.flags.ChecksumAbort, 0);
        EXPECT_EQ(app.job.DeleteSource, DeleteSourceState::Off);
        EXPECT_TRUE(app.job.CompareFileSize);
        EXPECT_EQ(app.job.OldVersionStamp, L'@');
        // The value 1 can only come from QuietMode in the settings file. The cases without that
        // file must end with 0.
        EXPECT_EQ(app.flags.QuietLevel, c.settingsFile ? 1 : 0);
        // "c:\Backup" does not exist here: the program drive's backup folder.
        EXPECT_EQ(app.environment.DefaultBackupDir, L"T:\\backup");
        EXPECT_EQ(shell.simple.backTarget, L"T:\\backup");
        EXPECT_EQ(app.job.SourceDir, app.display.leftPaneFolder);
        EXPECT_EQ(app.job.TargetDir, app.display.rightPaneFolder);
        // The removable test drive R: is ready: the same path on it.
        EXPECT_EQ(app.environment.RemovableDrive, L'r');
        // Dropping the first character and putting R in front changes only the drive: C:\docs
        // becomes R:\docs.
        EXPECT_EQ(shell.simple.syncTarget, L"R" + app.display.leftPaneFolder.substr(1));
        EXPECT_TRUE(host.PromptTexts(ScriptedHost::Prompt::Error).empty());
    }
}

TEST(ApplyStartSettings, AMissingDataFolderIsReportedInABoxOrInTheUnattendedReport) {
    for (bool unattended : {false, true}) {
        SCOPED_TRACE(unattended);
        AppState app;
        ShellState shell;
        ScriptedHost host{app};
        host.messagesExpected = true;
        TestTree exe;
        PrepareStartState(app.environment, app.job, app.display, exe.Root());
        // The folder is swapped after the preparation, which would have chosen one that exists.
        // Nothing creates "vanished", so applying the settings meets a missing data folder.
        app.environment.DataFolder = exe.Path(L"vanished");
        // The switch is the second argument, so an empty first one holds the place of the batch
        // file.
        if (unattended) shell.arguments = {L"", L"/Rs"};
        ApplyStartSettings(app, shell, host, kMetrics);
        const std::wstring text = kDataFolderFailedText + exe.Path(L"vanished");
        auto errors = host.PromptTexts(ScriptedHost::Prompt::Error);
        if (unattended) {
            // Nobody could close a box: the run goes on and its report tells.
            EXPECT_TRUE(errors.empty());
            EXPECT_NE(std::find(app.report.lines.begin(), app.report.lines.end(), L"#-WARNING: " + text),
                      app.report.lines.end());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], text);
        }
    }
}

TEST(UnattendedShowCommand, MinimisedAndActivatedOnlyWhenTheStartAskedForActivation) {
    // Requests that would activate the window lead to a minimised window that is activated, the
    // others to one that leaves the focus alone. SW_MINIMIZE belongs to the second group because
    // Windows then activates the next window instead of this one.
    struct Case {
        int asked;
        int shown;
    } cases[] = {
        {SW_SHOWNORMAL, SW_SHOWMINIMIZED},      {SW_SHOWDEFAULT, SW_SHOWMINIMIZED},
        {SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED},   {SW_SHOW, SW_SHOWMINIMIZED},
        {SW_SHOWMINIMIZED, SW_SHOWMINIMIZED},   {SW_RESTORE, SW_SHOWMINIMIZED},
        {SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE}, {SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE},
        {SW_SHOWNA, SW_SHOWMINNOACTIVE},        {SW_HIDE, SW_SHOWMINNOACTIVE},
        {SW_MINIMIZE, SW_SHOWMINNOACTIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(UnattendedShowCommand(c.asked), c.shown);
    }
}

// An unattended start asks no drive types for a page nobody sees: the
// removable drive is looked for when the sync target is offered (the window
// restored) or a "?:" line needs it.
TEST(ApplyStartSettings, AnUnattendedStartOffersTheSyncTargetOnlyLater) {
    TestTree exe(L"T:\\fendra-show-test");
    AppState app;
    ShellState shell;
    ScriptedHost host{app};
    PrepareStartState(app.environment, app.job, app.display, exe.Root());
    shell.arguments = {exe.Path(L"job.bal"), L"/Rs"};
    app.environment.RemovableDrive = L's';  // from an earlier run: forgotten
    ApplyStartSettings(app, shell, host, kMetrics);
    // Zero means that no removable drive is known. The stale letter must be cleared although no
    // new search takes place.
    EXPECT_EQ(app.environment.RemovableDrive, 0);
    EXPECT_TRUE(shell.simple.syncTarget.empty());

    // With no letter known, this call does the search that the start left out and finds R:.
    OfferRemovableSyncTarget(app.environment, shell);
    EXPECT_EQ(app.environment.RemovableDrive, L'r');
    EXPECT_EQ(shell.simple.syncTarget, L"R" + shell.simple.syncSource.substr(1));
    // A drive defined meanwhile (a "?=" line) is the one offered; one not ready offers nothing.
    app.environment.RemovableDrive = L't';
    // A letter that is already set is used without a search, so T: is offered although it is a
    // fixed drive.
    OfferRemovableSyncTarget(app.environment, shell);
    EXPECT_EQ(shell.simple.syncTarget, L"T" + shell.simple.syncSource.substr(1));
    app.environment.RemovableDrive = L'q';
    OfferRemovableSyncTarget(app.environment, shell);
    // The target from the previous offer must be cleared too, or the page would still show the
    // folder on T:.
    EXPECT_TRUE(shell.simple.syncTarget.empty());
}

TEST(BackupDir, StaysOnlyOnASuitableDriveWhenItExists) {
    TestTree onT(L"T:\\fendra-backup-test");
    onT.MakeDir(L"b");
    TestTree onR(L"R:\\fendra-backup-test");
    onR.MakeDir(L"b");
    struct Case {
        std::wstring dir;
        std::wstring expected;
    };
    // A folder that is refused is replaced by "backup" at the root of the program's drive, so
    // S:\Programs\... gives S:\backup. The network path comes back unchanged although the test
    // creates no such folder.
    const Case cases[] = {
        {onT.Path(L"b"), onT.Path(L"b")},
        {onR.Path(L"b"), onR.Path(L"b")},  // removable counts
        {onT.Path(L"missing"), L"S:\\backup"},
        {L"Q:\\backup", L"S:\\backup"},  // not ready
        {L"\\\\server\\share\\b", L"\\\\server\\share\\b"},
        {L"", L"S:\\backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(CheckedBackupDir(c.dir, L"S:\\Programs\\Fendra"), c.expected);
    }
}

TEST(RunActivationJobs, KeepsTheSecondArgumentOnlyWithBatchLines) {
    // "/x" asks for no run, so only the keeping shows.
    AppState app;
    ShellState shell;
    ScriptedHost host{app};
    shell.arguments = {L"daily.bal", L"/x"};
    RunActivationJobs(app, shell, host);
    EXPECT_FALSE(shell.hasSecondArgument);

    // The arguments are not set again, so the first call must have left them in place for the
    // second one to keep.
    app.batch.lines = {L"C:\\a > D:\\b /u"};
    RunActivationJobs(app, shell, host);
    EXPECT_TRUE(shell.hasSecondArgument);
    EXPECT_EQ(shell.secondArgument, L"/x");
}

TEST(PanelColour, PlainLookShowsEveryStateNeutral) {
    // Only the plain look changes anything: an alert stays an alert in the other two looks and
    // becomes idle in this one.
    for (PanelColour c : {PanelColour::Idle, PanelColour::Listed, PanelColour::Alert, PanelColour::Done}) {
        EXPECT_EQ(ShownPanelColour(c, Look::Normal), c);
        EXPECT_EQ(ShownPanelColour(c, Look::SystemFont), c);
        EXPECT_EQ(ShownPanelColour(c, Look::Plain), PanelColour::Idle);
    }
}

// Started from a shortcut or the Explorer, the current folder is the
// program's own: the source proposed is the person's documents, and the
// target is the backup folder, the last target saved, or the nearest folder
// towards the backup folder, never the program's folder.
TEST(ApplyStartSettings, ProposesTheDocumentsAsSourceAndNeverTheProgramFolderAsTarget) {
    TestTree exe(L"T:\\fendra-defaults-test");
    exe.MakeDir(L"last source");
    exe.MakeDir(L"last target");
    exe.MakeDir(L"backup here");
    const std::wstring documents = MyDocumentsFolder();
    ASSERT_TRUE(IsDirectory(documents)) << documents;
    const std::string lastSource = std::string("LastDir=") + "T:\\fendra-defaults-test\\last source\r\n";
    struct Case {
        const char* name;
        std::string ini;  // empty: no settings file (a first start)
        std::wstring left, right;
    };
    const Case cases[] = {
        {"first start", "", documents, L"T:\\"},
        {"restart with the last target", "[Fendra]\r\n" + lastSource + "LastTarget=" + "T:\\fendra-defaults-test\\last target\r\n",
         exe.Path(L"last source"), exe.Path(L"last target")},
        {"a last target in the program's folder", "[Fendra]\r\n" + lastSource + "LastTarget=T:\\FENDRA-DEFAULTS-TEST\\\r\n",
         exe.Path(L"last source"), L"T:\\"},
        {"the backup folder before the last target",
         "[Fendra]\r\nBackupDir=T:\\fendra-defaults-test\\backup here\r\nLastTarget=T:\\fendra-defaults-test\\last target\r\n",
         documents, exe.Path(L"backup here")},
        {"nearest folder towards a missing backup folder",
         "[Fendra]\r\nBackupDir=T:\\fendra-defaults-test\\backup here\\gone\\deeper\r\n", documents, L"T:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one tree, so the settings file of an earlier case has to go before a
        // first start can be tested.
        if (c.ini.empty())
            DeleteFileW(exe.Path(L"Fendra.ini").c_str());
        else
            exe.WriteFile(L"Fendra.ini", c.ini);
        // This imitates a start from a shortcut, where the current folder would otherwise be
        // proposed as the source.
        SetCurrentDirectoryW(exe.Root().c_str());
        AppState app;
        ShellState shell;
        ScriptedHost host{app};
        PrepareStartState(app.environment, app.job, app.display, exe.Root());
        ApplyStartSettings(app, shell, host, kMetrics);
        // Windows does not remove a folder while it is a process's current directory, so the test
        // leaves the tree before the checks and the cleanup.
        SetCurrentDirectoryW(L"C:\\");
        EXPECT_EQ(app.display.leftPaneFolder, c.left);
        EXPECT_EQ(app.display.rightPaneFolder, c.right);
        EXPECT_EQ(app.job.SourceDir, c.left);
        EXPECT_EQ(app.job.TargetDir, c.right);
        EXPECT_EQ(shell.simple.backSource, c.left);
        // The same path on the removable drive, its letter as Windows writes it.
        EXPECT_EQ(shell.simple.syncTarget, L"R" + c.left.substr(1));
    }
}
